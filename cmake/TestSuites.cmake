# Registers a GoogleTest program's tests with ctest when ctest runs (the
# program's include file, written by fen_tests, calls fen_register_suites).
#
# One ctest entry per test program, run as one process: a program under the
# sanitizers costs about a CPU-second to start and end (the loader's work on
# the media and window libraries, the leak scan of its globals), more than
# most suites take, so one process per suite spent a third of a run starting
# programs. A program marked slow keeps one entry per case, so that its long
# cases run side by side. An entry's timeout is the per-case timeout times
# its number of cases (at most 20 minutes). The list of cases is read from the program
# (--gtest_list_tests) and kept beside it until the program is rebuilt.
#
# A failed entry's output names its failed cases (GoogleTest's summary lists
# them); an entry whose every case was skipped reports itself skipped through
# the tests' main (exit code 77).

set(_FEN_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# Parses the output of --gtest_list_tests into SUITES (the suites, in order)
# and, for each suite S, CASES_<index> (its cases). Disabled suites and cases
# are left out, as a filter leaves them out of a run.
function(_fen_parse_test_list text)
  # Type and value comments ("  # GetParam() = ...") go first: they may hold
  # any character, list separators included.
  string(REGEX REPLACE "[ ]+#[^\n]*" "" text "${text}")
  string(REPLACE ";" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(suites)
  set(index -1)
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      if(suite MATCHES "(^|/)DISABLED_")
        set(suite "")
        continue()
      endif()
      math(EXPR index "${index} + 1")
      list(APPEND suites "${suite}")
      set(cases_${index})
    elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
      set(case "${CMAKE_MATCH_1}")
      if(NOT case MATCHES "^DISABLED_")
        list(APPEND cases_${index} "${case}")
      endif()
    endif()
  endforeach()
  set(SUITES "${suites}" PARENT_SCOPE)
  if(index GREATER_EQUAL 0)
    foreach(i RANGE 0 ${index})
      set(CASES_${i} "${cases_${i}}" PARENT_SCOPE)
    endforeach()
  endif()
endfunction()

# Whether a program's list of suites must be made again: the program, the
# include file (which holds the timeout and the grouping) or this script is
# newer than it.
function(_fen_list_stale out program stamp list)
  set(stale FALSE)
  if(NOT EXISTS "${list}" OR "${program}" IS_NEWER_THAN "${list}" OR "${stamp}" IS_NEWER_THAN "${list}"
     OR "${_FEN_SUITES_SCRIPT}" IS_NEWER_THAN "${list}")
    set(stale TRUE)
  endif()
  set(${out} ${stale} PARENT_SCOPE)
endfunction()

# The listing runs without the leak check at exit, which a list does not need
# and which costs a sanitizer build's program a quarter of its start.
set(_FEN_LIST_ENV ASAN_OPTIONS=detect_leaks=0)

# fen_prelist_suites("dir|program|list|stamp;...")
# Lists, side by side on every core, the tests of each built program whose
# list is out of date, into LIST.raw with its exit code in LIST.rc;
# fen_register_suites then reads these instead of running the program again.
function(fen_prelist_suites listings)
  set(jobs "")
  foreach(entry IN LISTS listings)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 dir)
    list(GET fields 1 program)
    list(GET fields 2 list)
    list(GET fields 3 stamp)
    if(EXISTS "${program}")
      _fen_list_stale(stale "${program}" "${stamp}" "${list}")
      if(stale)
        file(REMOVE "${list}.raw" "${list}.rc")
        string(APPEND jobs "${dir}|${program}|${list}\n")
      endif()
    endif()
  endforeach()
  find_program(_fen_xargs xargs)
  if(jobs STREQUAL "" OR NOT _fen_xargs)
    return()
  endif()
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  string(MD5 key "${jobs}")
  set(job_file "${CMAKE_CURRENT_LIST_DIR}/fen_test_prelist_${key}.txt")
  file(WRITE "${job_file}" "${jobs}")
  # Each line is "folder|program|list": the listing runs in the folder its
  # tests run in, and is stopped after 120 s as a single listing is.
  execute_process(
    COMMAND "${_fen_xargs}" -d "\n" -P ${cores} -n 1 sh -c
      "IFS='|'; set -- $1; cd \"$1\" && env ${_FEN_LIST_ENV} timeout 120 \"$2\" --gtest_list_tests >\"$3.raw\" 2>\"$3.err\"; echo $? >\"$3.rc\"" fen_list
    INPUT_FILE "${job_file}" RESULT_VARIABLE result)
  file(REMOVE "${job_file}")
endfunction()

# fen_register_suites(NAME n PROGRAM path STAMP include-file DIR working-dir
#                     LIST file TIMEOUT s PER_CASE on|off LABELS l ENVIRONMENT env)
# The list is made again when it is out of date (_fen_list_stale).
function(fen_register_suites)
  cmake_parse_arguments(T "" "NAME;PROGRAM;STAMP;DIR;TIMEOUT;PER_CASE;LIST" "LABELS;ENVIRONMENT" ${ARGN})
  set(FEN_SUITE_TESTS)
  if(NOT EXISTS "${T_PROGRAM}")
    # Fails, and carries the program's labels, so that a run by label misses
    # no program that was not built.
    add_test(${T_NAME}_NOT_BUILT ${T_NAME}_NOT_BUILT)
    set_tests_properties(${T_NAME}_NOT_BUILT PROPERTIES LABELS "${T_LABELS}")
    return()
  endif()
  _fen_list_stale(stale "${T_PROGRAM}" "${T_STAMP}" "${T_LIST}")
  if(stale)
    if(EXISTS "${T_LIST}.rc")
      # Listed by fen_prelist_suites in this run.
      file(READ "${T_LIST}.rc" result)
      string(STRIP "${result}" result)
      file(READ "${T_LIST}.raw" listed)
      file(READ "${T_LIST}.err" errors)
      file(REMOVE "${T_LIST}.rc" "${T_LIST}.raw" "${T_LIST}.err")
    else()
      execute_process(COMMAND ${CMAKE_COMMAND} -E env ${_FEN_LIST_ENV} "${T_PROGRAM}" --gtest_list_tests
        WORKING_DIRECTORY "${T_DIR}" OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE result
        TIMEOUT 120)
    endif()
    if(NOT result EQUAL 0)
      # The failure is reported as a test of its own, with the reason.
      string(REPLACE "]==]" "" errors "${errors}")
      file(WRITE "${T_LIST}.tmp"
        "add_test([==[${T_NAME}_LIST_FAILED]==] ${CMAKE_COMMAND} -E echo [==[${T_PROGRAM} --gtest_list_tests: ${result} ${errors}]==])\n"
        "set_tests_properties([==[${T_NAME}_LIST_FAILED]==] PROPERTIES WILL_FAIL TRUE)\n"
        "list(APPEND FEN_SUITE_TESTS [==[${T_NAME}_LIST_FAILED]==])\n")
    else()
      _fen_parse_test_list("${listed}")
      set(text "")
      set(index 0)
      set(total 0)
      foreach(suite IN LISTS SUITES)
        set(cases "${CASES_${index}}")
        math(EXPR index "${index} + 1")
        list(LENGTH cases count)
        math(EXPR total "${total} + ${count}")
        if(T_PER_CASE)
          foreach(case IN LISTS cases)
            set(entry "${suite}.${case}")
            string(APPEND text
              "add_test([==[${entry}]==] [==[${T_PROGRAM}]==] [==[--gtest_filter=${entry}]==])\n"
              "set_tests_properties([==[${entry}]==] PROPERTIES TIMEOUT ${T_TIMEOUT})\n"
              "list(APPEND FEN_SUITE_TESTS [==[${entry}]==])\n")
          endforeach()
        endif()
      endforeach()
      if(NOT T_PER_CASE AND total GREATER 0)
        # The program's own run leaves out disabled suites and cases, as the
        # list does. A hung case ends the entry after at most 20 minutes.
        math(EXPR timeout "${T_TIMEOUT} * ${total}")
        if(timeout GREATER 1200)
          set(timeout 1200)
        endif()
        string(APPEND text
          "add_test([==[${T_NAME}]==] [==[${T_PROGRAM}]==])\n"
          "set_tests_properties([==[${T_NAME}]==] PROPERTIES TIMEOUT ${timeout})\n"
          "list(APPEND FEN_SUITE_TESTS [==[${T_NAME}]==])\n")
      endif()
      file(WRITE "${T_LIST}.tmp" "${text}")
    endif()
    file(RENAME "${T_LIST}.tmp" "${T_LIST}")
  endif()
  # What every entry of the program shares is set after the list is read, so
  # that a change of labels or environment needs no new listing.
  include("${T_LIST}")
  if(FEN_SUITE_TESTS)
    set_tests_properties(${FEN_SUITE_TESTS} PROPERTIES
      LABELS "${T_LABELS}" WORKING_DIRECTORY "${T_DIR}" ENVIRONMENT "${T_ENVIRONMENT}" SKIP_RETURN_CODE 77)
  endif()
endfunction()
