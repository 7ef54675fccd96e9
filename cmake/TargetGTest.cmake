# GoogleTest built for the target from Debian's sources (package googletest), for a
# cross build whose target has no GoogleTest of its own to find. Its targets have the names
# find_package(GTest) gives, so tessaron_tests links them as it does on Linux.
set(TESSARON_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${TESSARON_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are not in ${TESSARON_GTEST_SOURCE} "
                      "(Debian package googletest)")
endif()
# GoogleTest's own warnings are not ours to treat as errors.
get_directory_property(tessaron_options COMPILE_OPTIONS)
# Built lightly optimised: it is compiled in every clean Windows build, and the tests spend
# little of their time in it.
set_directory_properties(PROPERTIES COMPILE_OPTIONS "-O1")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${TESSARON_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${tessaron_options}")
