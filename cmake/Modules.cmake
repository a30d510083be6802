# Helpers that declare modules, programs, tests and benchmarks in one line each.

include(GoogleTest)

# Adds every direct sub-folder of DIR that holds a CMakeLists.txt, and DIR itself
# when it has one.
function(fen_add_subdirectories dir)
  set(root ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(EXISTS ${root}/CMakeLists.txt)
    add_subdirectory(${root})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${root}/${child})
      if(EXISTS ${root}/${child}/CMakeLists.txt)
        add_subdirectory(${root}/${child})
      else()
        fen_add_subdirectories(${dir}/${child})
      endif()
    endif()
  endforeach()
endfunction()

# fen_module(NAME SOURCES a.cpp ... DEPS x y [INTERFACE])
# A static library whose headers are included as "<folder>/<header>.h" from the
# repository root.
function(fen_module name)
  cmake_parse_arguments(M "INTERFACE" "" "SOURCES;DEPS" ${ARGN})
  if(M_INTERFACE OR NOT M_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  else()
    add_library(${name} STATIC ${M_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  endif()
endfunction()

# fen_program(NAME SOURCES ... DEPS ...)
function(fen_program name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${M_SOURCES})
  target_link_libraries(${name} PRIVATE ${M_DEPS})
endfunction()

# fen_tests(NAME SOURCES ... DEPS ... [LABELS unit gui net slow thread] [TIMEOUT s])
# One GoogleTest binary; its cases are discovered when ctest runs, never at build
# time. The label "thread" marks tests that `make tsan` runs.
function(fen_tests name)
  if(NOT FEN_TESTS)
    return()
  endif()
  cmake_parse_arguments(M "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT M_LABELS)
    set(M_LABELS unit)
  endif()
  if(NOT M_TIMEOUT)
    if("slow" IN_LIST M_LABELS)
      set(M_TIMEOUT 300)
    else()
      set(M_TIMEOUT 60)
    endif()
  endif()
  if(FEN_TSAN AND NOT "thread" IN_LIST M_LABELS)
    return()
  endif()
  add_executable(${name} ${M_SOURCES})
  target_link_libraries(${name} PRIVATE ${M_DEPS} fen_testsupport GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_LIST ${name}_TESTS)
  # Labels and environment are lists, which do not survive the discovery
  # script's argument passing; a second script, run by ctest right after the
  # discovery of this binary's tests, sets them on every test found.
  set(props ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${props}
    "if(DEFINED ${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
    "    LABELS [==[${M_LABELS}]==] TIMEOUT ${M_TIMEOUT}\n"
    "    ENVIRONMENT [==[${FEN_TEST_ENV}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props})
endfunction()

# fen_bench(NAME SOURCES ... DEPS ...)
function(fen_bench name)
  if(NOT FEN_BENCH)
    return()
  endif()
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${M_SOURCES})
  target_link_libraries(${name} PRIVATE ${M_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY FEN_BENCHES ${name})
endfunction()

# fen_fuzzer(NAME SOURCES ... DEPS ...): a libFuzzer target, built by `make fuzz`.
function(fen_fuzzer name)
  if(NOT FEN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${M_SOURCES})
  target_link_libraries(${name} PRIVATE ${M_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()

if(FEN_TESTS OR FEN_FUZZ)
  find_package(GTest REQUIRED)
endif()
if(FEN_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
