# Shared build helpers of the Tarvo tree.

# tarvo_area_enabled(<area> <out>): whether TARVO_ONLY lets <area> build. An
# area also matches the names below it ("platform" enables
# "platform/camerasdk") and above it ("platform/camerasdk" enables the test
# folder "platform").
function(tarvo_area_enabled area out)
  if(NOT TARVO_ONLY)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(only ${TARVO_ONLY})
    if(area STREQUAL only)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    string(FIND "${area}" "${only}/" below)
    string(FIND "${only}" "${area}/" above)
    if(below EQUAL 0 OR above EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# A shared precompiled header of the Qt headers every library uses.
function(tarvo_qt_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QtCore>
  )
endfunction()

# tarvo_add_gtest(<name> AREA <area> SOURCES ... [LIBS ...] [XCB] [GLX]
#                 [QAPP | CORE_APP | OWN_MAIN] [RESOURCE_LOCK <lock>] [TIMEOUT <s>])
#
# The main function: plain GoogleTest by default; QAPP runs the tests inside
# a QApplication, CORE_APP inside a QCoreApplication; OWN_MAIN means the
# sources bring their own.
#
# Adds one GoogleTest executable as one CTest test named <name>, labelled
# with its area (basekit, platform, grabwire, ...). Tests run with the
# offscreen Qt platform unless XCB or GLX says they need real X windows;
# GLX tests are labelled "glx" so the sanitizer run can leave them out.
# Every test gets TARVO_DATA_ROOT pointing into its own temporary folder
# under the build tree, so no test writes outside the build tree even if it
# forgets to set its own root.
function(tarvo_add_gtest name)
  cmake_parse_arguments(T "XCB;GLX;QAPP;CORE_APP;OWN_MAIN" "AREA;TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  if(NOT T_AREA)
    message(FATAL_ERROR "tarvo_add_gtest(${name}): AREA is required")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tarvo_testsupport GTest::gtest GTest::gmock Threads::Threads)
  if(T_QAPP)
    target_link_libraries(${name} PRIVATE tarvo_qapp_main)
  elseif(T_CORE_APP)
    target_link_libraries(${name} PRIVATE tarvo_coreapp_main)
  elseif(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name})
  set(labels ${T_AREA})
  set(env "TARVO_DATA_ROOT=${CMAKE_BINARY_DIR}/test-data/${name}")
  if(T_GLX)
    list(APPEND labels glx)
  endif()
  if(NOT T_XCB AND NOT T_GLX)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  else()
    list(APPEND env "QT_QPA_PLATFORM=xcb")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
  if(T_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
endfunction()
