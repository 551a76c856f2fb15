# Script mode: fills the skin sources of one skin from its palette.
#   cmake -DSKIN=<name> -DSRC=<skins folder> -DOUT=<work folder> -P BakeSkin.cmake
# Writes <OUT>/QSS/*, <OUT>/icons.txt and <OUT>/Skinkit.qrc.
include("${SRC}/palettes/${SKIN}.cmake")
set(SKIN_NAME "${SKIN}")

file(MAKE_DIRECTORY "${OUT}/QSS")
configure_file("${SRC}/ColorTable.xml.in" "${OUT}/QSS/ColorTable.xml" @ONLY)
configure_file("${SRC}/CustomStyleSheet.xml" "${OUT}/QSS/CustomStyleSheet.xml" COPYONLY)
configure_file("${SRC}/icons.txt.in" "${OUT}/icons.txt" @ONLY)
# The controls' pictures come from a list of their own.
configure_file("${SRC}/icons-controls.txt.in" "${OUT}/icons-controls.txt" @ONLY)
file(READ "${OUT}/icons-controls.txt" control_icons)
file(APPEND "${OUT}/icons.txt" "${control_icons}")

set(files "QSS/CustomStyleSheet.xml;QSS/ColorTable.xml")
file(GLOB qss_templates "${SRC}/qss/*.qss.in")
foreach(template ${qss_templates})
  get_filename_component(name "${template}" NAME_WE)
  configure_file("${template}" "${OUT}/QSS/${name}.qss" @ONLY)
  list(APPEND files "QSS/${name}.qss")
endforeach()

file(STRINGS "${OUT}/icons.txt" icon_lines REGEX "^[^#]")
foreach(line ${icon_lines})
  string(REGEX MATCH "^[^ ]+" path "${line}")
  list(APPEND files "${path}")
endforeach()

# Pictures kept as files in the skin sources, the same in every skin.
foreach(f dialog/Loading.gif)
  configure_file("${SRC}/${f}" "${OUT}/${f}" COPYONLY)
  list(APPEND files "${f}")
endforeach()

set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/Skinkit\">\n")
foreach(f ${files})
  string(APPEND qrc "    <file>${f}</file>\n")
endforeach()
string(APPEND qrc "  </qresource>\n</RCC>\n")
file(WRITE "${OUT}/Skinkit.qrc" "${qrc}")
