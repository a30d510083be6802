# Registers a GoogleTest program's tests with ctest when ctest runs (the
# program's include file, written by fen_tests, calls fen_register_suites).
#
# One ctest entry per registration (a fen_tests call), run as one process: a
# program under the sanitizers costs about a CPU-second to start and end (the
# loader's work on the media and window libraries, the leak scan of its
# globals), more than most suites take. Where a program holds several
# registrations, each entry filters on its own suites (or on its own cases of
# a suite that registrations share). A registration marked slow keeps one
# entry per case, so that its long cases run side by side; such an entry is
# named "<registration>/<Suite>.<Case>", so that a registration's name (ctest
# -R) selects its cases too. An entry's timeout is the per-case timeout times
# its number of cases, at most 10 minutes. The list of cases is read from the
# program (--gtest_list_tests) and kept beside it until the program is
# rebuilt.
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

# A build folder's first run knows no entry's length, and ctest starts the
# entries in the order they were registered: a long entry met late runs on
# alone at the end while the other cores idle. Its first run starts them
# longest first instead, by the seconds each took on a 2-core machine
# (TestCosts.txt beside this script, "name runs seconds" a line, as ctest
# keeps them). ctest reads that file after the test files, and from then on
# keeps it up to date itself; entries it does not name (new ones) come last.
function(_fen_seed_test_costs)
  get_filename_component(seed "${_FEN_SUITES_SCRIPT}" DIRECTORY)
  set(seed "${seed}/TestCosts.txt")
  set(costs "${CMAKE_CURRENT_LIST_DIR}/Testing/Temporary/CTestCostData.txt")
  if(EXISTS "${seed}" AND NOT EXISTS "${costs}")
    get_filename_component(folder "${costs}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${seed}" "${costs}")
  endif()
endfunction()

# fen_prelist_suites("dir|program|list|stamp;...")
# Lists, side by side on every core, the tests of each built program whose
# list is out of date, into LIST.raw with its exit code in LIST.rc;
# fen_register_suites then reads these instead of running the program again.
function(fen_prelist_suites listings)
  _fen_seed_test_costs()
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
        file(REMOVE "${list}.raw" "${list}.rc" "${list}.json")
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
      "IFS='|'; set -- $1; cd \"$1\" && env ${_FEN_LIST_ENV} timeout 120 \"$2\" --gtest_list_tests --gtest_output=json:\"$3.json\" >\"$3.raw\" 2>\"$3.err\"; echo $? >\"$3.rc\"" fen_list
    INPUT_FILE "${job_file}" RESULT_VARIABLE result)
  file(REMOVE "${job_file}")
endfunction()

# Maps each case of a program's JSON listing (LIST.json) to the registration
# whose sources hold it: sets GROUP_OF_<suite>.<case> to the index of that
# registration in GROUP_FILES_<index> (sources from the repository root,
# comma-separated). The listing names a case's file as the compiler saw it
# (through a batch, or absolute), so a source matches by its tail. A case
# whose file no registration lists (cases in a shared header) goes to the
# first registration.
function(_fen_case_groups json_file group_count)
  file(READ "${json_file}" json)
  string(JSON suites ERROR_VARIABLE error LENGTH "${json}" testsuites)
  if(error OR suites EQUAL 0)
    return()
  endif()
  math(EXPR last_suite "${suites} - 1")
  math(EXPR last_group "${group_count} - 1")
  foreach(i RANGE ${last_suite})
    string(JSON suite GET "${json}" testsuites ${i} name)
    string(JSON cases LENGTH "${json}" testsuites ${i} testsuite)
    if(cases EQUAL 0)
      continue()
    endif()
    math(EXPR last_case "${cases} - 1")
    foreach(c RANGE ${last_case})
      string(JSON case GET "${json}" testsuites ${i} testsuite ${c} name)
      string(JSON file ERROR_VARIABLE error GET "${json}" testsuites ${i} testsuite ${c} file)
      set(found 0)
      set(matched FALSE)
      if(NOT error)
        string(LENGTH "${file}" file_length)
        foreach(g RANGE ${last_group})
          string(REPLACE "," ";" sources "${GROUP_FILES_${g}}")
          foreach(rel IN LISTS sources)
            string(LENGTH "/${rel}" tail_length)
            set(tail "")
            if(file_length GREATER_EQUAL tail_length)
              math(EXPR from "${file_length} - ${tail_length}")
              string(SUBSTRING "${file}" ${from} -1 tail)
            endif()
            if(file STREQUAL rel OR tail STREQUAL "/${rel}")
              set(found ${g})
              set(matched TRUE)
              break()
            endif()
          endforeach()
          if(matched)
            break()
          endif()
        endforeach()
      endif()
      set(GROUP_OF_${suite}.${case} ${found} PARENT_SCOPE)
    endforeach()
  endforeach()
