# Script mode: fills the program's skin sources of one skin from its palette.
#   cmake -DSKIN=<name> -DPALETTES=<palette folder> -DSRC=<resources folder>
#         -DICON=<Vesk.ico> -DICON_SMALL=<Vesk_16.png> -DICON_ABOUT=<Vesk_52.png>
#         -DOUT=<work folder> -P BakeClientSkin.cmake
# Writes <OUT>/client/Client.qrc with its files (the camera view's preview
# pictures and the multi-view's empty-cell pictures as SVG in <OUT>/svg, for
# the build to render; the thermal palettes' pictures, which the build draws
# from Vesk/Palettes.txt), and
# <OUT>/toolbar/icons.txt with <OUT>/toolbar/ToolBarBtn.qrc for the tool-bar
# images; the camera view's bar pictures (<OUT>/toolbar/view/icons.txt) go
# into the same resource file under their full resource paths.
include("${PALETTES}/${SKIN}.cmake")
set(SKIN_NAME "${SKIN}")

set(client "${OUT}/client")
file(MAKE_DIRECTORY "${client}/QSS" "${client}/AppIcon")
configure_file("${SRC}/Vesk/ColorTable_Vesk.xml.in" "${client}/QSS/ColorTable_Vesk.xml" @ONLY)
configure_file("${SRC}/Vesk/CustomStyleSheet_Vesk.xml" "${client}/QSS/CustomStyleSheet_Vesk.xml" COPYONLY)
configure_file("${SRC}/readonlyCfg/app.ini" "${client}/app.ini" COPYONLY)
configure_file("${ICON}" "${client}/AppIcon/Vesk.ico" COPYONLY)
configure_file("${ICON_SMALL}" "${client}/AppIcon/Vesk_16.png" COPYONLY)
configure_file("${ICON_ABOUT}" "${client}/AppIcon/Vesk_52.png" COPYONLY)
# The camera view's pictures, drawn in the skin's colours; the build renders
# them into the PNG files the list below names.
file(MAKE_DIRECTORY "${client}/Background" "${client}/multi-frame" "${OUT}/svg")
configure_file("${SRC}/Vesk/PreviewBackground.svg.in" "${OUT}/svg/PreviewBackground.svg" @ONLY)
configure_file("${SRC}/Vesk/NoVideo.svg.in" "${OUT}/svg/NoVideo.svg" @ONLY)
configure_file("${SRC}/Vesk/NoCamera.svg.in" "${OUT}/svg/NoCamera.svg" @ONLY)
# The screening tool's temperature-window panels, rendered the same way.
file(MAKE_DIRECTORY "${client}/Temperature")
configure_file("${SRC}/Vesk/TempWindowSetting.svg.in" "${OUT}/svg/TempWindowSetting.svg" @ONLY)
configure_file("${SRC}/Vesk/TempWindowSettingLineCharts.svg.in" "${OUT}/svg/TempWindowSettingLineCharts.svg" @ONLY)
# The rows of the feature panel's temperature window page, normal and
# alarmed, plain and with the curve.
foreach(state normal abnormal)
  if(state STREQUAL "normal")
    set(ROW_STATE "normal")
    set(ROW_TOP "#33373d")
    set(ROW_BOTTOM "#2a2d32")
    set(ROW_EDGE "${SKIN_ACCENT}")
  else()
    set(ROW_STATE "alarmed")
    set(ROW_TOP "#4a2c2f")
    set(ROW_BOTTOM "#3a2427")
    set(ROW_EDGE "#e04848")
  endif()
  foreach(kind plain linecharts)
    if(kind STREQUAL "plain")
      set(ROW_WIDTH 288)
      set(ROW_HEIGHT 88)
      set(name "bg_temperaturewindow_${state}")
    else()
      set(ROW_WIDTH 286)
      set(ROW_HEIGHT 208)
      set(name "bg_temperaturewindow_${state}_linecharts")
    endif()
    math(EXPR ROW_INNER_WIDTH "${ROW_WIDTH} - 1")
    math(EXPR ROW_INNER_HEIGHT "${ROW_HEIGHT} - 1")
    math(EXPR ROW_BAR_HEIGHT "${ROW_HEIGHT} - 16")
    configure_file("${SRC}/Vesk/TempWindowDisplay.svg.in" "${OUT}/svg/${name}.svg" @ONLY)
  endforeach()
endforeach()
# The windows' images, rendered into the client folder by the icon baker.
configure_file("${SRC}/Vesk/ClientIcons.txt.in" "${client}/icons.txt" @ONLY)
file(STRINGS "${client}/icons.txt" client_icon_lines REGEX "^[^#]")
set(client_icon_files "")
foreach(line ${client_icon_lines})
  string(REGEX MATCH "^[^ ]+" path "${line}")
  # The file keeps the %20 of its list entry; the resource path has the blank.
  string(REPLACE "%20" " " alias "${path}")
  if(alias STREQUAL path)
    string(APPEND client_icon_files "    <file>${path}</file>\n")
  else()
    string(APPEND client_icon_files "    <file alias=\"${alias}\">${path}</file>\n")
  endif()
