# Helpers that declare modules, programs, tests and benchmarks in one line each.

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

# The include root of the current source folder: a folder in the build tree
# that holds this folder under its path from the repository root, made of
# links to its entries (sub-folders that are modules of their own left out).
# Every target declared here adds this root; a module passes it on to the
# targets that link it, so a source reaches the headers of its own folder and
# of the modules it depends on, and nothing else. A header added beside the
# others makes the next build configure again and link it.
function(fen_include_root out)
  get_directory_property(root FEN_INCLUDE_ROOT)
  if(NOT root)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "." key "${rel}")
    set(root ${CMAKE_BINARY_DIR}/inc/${key})
    file(REMOVE_RECURSE ${root})
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    _fen_link_entries(${root}/${rel} "${entries}")
    set_directory_properties(PROPERTIES FEN_INCLUDE_ROOT ${root})
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

function(_fen_link_entries target entries)
  file(MAKE_DIRECTORY ${target})
  foreach(entry ${entries})
    get_filename_component(leaf ${entry} NAME)
    if(IS_DIRECTORY ${entry})
      if(EXISTS ${entry}/CMakeLists.txt)
        continue()  # a module of its own
      endif()
      file(GLOB_RECURSE inner ${entry}/CMakeLists.txt)
      if(inner)  # holds modules further down: link its other entries only
        file(GLOB below LIST_DIRECTORIES true ${entry}/*)
        _fen_link_entries(${target}/${leaf} "${below}")
        continue()
      endif()
    elseif(leaf STREQUAL "CMakeLists.txt")
      continue()
    endif()
    file(CREATE_LINK ${entry} ${target}/${leaf} SYMBOLIC)
  endforeach()
endfunction()

# Unity builds (-DFEN_UNITY=ON): a library's or program's sources are
# compiled in batches of FEN_UNITY_BATCH, each batch one translation unit, so
# the headers they share are read once per batch. The sources of one target
# then share a scope per batch: names in anonymous namespaces and file-level
# statics must not repeat across its files. A target that cannot hold to that
# passes NO_UNITY. Test programs are batched too. On by default: a whole
# build does about half the compiler work (a changed source recompiles its
# whole batch; -DFEN_UNITY=OFF compiles file by file).
option(FEN_UNITY "Compile each library's and program's sources in batches" ON)
set(FEN_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
# Sources that still repeat a file-level name of another source of their
# target, as TARGET:SOURCE (the source as the target lists it): each is
# compiled on its own beside its target's batches until its names are
# cleared (then it leaves this list).
set(FEN_UNITY_APART
  fen_lobbyd_core:lobby_store_postgres.cpp
  fen_room:room_transport.cpp
  fen_room_window:create_game_face.cpp
  fen_room_window:create_game_window.cpp
  w95_net_tests:tests/loopback_from.cpp  # the system's sockets beside the engine's own
  fen_landwright_window:main_frame.cpp
  fen_landwright_window:placement_dialogs.cpp)
function(_fen_unity name no_unity)
  if(NOT FEN_UNITY OR no_unity)
    return()
  endif()
  # The batches are written here rather than by CMake's own unity build: they
  # include their sources by paths relative to the batch, so ccache (whose
  # base directory is the source root) reuses one checkout's batches in
  # another at a different path.
  get_target_property(sources ${name} SOURCES)
  get_target_property(apart ${name} FEN_UNITY_APART_SOURCES)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.unity)
  set(kept)
  set(count 0)
  set(index 0)
  set(last)
  foreach(src IN LISTS sources)
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT src MATCHES "\\.cpp$" OR NOT EXISTS ${abs} OR "${name}:${src}" IN_LIST FEN_UNITY_APART
       OR src IN_LIST apart)
      list(APPEND kept ${src})
      continue()
    endif()
    # The source's own header stays listed, so Qt's moc still finds it.
    string(REGEX REPLACE "\\.cpp$" ".h" header ${abs})
    if(EXISTS ${header})
      list(APPEND kept ${header})
    endif()
    # A source that starts a batch closes the one before, which is then not
    # the last and is written now.
    if(count EQUAL 0)
      if(last)
        _fen_unity_write(${last} "${last_text}")
      endif()
      set(last ${batch_dir}/batch_${index}.cpp)
      set(last_text)
      list(APPEND kept ${last})
      math(EXPR index "${index} + 1")
    endif()
    file(RELATIVE_PATH rel ${batch_dir} ${abs})
    string(APPEND last_text "#include \"${rel}\"\n")
    math(EXPR count "(${count} + 1) % ${FEN_UNITY_BATCH}")
  endforeach()
  set_property(TARGET ${name} PROPERTY SOURCES ${kept})
  # The last batch is written once the folder's CMakeLists is read, so a Qt
  # target (AUTOMOC set after this call) can take its moc output into it.
  if(last)
    set_property(TARGET ${name} PROPERTY FEN_UNITY_LAST_TEXT "${last_text}")
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _fen_unity_last [[${name}]] [[${last}]])")
  endif()
endfunction()

# Writes a target's last batch. For a Qt target the file moc's output is
# gathered in is read in that batch, beside the sources whose Qt headers it
# reads too, instead of being compiled alone.
function(_fen_unity_last name path)
  get_target_property(text ${name} FEN_UNITY_LAST_TEXT)
  get_target_property(automoc ${name} AUTOMOC)
  if(automoc)
    set(mocs ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp)
    get_filename_component(dir ${path} DIRECTORY)
    file(RELATIVE_PATH rel ${dir} ${mocs})
    string(APPEND text "#include \"${rel}\"\n")
    set_source_files_properties(${mocs} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  _fen_unity_write(${path} "${text}")
endfunction()

# Writes a batch only when its text changed, so a new configure rebuilds
# nothing that did not change.
function(_fen_unity_write path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

# Optimisation in the test build (FEN_SANITIZE): the sanitizers make optimising
# costly, and most library code runs only briefly in the tests, so a library's
# or program's objects compile unoptimised there. A module or program that the
# tests run heavily (the world's simulation, the window layer and drawing, the
# network play engine, the runners) passes HOT and keeps the build's -O1, where
# the time it saves the test run exceeds what optimising it costs the build.
# The other builds keep their level for every target.
function(_fen_opt_level name hot)
  if(FEN_SANITIZE AND NOT hot)
    target_compile_options(${name} PRIVATE -O0)
  endif()
endfunction()

# The standard headers in the sanitizer builds (clang): nearly every source
# reads some of them, and parsing them is about half of compiling a batch of
# library code unoptimised. A library's, program's or replay's sources read
# them from one precompiled copy made once per set of flags that a copy must
# match: the optimisation level, the instruction set (-mavx2), and whether
# the target links Qt, which asks for position-independent code (that copy
# holds the widget headers too).
# The test programs' copies hold them after the test framework. The release
# build parses every header itself, so that a source missing an include
# still fails to build there.
set(FEN_SYSTEM_HEADERS <cstdint> <cstddef> <cstring> <cstdio> <cstdlib> <string> <string_view> <vector>
  <array> <span> <algorithm> <memory> <optional> <utility> <iterator> <functional> <filesystem>
  <fstream> <map> <atomic> <mutex> <thread> <chrono>)
set(FEN_QT_HEADERS <QApplication> <QWidget> <QMainWindow> <QDialog> <QPushButton> <QLineEdit> <QComboBox>
  <QCheckBox> <QSpinBox> <QListWidget> <QLabel> <QToolBar> <QMenu> <QAction> <QTimer> <QSettings>
  <QMouseEvent> <QKeyEvent> <QImage> <QPainter>)
function(_fen_system_pch name)
  if(FEN_SANITIZE OR FEN_TSAN)
    set_property(GLOBAL APPEND PROPERTY FEN_SYSTEM_PCH_USERS ${name})
  endif()
endfunction()

# Whether `target` links Qt, itself or through the public links of what it
# links (Qt's targets are known only in the folders that looked Qt up, so a
# link to one is known by its name).
function(_fen_links_qt out target)
  set(todo ${target})
  set(seen)
  while(todo)
    list(POP_FRONT todo t)
    if(t MATCHES "^Qt6::")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    set(properties INTERFACE_LINK_LIBRARIES)
    if(t STREQUAL target)
      list(APPEND properties LINK_LIBRARIES)
    endif()
    foreach(property IN LISTS properties)
      get_target_property(links ${t} ${property})
      foreach(dep IN LISTS links)
        # Private links of a static library reach its users as
        # $<LINK_ONLY:..>, without their compile options.
        if(NOT dep MATCHES "^\\$<|-NOTFOUND$")
          list(APPEND todo ${dep})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Gives each registered target the precompiled copy its flags match, made
# when a target first needs it.
function(_fen_assign_system_pch)
  get_property(users GLOBAL PROPERTY FEN_SYSTEM_PCH_USERS)
  foreach(target IN LISTS users)
    get_target_property(options ${target} COMPILE_OPTIONS)
    set(key fen_system_pch)
    set(flags)
    if("-O0" IN_LIST options)
      string(APPEND key _O0)
      list(APPEND flags -O0)
    endif()
    if("-mavx2" IN_LIST options)  # a source built for AVX2 (game_blit_avx2.cpp)
      string(APPEND key _avx2)
      list(APPEND flags -mavx2)
    endif()
    _fen_links_qt(qt ${target})
    if(qt)
      string(APPEND key _qt)
    endif()
    if(NOT TARGET ${key})
      file(WRITE ${CMAKE_BINARY_DIR}/${key}.cpp "")
      add_library(${key} OBJECT EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/${key}.cpp)
      target_compile_options(${key} PRIVATE ${flags})
      if(qt)
        find_package(Qt6 REQUIRED COMPONENTS Widgets)
        target_link_libraries(${key} PRIVATE Qt6::Widgets)
        target_precompile_headers(${key} PRIVATE ${FEN_SYSTEM_HEADERS} ${FEN_QT_HEADERS})
      else()
        target_precompile_headers(${key} PRIVATE ${FEN_SYSTEM_HEADERS})
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${key})
  endforeach()
endfunction()
if(FEN_SANITIZE OR FEN_TSAN)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _fen_assign_system_pch)
endif()

# fen_module(NAME SOURCES a.cpp ... DEPS x y [HEADERS z ...] [INTERFACE] [NO_UNITY] [HOT])
# A static library whose headers are included as "<folder>/<header>.h", the
# folder named from the repository root; see fen_include_root.
# HEADERS names modules whose headers alone the library reads (layouts,
# declarations of globals it never touches, inline code): it and whatever
# links it see their include roots and those of their own dependencies, but
# link none of their code, so a program built for this library does not
# compile them.
function(fen_module name)
  cmake_parse_arguments(M "INTERFACE;NO_UNITY;HOT" "" "SOURCES;DEPS;HEADERS" ${ARGN})
  fen_include_root(root)
  set(scope PUBLIC)
  if(M_INTERFACE OR NOT M_SOURCES)
    set(scope INTERFACE)
    add_library(${name} INTERFACE)
  else()
    add_library(${name} STATIC ${M_SOURCES})
    _fen_opt_level(${name} "${M_HOT}")
    _fen_unity(${name} ${M_NO_UNITY})
    _fen_system_pch(${name})
  endif()
  target_include_directories(${name} ${scope} ${root})
  target_link_libraries(${name} ${scope} ${M_DEPS})
  # Every table of calls can list its entries (platform/records/table_entries.h).
  if(NOT name STREQUAL "fen_records")
    target_link_libraries(${name} ${scope} fen_records)
  endif()
  foreach(dep IN LISTS M_HEADERS)
    target_include_directories(${name} ${scope} $<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

# fen_objects(NAME SOURCES a.cpp ... DEPS x y [HOT])
# Sources that several programs (tests, fuzzers, their replays) share,
# compiled once: a program that names NAME among its DEPS links these
# objects themselves (so a main or a fuzzer's seeds among them is found). Built
# only for the programs that use them.
function(fen_objects name)
  cmake_parse_arguments(M "HOT" "" "SOURCES;DEPS" ${ARGN})
  fen_include_root(root)
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${M_SOURCES})
  target_include_directories(${name} PRIVATE ${root})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  _fen_opt_level(${name} "${M_HOT}")
  _fen_system_pch(${name})
endfunction()

# fen_program(NAME SOURCES ... DEPS ... [NO_UNITY] [HOT])
function(fen_program name)
  cmake_parse_arguments(M "NO_UNITY;HOT" "" "SOURCES;DEPS" ${ARGN})
  fen_include_root(root)
  add_executable(${name} ${M_SOURCES})
  target_include_directories(${name} PRIVATE ${root})
  target_link_libraries(${name} PRIVATE ${M_DEPS})
  _fen_opt_level(${name} "${M_HOT}")
  _fen_unity(${name} ${M_NO_UNITY})
  _fen_system_pch(${name})
endfunction()

# fen_tests(NAME SOURCES ... DEPS ... [LABELS unit gui net slow thread] [TIMEOUT s] [NO_UNITY]
#           [PROGRAM program])
# GoogleTest cases registered with ctest when ctest runs, one entry per
# registration running all its suites in one process (one per case for
# registrations labelled slow), never at build time
# (cmake/TestSuites.cmake). TIMEOUT is per case. The label "thread" marks
# tests that `make tsan` runs.
# Without PROGRAM the cases are a program of their own, named NAME. With
# PROGRAM, the registrations of one folder that name the same program are
# compiled and linked as that one program (their headers read once per batch
# and one link instead of several), and NAME is no target: settings after the
# call go to the program. Each registration's entry still takes its own labels,
# timeout and slow grouping, its cases found by the source file the program's
# listing names for them.
function(fen_tests name)
  if(NOT FEN_TESTS)
    return()
  endif()
  cmake_parse_arguments(M "NO_UNITY" "TIMEOUT;PROGRAM" "SOURCES;DEPS;LABELS" ${ARGN})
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
  # The thread-sanitizer build holds the thread tests only, and `make tsan`
  # builds them and what they link (fen_thread_tests), nothing else.
  if(FEN_TSAN AND NOT "thread" IN_LIST M_LABELS)
    return()
  endif()
  set(per_case OFF)
  if("slow" IN_LIST M_LABELS)
    set(per_case ON)
  endif()
  set(program ${name})
  if(M_PROGRAM)
    set(program ${M_PROGRAM})
  endif()
  if(NOT TARGET ${program})
    fen_include_root(root)
    add_executable(${program})
    target_include_directories(${program} PRIVATE ${root})
    target_link_libraries(${program} PRIVATE fen_testsupport GTest::gmock fen_tests_main)
    target_compile_options(${program} PRIVATE ${FEN_TEST_CODE_OPTIONS})
    if(FEN_TSAN)
      add_dependencies(fen_thread_tests ${program})
    endif()
    # Batches and the ctest listing wait for the folder's last registration
    # and for what the folder sets on the program after them.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _fen_tests_finish [==[${program}]==])")
  elseif(NOT M_PROGRAM)
    message(FATAL_ERROR "fen_tests: ${name} is already a target")
  endif()
  target_sources(${program} PRIVATE ${M_SOURCES})
  target_link_libraries(${program} PRIVATE ${M_DEPS})
  set(files)
  foreach(src IN LISTS M_SOURCES)
    if(M_NO_UNITY)
      set_property(TARGET ${program} APPEND PROPERTY FEN_UNITY_APART_SOURCES ${src})
    endif()
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    list(APPEND files ${rel})
  endforeach()
  # One registration: its name, labels, per-case timeout, slow grouping and
  # sources (from the repository root), as fen_register_suites reads it.
  string(REPLACE ";" "," labels "${M_LABELS}")
  string(REPLACE ";" "," files "${files}")
  set_property(TARGET ${program} APPEND PROPERTY FEN_TEST_GROUPS "${name}|${labels}|${M_TIMEOUT}|${per_case}|${files}")
endfunction()

function(_fen_tests_finish program)
  _fen_unity(${program} "")
  # A program with Qt's test main reads the widgets' headers precompiled too.
  get_target_property(deps ${program} LINK_LIBRARIES)
  if("fen_qt_test_main" IN_LIST deps)
    target_precompile_headers(${program} REUSE_FROM fen_qt_test_pch)
  else()
    target_precompile_headers(${program} REUSE_FROM fen_test_pch)
  endif()
  get_target_property(groups ${program} FEN_TEST_GROUPS)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${program}_suites_include.cmake)
  string(CONCAT content
    "include([==[${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake]==])\n"
    "fen_register_suites(NAME [==[${program}]==] PROGRAM [==[$<TARGET_FILE:${program}>]==] STAMP [==[${include_file}]==]\n"
    "  DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==] LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${program}_suites.cmake]==]\n"
    "  GROUPS [==[${groups}]==]\n"
    "  ENVIRONMENT [==[${FEN_TEST_ENV}]==])\n")
  file(GENERATE OUTPUT ${include_file} CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  set_property(GLOBAL APPEND PROPERTY FEN_TEST_LISTINGS
    "${CMAKE_CURRENT_BINARY_DIR}|$<TARGET_FILE:${program}>|${CMAKE_CURRENT_BINARY_DIR}/${program}_suites.cmake|${include_file}")
endfunction()

# Before ctest reads any program's suites, the programs whose lists are out
# of date list their tests side by side (one per core) instead of one after
# another; the top folder's include file runs first (see fen_prelist_suites).
function(_fen_write_prelist)
  get_property(listings GLOBAL PROPERTY FEN_TEST_LISTINGS)
  if(NOT listings)
    return()
  endif()
  set(prelist ${CMAKE_BINARY_DIR}/fen_test_prelist.cmake)
  file(GENERATE OUTPUT ${prelist} CONTENT
    "include([==[${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake]==])\nfen_prelist_suites([==[${listings}]==])\n")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${prelist})
endfunction()
if(FEN_TESTS)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _fen_write_prelist)
endif()

# fen_bench(NAME SOURCES ... DEPS ...)
function(fen_bench name)
  if(NOT FEN_BENCH)
    return()
  endif()
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  fen_include_root(root)
  add_executable(${name} ${M_SOURCES})
  target_include_directories(${name} PRIVATE ${root})
  target_link_libraries(${name} PRIVATE ${M_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY FEN_BENCHES ${name})
endfunction()

# fen_fuzzer(NAME SOURCES ... DEPS ... [SEEDS seeds.cpp ... SEED_DEPS ...])
# A libFuzzer target, built with clang by `make fuzz`; its committed seeds are
# the files in fuzz/corpus/NAME beside it. The test build links the same entry point
# into a replay program instead (no libFuzzer there), and a test runs it under
# the sanitizers over those seeds and over the seeds that SEEDS makes with the
# tests' fixture writers (a function `FuzzerSeeds`, testsupport/fuzz_seeds.h).
# `make fuzz-seeds` writes the latter into that folder.
if(FEN_FUZZ)
  add_custom_target(fen_fuzzers)
elseif(FEN_TESTS AND NOT FEN_TSAN)
  add_custom_target(fen_fuzz_replays)
endif()
function(fen_fuzzer name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;SEEDS;SEED_DEPS" ${ARGN})
  fen_include_root(root)
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  if(FEN_FUZZ)
    add_executable(${name} ${M_SOURCES})
    target_include_directories(${name} PRIVATE ${root})
    target_link_libraries(${name} PRIVATE ${M_DEPS} fen_fuzz_support)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_dependencies(fen_fuzzers ${name})
  elseif(FEN_TESTS AND NOT FEN_TSAN)
    set(replay ${name}_replay)
    add_executable(${replay} ${M_SOURCES} ${M_SEEDS})
    target_include_directories(${replay} PRIVATE ${root})
    target_link_libraries(${replay} PRIVATE ${M_DEPS} ${M_SEED_DEPS} fen_fuzz_replay)
    # A replay runs a few hundred inputs through code the libraries hold
    # (built at the build's level): its own entry point and seed writers
    # compile unoptimised, in one batch.
    target_compile_options(${replay} PRIVATE -O0 ${FEN_TEST_CODE_CHECKS})
    _fen_unity(${replay} "")
    _fen_system_pch(${replay})
    add_dependencies(fen_fuzz_replays ${replay})
    add_test(NAME ${name}_seeds COMMAND ${replay} ${corpus})
    set_tests_properties(${name}_seeds PROPERTIES LABELS "unit;fuzz" TIMEOUT 120 ENVIRONMENT "${FEN_TEST_ENV}")
    set_property(GLOBAL APPEND PROPERTY FEN_FUZZ_SEED_LIST "${replay} ${corpus}")
  endif()
endfunction()

if(FEN_TESTS OR FEN_FUZZ)
  find_package(GTest REQUIRED)
endif()
if(FEN_TSAN)
  add_custom_target(fen_thread_tests)
endif()
if(FEN_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)

# Test programs. Their code is mostly the test framework's macros, which the
# sanitizers make costly to optimise: it is compiled unoptimised (the
# libraries under test keep the build's level) and reads the framework's
# header from one precompiled copy, made once for all test programs.
# The test code itself (and a fuzz replay's entry point and seed writers)
# goes without the null and alignment checks of the undefined-behaviour
# sanitizer: they guard every member access of the framework's expanded
# macros, about a quarter of compiling a test file, while a null access still
# stops the test with the address sanitizer's report, and the code under test
# keeps every check.
set(FEN_TEST_CODE_CHECKS "")
if(FEN_SANITIZE)
  set(FEN_TEST_CODE_CHECKS -fno-sanitize=null,alignment)
endif()
set(FEN_TEST_CODE_OPTIONS -O0 -fPIC ${FEN_TEST_CODE_CHECKS})
if(FEN_TESTS)
  file(WRITE ${CMAKE_BINARY_DIR}/fen_test_pch.cpp "")
  add_library(fen_test_pch OBJECT ${CMAKE_BINARY_DIR}/fen_test_pch.cpp)
  target_link_libraries(fen_test_pch PRIVATE GTest::gtest)
  target_compile_options(fen_test_pch PRIVATE ${FEN_TEST_CODE_OPTIONS})
  target_precompile_headers(fen_test_pch PRIVATE <gtest/gtest.h> ${FEN_SYSTEM_HEADERS})
  # The test programs with Qt's test main (fen_qt_test_main) read the widget
  # headers that most of their sources include from a copy of their own.
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  file(WRITE ${CMAKE_BINARY_DIR}/fen_qt_test_pch.cpp "")
  add_library(fen_qt_test_pch OBJECT EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/fen_qt_test_pch.cpp)
  target_link_libraries(fen_qt_test_pch PRIVATE GTest::gtest Qt6::Widgets)
  target_compile_options(fen_qt_test_pch PRIVATE ${FEN_TEST_CODE_OPTIONS})
  target_precompile_headers(fen_qt_test_pch PRIVATE <gtest/gtest.h> ${FEN_SYSTEM_HEADERS} ${FEN_QT_HEADERS})
endif()
