# Shared build rules: warnings, sanitizers, and helpers that every subsystem folder uses
# to declare its tests, benchmarks and fuzz targets the same way.

# -Wshadow: a name that hides another is a misreading waiting to happen. -Wmissing-declarations
# (gcc): a function other files can call is declared in a header, or it belongs in an
# anonymous namespace.
add_compile_options(-Wall -Wextra -Wshadow -Wmissing-declarations)
if(WIN32)
  # The Win32 headers: Windows 7 and later, wide-character functions named explicitly (the
  # W forms) rather than by UNICODE, and no min/max macros over std::min and std::max.
  add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)
endif()
if(TESSARON_WERROR)
  add_compile_options(-Werror)
endif()
if(TESSARON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# libFuzzer comes with clang only.
set(TESSARON_HAVE_LIBFUZZER OFF)
if(TESSARON_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
  check_cxx_source_compiles(
    "#include <cstdint>
     #include <cstddef>
     extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }"
    TESSARON_LIBFUZZER_WORKS)
  unset(CMAKE_REQUIRED_FLAGS)
  if(TESSARON_LIBFUZZER_WORKS)
    set(TESSARON_HAVE_LIBFUZZER ON)
  endif()
endif()
if(TESSARON_FUZZ_COVERAGE AND TESSARON_HAVE_LIBFUZZER)
  # Coverage instrumentation for all the code a fuzz target exercises, not only its
  # harness: without it libFuzzer sees a few dozen edges and mutates blindly. It slows every
  # test several times over, so only the tree for long fuzz runs has it; the libFuzzer
  # runtime itself is linked into the fuzz targets alone.
  add_compile_options(-fsanitize=fuzzer-no-link
    -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/fuzz_coverage_ignorelist.txt)
endif()

# How a fuzz target runs in the test suite: every input of its seed corpus once, then this
# many mutations of them with a fixed seed (so a run is repeatable) and the target's
# dictionary, within this many seconds. Long runs are scripts/fuzz's.
set(TESSARON_FUZZ_REPLAY_RUNS 500 CACHE STRING "Mutated inputs each fuzz target runs in the suite")
set(TESSARON_FUZZ_REPLAY_SECONDS 30 CACHE STRING "Longest time each fuzz target runs in the suite")

if(TESSARON_BUILD_BENCHMARKS)
  add_custom_target(bench)
endif()

# tessaron_unity_apart(<files...>)
# A unity build (CMAKE_UNITY_BUILD, as the sanitizer tree is built) compiles the files of a
# target a few at a time as one, so two helpers of the same name in two files' anonymous
# namespaces collide. The files named here, in the calling folder, are compiled on their own.
function(tessaron_unity_apart)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# GoogleTest's header precompiled once for every test binary: compiling it took longer than
# most test files, and each binary used to make its own. Built with the flags the test files
# get (-O0 and the tree's own); a binary's own definitions come on top, which the compilers
# accept as they leave the header alone.
function(tessaron_gtest_header)
  if(NOT TARGET tessaron_gtest_header)
    add_library(tessaron_gtest_header OBJECT ${PROJECT_SOURCE_DIR}/cmake/gtest_header.cpp)
    target_link_libraries(tessaron_gtest_header PRIVATE GTest::gtest)
    target_compile_options(tessaron_gtest_header PRIVATE -O0)
    # SDL's compile flags define _REENTRANT, which the C library's headers look at (and,
    # beside _GNU_SOURCE, ignore): gcc refuses a precompiled header made without a macro
    # the header reads, so every test binary and the header are compiled with it.
    target_compile_definitions(tessaron_gtest_header PRIVATE _REENTRANT)
    target_precompile_headers(tessaron_gtest_header PRIVATE <gtest/gtest.h>)
  endif()
endfunction()

# tessaron_tests(<name> SOURCES <files...> LIBS <libs...>
#                [TIER unit|slow] [SHARDS <n>] [COST <n>] [ENVIRONMENT <var=value...>]
#                [DEFINES <definitions...>] [DEPENDS <targets...>]
#                [LOCK <resource> [LOCKED <gtest filter>]])
# One GoogleTest binary. CTest runs it whole, or split into SHARDS parts that run side by
# side: each process runs many cases, so state one case leaves behind reaches the next and
# fails the run, and process start-up and the sanitizers' exit scan are paid once a part.
# TIER labels the tests: "unit" for cases that run in milliseconds, "slow" for those that
# start real programs (the services, the program itself, Speech Dispatcher).
# LOCK names something the tests share with others (the translation service's default
# port): CTest never runs two tests holding the same lock at once. With LOCKED, only the
# cases that filter names hold it, in a part of their own, and the others run freely.
# COST marks parts that take seconds: CTest starts them first, so they do not end a
# parallel run alone. With TESSARON_TESTS_PER_CASE each case is its own test instead.
function(tessaron_tests name)
  cmake_parse_arguments(T "" "TIER;SHARDS;COST;LOCK;LOCKED"
                        "SOURCES;LIBS;ENVIRONMENT;DEFINES;DEPENDS" ${ARGN})
  if(NOT TESSARON_BUILD_TESTS OR (WIN32 AND name IN_LIST TESSARON_TESTS_NOT_ON_WINDOWS))
    return()
  endif()
  if(NOT T_TIER)
    set(T_TIER unit)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  add_executable(${name} ${T_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TESSARON_TEST_TARGETS ${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(T_DEFINES)
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
  endif()
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  # The code under test is built as the program is; the tests' own files are not optimised,
  # which halves their compile time (GoogleTest's macros make long functions), and all of
  # them read GoogleTest's header from one precompiled copy.
  target_compile_options(${name} PRIVATE -O0)
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  tessaron_gtest_header()
  target_precompile_headers(${name} REUSE_FROM tessaron_gtest_header)
  if(WIN32)
    target_compile_options(${name} PRIVATE
      -include ${PROJECT_SOURCE_DIR}/base/posix_for_tests_win32.h)
  endif()

  set(props LABELS ${T_TIER})
  if(WIN32)
    # Under Wine every test program takes seconds to start: all are slow, and the label
    # "windows" lets scripts/test-windows run them apart from the Linux suite.
    set(props LABELS "slow\\;windows")
  endif()
  if(T_COST)
    list(APPEND props COST ${T_COST})
  endif()
  if(TESSARON_TESTS_PER_CASE)
    set(lock)
    if(T_LOCK)
      set(lock RESOURCE_LOCK ${T_LOCK})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
                         PROPERTIES ${props} ${lock} ENVIRONMENT "${T_ENVIRONMENT}")
    return()
  endif()

  set(free_filter "")
  if(T_LOCK AND T_LOCKED)
    add_test(NAME ${name}.locked COMMAND ${name} --gtest_filter=${T_LOCKED})
    set_tests_properties(${name}.locked PROPERTIES ${props} RESOURCE_LOCK ${T_LOCK}
                         ENVIRONMENT "${T_ENVIRONMENT}")
    set(free_filter --gtest_filter=-${T_LOCKED})
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    if(T_SHARDS EQUAL 1)
      set(test ${name})
    else()
      set(test ${name}.${shard})
    endif()
    add_test(NAME ${test} COMMAND ${name} ${free_filter})
    set(env ${T_ENVIRONMENT} GTEST_TOTAL_SHARDS=${T_SHARDS} GTEST_SHARD_INDEX=${shard})
    set_tests_properties(${test} PROPERTIES ${props} ENVIRONMENT "${env}")
    if(T_LOCK AND NOT T_LOCKED)
      set_tests_properties(${test} PROPERTIES RESOURCE_LOCK ${T_LOCK})
    endif()
  endforeach()
endfunction()

# tessaron_bench(<name> SOURCES <files...> LIBS <libs...> [DEFINES <...>] [DEPENDS <...>])
# A Google Benchmark binary, built by the `bench` target and run by bench/run.
function(tessaron_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;DEFINES;DEPENDS" ${ARGN})
  if(NOT TESSARON_BUILD_BENCHMARKS)
    return()
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${B_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TESSARON_TEST_TARGETS ${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  if(B_DEFINES)
    target_compile_definitions(${name} PRIVATE ${B_DEFINES})
  endif()
  if(B_DEPENDS)
    add_dependencies(${name} ${B_DEPENDS})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(bench ${name})
endfunction()

# tessaron_fuzzer(<name> SOURCE <file> LIBS <libs...> CORPUS <seed dir> [DICT <file>]
#                 [DEFINES <...>] [DEPENDS <...>])
# A libFuzzer target. The test suite replays its seed corpus and a fixed number of
# mutations (label "fuzz"), with its dictionary of the input's keywords when it has one;
# scripts/fuzz runs it for longer, in the tree built for that.
function(tessaron_fuzzer name)
  cmake_parse_arguments(F "" "SOURCE;CORPUS;DICT" "LIBS;DEFINES;DEPENDS" ${ARGN})
  if(NOT TESSARON_HAVE_LIBFUZZER)
    return()
  endif()
  add_executable(${name} ${F_SOURCE})
  set_property(GLOBAL APPEND PROPERTY TESSARON_TEST_TARGETS ${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS} -fsanitize=fuzzer)
  if(F_DEFINES)
    target_compile_definitions(${name} PRIVATE ${F_DEFINES})
  endif()
  if(F_DEPENDS)
    add_dependencies(${name} ${F_DEPENDS})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set(dict "")
  if(F_DICT)
    set(dict "-dict=${F_DICT}")
  endif()
  # scripts/fuzz reads where the target's seeds and dictionary are from here.
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.inputs "CORPUS='${F_CORPUS}'\nDICT='${F_DICT}'\n")
  set(work ${CMAKE_BINARY_DIR}/fuzz/${name}.replay)
  add_test(NAME fuzz.${name}
           COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && exec \"$0\" -seed=1 -runs=${TESSARON_FUZZ_REPLAY_RUNS} -max_total_time=${TESSARON_FUZZ_REPLAY_SECONDS} -max_len=4096 \"$@\""
                   $<TARGET_FILE:${name}> ${work} ${F_CORPUS} ${dict})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()
