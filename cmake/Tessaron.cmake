# Shared build rules: warnings, sanitizers, and helpers that every subsystem folder uses
# to declare its tests, benchmarks and fuzz targets the same way.

add_compile_options(-Wall -Wextra)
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
    # Coverage instrumentation for all the code a fuzz target exercises, not only its
    # harness: without it libFuzzer sees a few dozen edges and mutates blindly. The
    # libFuzzer runtime itself is linked into the fuzz targets alone.
    add_compile_options(-fsanitize=fuzzer-no-link
      -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/fuzz_coverage_ignorelist.txt)
  endif()
endif()

# Runs a fuzz target this many times on its seed corpus as part of the test suite, or for
# this many seconds when that comes first: instrumented code runs slower, and the suite's time
# must not grow with it.
set(TESSARON_FUZZ_SMOKE_RUNS 20000 CACHE STRING "Inputs each fuzz target runs in the test suite")
set(TESSARON_FUZZ_SMOKE_SECONDS 20 CACHE STRING "Longest time each fuzz target runs in the test suite")

add_custom_target(bench)

# tessaron_tests(<name> SOURCES <files...> LIBS <libs...> [LOCK <resource>] [COST <n>])
# One GoogleTest binary per folder, each case registered with CTest. COST marks cases that
# take seconds: CTest starts them first, so they do not end a parallel run alone.
function(tessaron_tests name)
  cmake_parse_arguments(T "" "LOCK;COST" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The code under test is built as the program is; the tests' own files are not optimised,
  # which halves their compile time (GoogleTest's macros make long functions), and read
  # GoogleTest's header once per binary.
  target_compile_options(${name} PRIVATE -O0)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  # LOCK names something the tests share with others (the translation service's default
  # port): CTest never runs two tests holding the same lock at once.
  set(extra)
  if(T_LOCK)
    list(APPEND extra RESOURCE_LOCK ${T_LOCK})
  endif()
  if(T_COST)
    list(APPEND extra COST ${T_COST})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS unit ${extra})
endfunction()

# tessaron_bench(<name> SOURCES <files...> LIBS <libs...>)
# A Google Benchmark binary, built by the `bench` target and run by bench/run.
function(tessaron_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(bench ${name})
endfunction()

# tessaron_fuzzer(<name> SOURCE <file> LIBS <libs...> CORPUS <seed dir> [DICT <file>])
# A libFuzzer target; the test suite runs it briefly on its seed corpus (label "fuzz"), with
# its dictionary of the input's keywords when it has one.
# Run it longer by hand:  build-asan/fuzz/<name> -runs=1000000 -dict=<file> <work dir> <seed dir>
function(tessaron_fuzzer name)
  cmake_parse_arguments(F "" "SOURCE;CORPUS;DICT" "LIBS" ${ARGN})
  if(NOT TESSARON_HAVE_LIBFUZZER)
    return()
  endif()
  add_executable(${name} ${F_SOURCE})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS} -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set(work ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus)
  set(dict "")
  if(F_DICT)
    set(dict "-dict='${F_DICT}'")
  endif()
  add_test(NAME fuzz.${name}
           COMMAND ${CMAKE_COMMAND} -E env
                   sh -c "mkdir -p '${work}' && exec \"$0\" -runs=${TESSARON_FUZZ_SMOKE_RUNS} -max_total_time=${TESSARON_FUZZ_SMOKE_SECONDS} -max_len=4096 ${dict} '${work}' '${F_CORPUS}'"
                   $<TARGET_FILE:${name}>)
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300 COST 20)
endfunction()
