# Compiler flags shared by every target.

# ccache sees every path below the source root relative to the build folder
# (its base directory is the root), and debug information names the root
# ".", so a checkout at another path (a CI clone in a temporary folder)
# reuses the objects of this one.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The test programs' precompiled header is cached too: ccache cannot see
  # which macros or time stamps it uses, and is told to take it as it is.
  # The settings go through the system's env: starting CMake to set them
  # cost about a tenth of a processor second per compile.
  set(fen_launcher env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${fen_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${fen_launcher})
endif()
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)

# Static libraries: the archiver writes the symbol index as it creates the
# archive, so no ranlib reads every member a second time. The archive is made
# by the compiler's own archiver: GCC's wrapper names GCC's plugin only (the
# plain archiver loads every plugin it finds, and loading LLVM's took far
# longer than the archiving itself), and LLVM's archiver loads none.
if(CMAKE_CXX_COMPILER_AR)
  set(CMAKE_AR ${CMAKE_CXX_COMPILER_AR})
endif()
set(CMAKE_C_ARCHIVE_FINISH "")
set(CMAKE_CXX_ARCHIVE_FINISH "")

# The game's arithmetic relies on signed values wrapping, and the world's few
# floating-point steps must round alike in every build (no fused multiply-add).
add_compile_options(-fwrapv -ffp-contract=off -Wall -Wextra)

# The sanitizer builds link well over a hundred test programs; lld links
# them in about half the time of the default linker. Each link runs on one
# thread: the build already runs a link per core, and lld's own threads cost
# about a fifth more processor time than they save there.
find_program(FEN_LLD ld.lld)
if(FEN_LLD AND (FEN_SANITIZE OR FEN_TSAN))
  add_link_options(-fuse-ld=lld -Wl,--threads=1)
endif()

# A program records only the shared libraries its linked code calls: a test
# program that links a module for a few functions does not load (and relocate,
# at every start) the media or window libraries the module's other code calls.
add_link_options(-Wl,--as-needed)

# The sanitizer builds keep line tables only (-g1): their reports and a
# debugger's backtrace name every file and line, and the builds compile and
# link about a fifth faster than with full debug information.
if(FEN_SANITIZE OR FEN_TSAN OR FEN_FUZZ)
  set(CMAKE_C_FLAGS_DEBUG "")
  set(CMAKE_CXX_FLAGS_DEBUG "")
endif()
if(FEN_SANITIZE)
  add_compile_options(-O1 -g1 -fno-omit-frame-pointer
    -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
  # The undefined-behaviour runtime is linked into each program, its
  # symbols kept local: as a shared library its some 6 MB of zeroed tables
  # are a loaded module's globals, which the leak check at every exit reads
  # through page by page; linked in, only the parts the program calls come
  # along. Its reports are the same. (Clang links its runtimes so anyway.)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-static-libubsan -Wl,--exclude-libs,libubsan.a)
  endif()
endif()
if(FEN_TSAN)
  add_compile_options(-O1 -g1 -fno-omit-frame-pointer -fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()
if(FEN_FUZZ)
  # A fuzzer stops on undefined behaviour, as the test build does, so that
  # such inputs are kept as crashes.
  add_compile_options(-O1 -g1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  # Every program links the sanitizers' runtimes (the build's own tools
  # too); the fuzzers add libFuzzer's.
  add_link_options(-fsanitize=address,undefined)
endif()

# Sanitizer runtime settings for every test run through ctest.
set(FEN_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "SDL_AUDIODRIVER=dummy"
  "FEN_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  "FEN_ARTIFACT_DIR=${CMAKE_BINARY_DIR}/../test-artifacts"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0"
  "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
