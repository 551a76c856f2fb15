# Runs one benchmark program once, each case once with the shortest time,
# and fails when the program does not end with exit 0, when a case reports
# an error, when a case listed by the program did not run, or when a case
# ran no iteration or reported a time or counter that is not a number.
#   cmake -DBENCH=<program> -DOUT=<json file> -P BenchSmoke.cmake
# The bench's own environment knobs (set by the test) shorten its long cases.
if(NOT BENCH OR NOT OUT)
  message(FATAL_ERROR "BenchSmoke: BENCH and OUT are required")
endif()

execute_process(COMMAND "${BENCH}" --benchmark_list_tests=true
  RESULT_VARIABLE list_rc OUTPUT_VARIABLE listed ERROR_VARIABLE list_err)
if(NOT list_rc EQUAL 0)
  message(FATAL_ERROR "${BENCH} --benchmark_list_tests ended with ${list_rc}\n${list_err}")
endif()
string(REGEX REPLACE "\n$" "" listed "${listed}")
string(REPLACE "\n" ";" listed "${listed}")
list(FILTER listed INCLUDE REGEX "^BM_")

file(REMOVE "${OUT}")
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
# One iteration is as short as a case gets; cases that fix their own
# iteration count keep it.
execute_process(COMMAND "${BENCH}" --benchmark_min_time=0 --benchmark_repetitions=1
    "--benchmark_out=${OUT}" --benchmark_out_format=json
  RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${BENCH} ended with ${rc}")
endif()
if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "${BENCH} wrote no results")
endif()

file(READ "${OUT}" json)
# A figure that is not a number is written bare (NaN, Infinity), which no
# JSON reader takes: quoted, it is read as text and named below. Only the
# cases' own runs count; the statistics over fixed repetitions (a spread
# over figures that are all 0) are the library's.
string(REGEX REPLACE "(\": )(-?NaN|-?Infinity)" "\\1\"\\2\"" json "${json}")
string(JSON count ERROR_VARIABLE parse_error LENGTH "${json}" benchmarks)
if(parse_error)
  message(FATAL_ERROR "${OUT} is not a result file: ${parse_error}")
endif()

set(failures "")
set(ran "")
# Every figure a case reports, as Google Benchmark writes it.
set(number "^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  if(count EQUAL 0)
    break()
  endif()
  string(JSON name GET "${json}" benchmarks ${i} name)
  string(JSON run_type ERROR_VARIABLE no_type GET "${json}" benchmarks ${i} run_type)
  if(NOT no_type AND NOT run_type STREQUAL "iteration")
    continue()
  endif()
  list(APPEND ran "${name}")
  string(JSON error ERROR_VARIABLE no_error GET "${json}" benchmarks ${i} error_occurred)
  if(NOT no_error AND error)
    string(JSON why ERROR_VARIABLE no_why GET "${json}" benchmarks ${i} error_message)
    list(APPEND failures "${name}: error: ${why}")
    continue()
  endif()
  string(JSON iterations ERROR_VARIABLE no_iterations GET "${json}" benchmarks ${i} iterations)
  if(no_iterations OR iterations LESS 1)
    list(APPEND failures "${name}: ran no iteration")
  endif()
  string(JSON members LENGTH "${json}" benchmarks ${i})
  math(EXPR last_member "${members} - 1")
  foreach(m RANGE ${last_member})
    string(JSON key MEMBER "${json}" benchmarks ${i} ${m})
    string(JSON type TYPE "${json}" benchmarks ${i} "${key}")
    string(JSON value GET "${json}" benchmarks ${i} "${key}")
    if(type STREQUAL "NUMBER" AND NOT value MATCHES "${number}"
        OR type STREQUAL "STRING" AND value MATCHES "^-?(NaN|Infinity)$")
      list(APPEND failures "${name}: ${key} is ${value}")
    endif()
  endforeach()
  string(JSON real_time ERROR_VARIABLE no_time GET "${json}" benchmarks ${i} real_time)
  if(no_time)
    list(APPEND failures "${name}: no time")
  endif()
endforeach()

foreach(name IN LISTS listed)
  list(FIND ran "${name}" found)
  if(found EQUAL -1)
    list(APPEND failures "${name}: listed but not run")
  endif()
endforeach()

list(REMOVE_DUPLICATES ran)
list(REMOVE_DUPLICATES failures)
list(LENGTH ran ran_count)
if(ran_count EQUAL 0)
  list(APPEND failures "no case ran")
endif()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${BENCH}:\n  ${text}")
endif()
message(STATUS "${BENCH}: ${ran_count} cases, each with its figures")
