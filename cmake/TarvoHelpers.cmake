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
  if(T_XCB OR T_GLX)
    # Every test under real X windows gets an X server of its own (add_test
    # puts the emulator in front of the test's command, also for the tests a
    # directory adds on the same executable).
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/own-x-server.sh")
  endif()
  if(T_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
endfunction()

# The program-level tests under X once took turns on one shared server
# (the lock x11_desktop). Each now has a server of its own; the lock is
# spread over a few groups, so that a few of these heavy tests run side by
# side and no more: they time frames and would starve each other on a
# loaded machine. Called at the end of each directory that uses the lock.
set(TARVO_X_TEST_GROUPS 4 CACHE STRING "How many tests under X run side by side")
function(tarvo_spread_x_locks)
  get_directory_property(tests TESTS)
  foreach(t IN LISTS tests)
    get_test_property(${t} RESOURCE_LOCK lock)
    if(lock STREQUAL "x11_desktop")
      get_property(seen GLOBAL PROPERTY TARVO_X_TESTS_SEEN)
      if("${seen}" STREQUAL "")
        set(seen 0)
      endif()
      math(EXPR group "${seen} % ${TARVO_X_TEST_GROUPS}")
      math(EXPR seen "${seen} + 1")
      set_property(GLOBAL PROPERTY TARVO_X_TESTS_SEEN "${seen}")
      set_tests_properties(${t} PROPERTIES RESOURCE_LOCK "x11_desktop_${group}")
    endif()
  endforeach()
endfunction()