endfunction()

# fen_register_suites(NAME n PROGRAM path STAMP include-file DIR working-dir
#                     LIST file GROUPS registrations ENVIRONMENT env)
# GROUPS holds one "name|labels|timeout|per-case|sources" per registration
# that the program holds (labels and sources comma-separated), as fen_tests
# writes them. The list is made again when it is out of date
# (_fen_list_stale).
function(fen_register_suites)
  cmake_parse_arguments(T "" "NAME;PROGRAM;STAMP;DIR;LIST" "GROUPS;ENVIRONMENT" ${ARGN})
  set(group_count 0)
  set(all_labels)
  set(GROUP_NAMES)
  foreach(group IN LISTS T_GROUPS)
    string(REPLACE "|" ";" fields "${group}")
    list(GET fields 0 name)
    list(APPEND GROUP_NAMES "${name}")
    list(GET fields 1 labels)
    list(GET fields 2 GROUP_TIMEOUT_${group_count})
    list(GET fields 3 GROUP_PER_CASE_${group_count})
    set(total_${group_count} 0)
    set(filter_${group_count})
    list(LENGTH fields field_count)
    set(GROUP_FILES_${group_count} "")
    if(field_count GREATER 4)
      list(GET fields 4 GROUP_FILES_${group_count})
    endif()
    string(REPLACE "," ";" GROUP_LABELS_${group_count} "${labels}")
    list(APPEND all_labels ${GROUP_LABELS_${group_count}})
    math(EXPR group_count "${group_count} + 1")
  endforeach()
  list(REMOVE_DUPLICATES all_labels)
  set(FEN_SUITE_TESTS)
  if(NOT EXISTS "${T_PROGRAM}")
    # Fails, and carries the program's labels, so that a run by label misses
    # no program that was not built.
    add_test(${T_NAME}_NOT_BUILT ${T_NAME}_NOT_BUILT)
    set_tests_properties(${T_NAME}_NOT_BUILT PROPERTIES LABELS "${all_labels}")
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
      # ctest, which reads this, knows no CMAKE_COMMAND: the listing's
      # environment is set around it instead.
      set(saved_asan "$ENV{ASAN_OPTIONS}")
      string(REPLACE "ASAN_OPTIONS=" "" list_asan "${_FEN_LIST_ENV}")
      set(ENV{ASAN_OPTIONS} "${list_asan}")
      execute_process(COMMAND "${T_PROGRAM}" --gtest_list_tests "--gtest_output=json:${T_LIST}.json"
        WORKING_DIRECTORY "${T_DIR}" OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE result
        TIMEOUT 120)
      set(ENV{ASAN_OPTIONS} "${saved_asan}")
    endif()
    if(NOT result EQUAL 0)
      # The failure is reported as a test of its own, with the reason.
      string(REPLACE "]==]" "" errors "${errors}")
      file(WRITE "${T_LIST}.tmp"
        "add_test([==[${T_NAME}_LIST_FAILED]==] sh -c [==[echo \"$0\"; exit 1]==] [==[${T_PROGRAM} --gtest_list_tests: ${result} ${errors}]==])\n"
        "list(APPEND FEN_SUITE_TESTS_0 [==[${T_NAME}_LIST_FAILED]==])\n")
    else()
      _fen_parse_test_list("${listed}")
      if(group_count GREATER 1 AND EXISTS "${T_LIST}.json")
        _fen_case_groups("${T_LIST}.json" ${group_count})
      endif()
      set(text "")
      set(index 0)
      foreach(suite IN LISTS SUITES)
        set(cases "${CASES_${index}}")
        math(EXPR index "${index} + 1")
        # The suite's cases by registration; usually all of them are one
        # registration's.
        set(groups_here)
        foreach(case IN LISTS cases)
          set(g 0)
          if(DEFINED GROUP_OF_${suite}.${case})
            set(g ${GROUP_OF_${suite}.${case}})
          endif()
          list(APPEND cases_of_${g} "${case}")
          list(FIND groups_here ${g} at)
          if(at EQUAL -1)
            list(APPEND groups_here ${g})
          endif()
        endforeach()
        list(LENGTH groups_here shared)
        foreach(g IN LISTS groups_here)
          list(LENGTH cases_of_${g} count)
          math(EXPR total_${g} "${total_${g}} + ${count}")
          if(GROUP_PER_CASE_${g})
            list(GET GROUP_NAMES ${g} registration)
            foreach(case IN LISTS cases_of_${g})
              set(entry "${registration}/${suite}.${case}")
              string(APPEND text
                "add_test([==[${entry}]==] [==[${T_PROGRAM}]==] [==[--gtest_filter=${suite}.${case}]==])\n"
                "set_tests_properties([==[${entry}]==] PROPERTIES TIMEOUT ${GROUP_TIMEOUT_${g}})\n"
                "list(APPEND FEN_SUITE_TESTS_${g} [==[${entry}]==])\n")
            endforeach()
          elseif(shared EQUAL 1)
            list(APPEND filter_${g} "${suite}.*")
          else()
            # A suite whose cases several registrations hold: each runs its
            # own cases by name.
            list(TRANSFORM cases_of_${g} PREPEND "${suite}.")
            list(APPEND filter_${g} ${cases_of_${g}})
          endif()
          set(cases_of_${g})
        endforeach()
      endforeach()
      # One entry per registration, all its suites in one process (a program
      # under the sanitizers costs about a CPU-second to start and end). Its
      # timeout is the per-case timeout times its cases, at most 10 minutes,
      # so that a hang does not hold a run for long.
      math(EXPR last_group "${group_count} - 1")
      foreach(g RANGE ${last_group})
        if(GROUP_PER_CASE_${g} OR NOT total_${g} GREATER 0)
          continue()
        endif()
        list(GET GROUP_NAMES ${g} entry)
        math(EXPR timeout "${GROUP_TIMEOUT_${g}} * ${total_${g}}")
        if(timeout GREATER 600)
          set(timeout 600)
        endif()
        set(filter "")
        if(group_count GREATER 1)
          # The program's own run leaves out disabled suites and cases, as
          # the list does; a registration of several filters its own.
          string(REPLACE ";" ":" filter "${filter_${g}}")
          set(filter " [==[--gtest_filter=${filter}]==]")
        endif()
        string(APPEND text
          "add_test([==[${entry}]==] [==[${T_PROGRAM}]==]${filter})\n"
          "set_tests_properties([==[${entry}]==] PROPERTIES TIMEOUT ${timeout})\n"
          "list(APPEND FEN_SUITE_TESTS_${g} [==[${entry}]==])\n")
      endforeach()
      file(WRITE "${T_LIST}.tmp" "${text}")
    endif()
    file(REMOVE "${T_LIST}.json")
    file(RENAME "${T_LIST}.tmp" "${T_LIST}")
  endif()
  # What every entry of a registration shares is set after the list is read,
  # so that a change of environment needs no new listing.
  include("${T_LIST}")
  math(EXPR last_group "${group_count} - 1")
  foreach(g RANGE ${last_group})
    if(FEN_SUITE_TESTS_${g})
      set_tests_properties(${FEN_SUITE_TESTS_${g}} PROPERTIES
        LABELS "${GROUP_LABELS_${g}}" WORKING_DIRECTORY "${T_DIR}" ENVIRONMENT "${T_ENVIRONMENT}" SKIP_RETURN_CODE 77)
    endif()
  endforeach()
endfunction()