endforeach()
# The device tree's state icons, baked from <OUT>/client/tree-icons.txt.
configure_file("${SRC}/Vesk/TreeIcons.txt.in" "${client}/tree-icons.txt" @ONLY)
file(STRINGS "${client}/tree-icons.txt" tree_lines REGEX "^[^#]")
set(tree_files "")
foreach(line ${tree_lines})
  string(REGEX MATCH "^[^ ]+" path "${line}")
  string(APPEND tree_files "    <file>${path}</file>\n")
endforeach()
# The thermal palettes' pictures, drawn into the client folder by the
# palette baker from the same list.
file(STRINGS "${SRC}/Vesk/Palettes.txt" palette_lines REGEX "^[0-9]")
set(palette_files "")
foreach(line ${palette_lines})
  string(REGEX MATCH "^([0-9]+) +([^ ]+)" found "${line}")
  string(APPEND palette_files "    <file>Temperature/Color${CMAKE_MATCH_1}.bmp</file>\n"
    "    <file>Temperature/${CMAKE_MATCH_2}.png</file>\n")
endforeach()
file(WRITE "${client}/Client.qrc"
  "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/Vesk\">\n"
  "    <file>app.ini</file>\n"
  "    <file>QSS/CustomStyleSheet_Vesk.xml</file>\n"
  "    <file>QSS/ColorTable_Vesk.xml</file>\n"
  "    <file>AppIcon/Vesk.ico</file>\n"
  "    <file>AppIcon/Vesk_16.png</file>\n"
  "    <file>AppIcon/Vesk_52.png</file>\n"
  "    <file>Background/backgroundImage.png</file>\n"
  "    <file>multi-frame/no-video-Big.png</file>\n"
  "    <file>multi-frame/no-video.png</file>\n"
  "    <file>multi-frame/no-camera-Big.png</file>\n"
  "    <file>multi-frame/no-camera.png</file>\n"
  "    <file>Temperature/bg_temperaturewindow_setting.png</file>\n"
  "    <file>Temperature/bg_temperaturewindow_setting_linecharts.png</file>\n"
  "    <file>Temperature/bg_temperaturewindow_normal.png</file>\n"
  "    <file>Temperature/bg_temperaturewindow_abnormal.png</file>\n"
  "    <file>Temperature/bg_temperaturewindow_normal_linecharts.png</file>\n"
  "    <file>Temperature/bg_temperaturewindow_abnormal_linecharts.png</file>\n"
  "${client_icon_files}"
  "${tree_files}"
  "${palette_files}"
  "  </qresource>\n</RCC>\n")

set(toolbar "${OUT}/toolbar")
file(MAKE_DIRECTORY "${toolbar}")
configure_file("${SRC}/ToolBarBtn/icons.txt.in" "${toolbar}/icons.txt" @ONLY)
file(STRINGS "${toolbar}/icons.txt" icon_lines REGEX "^[^#]")
set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/ToolBarBtn\">\n")
foreach(line ${icon_lines})
  string(REGEX MATCH "^[^ ]+" path "${line}")
  string(APPEND qrc "    <file>${path}</file>\n")
endforeach()
string(APPEND qrc "  </qresource>\n")

file(MAKE_DIRECTORY "${toolbar}/view")
configure_file("${SRC}/ToolBarBtn/view-icons.txt.in" "${toolbar}/view/icons.txt" @ONLY)
file(STRINGS "${toolbar}/view/icons.txt" view_lines REGEX "^[^#]")
string(APPEND qrc "  <qresource prefix=\"/\">\n")
foreach(line ${view_lines})
  string(REGEX MATCH "^[^ ]+" path "${line}")
  string(APPEND qrc "    <file alias=\"${path}\">view/${path}</file>\n")
endforeach()
string(APPEND qrc "  </qresource>\n")
# The device tree's row buttons, under the prefix the tree names them by.
configure_file("${SRC}/ToolBarBtn/TreeItems.txt.in" "${toolbar}/tree-items.txt" @ONLY)
file(STRINGS "${toolbar}/tree-items.txt" item_lines REGEX "^[^#]")
string(APPEND qrc "  <qresource prefix=\"/VeskToolBarBtn\">\n")
foreach(line ${item_lines})
  string(REGEX MATCH "^[^ ]+" path "${line}")
  string(APPEND qrc "    <file>${path}</file>\n")
endforeach()
string(APPEND qrc "  </qresource>\n</RCC>\n")
file(WRITE "${toolbar}/ToolBarBtn.qrc" "${qrc}")
