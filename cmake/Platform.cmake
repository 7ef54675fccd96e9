# Which system the programs are built for, and the parts that exist on one system only.
# Every seam (console surface, audio device, clock, launcher, engines, file system, MBROLA
# library, sockets) has one file per system; a folder's CMakeLists picks it with
# TESSARON_PLATFORM, so shared code carries no #ifdef of its own.
if(WIN32)
  set(TESSARON_PLATFORM win32)
else()
  set(TESSARON_PLATFORM posix)
endif()

# Linux-only parts, on by default on Linux and left out of a Windows build.
set(tessaron_on_linux ON)
if(WIN32)
  set(tessaron_on_linux OFF)
endif()
option(TESSARON_TERMINAL "Build the terminal surface of the console" ${tessaron_on_linux})
option(TESSARON_SYSTEM_ENGINES
       "Build the espeak-ng and Speech Dispatcher adapters (Linux's external voices)"
       ${tessaron_on_linux})
option(TESSARON_BRLAPI "Show the screen on a Braille display through BrlAPI (libbrlapi)"
       ${tessaron_on_linux})
option(TESSARON_APERTIUM_SERVICE
       "Build the local translation service with its offline Apertium translator"
       ${tessaron_on_linux})

# Test programs not yet built for Windows (none now: the loopback servers and fake
# translation services are written over the net layer's own socket calls).
set(TESSARON_TESTS_NOT_ON_WINDOWS)

# Folders a Windows build leaves out: the data generators (they record with espeak-ng; a
# Windows build reads the data a Linux build recorded) and the tests of the installed Linux
# programs. The translation service is built everywhere; without TESSARON_APERTIUM_SERVICE
# it only forwards to LibreTranslate or APY (service/CMakeLists.txt picks the files).
set(TESSARON_LINUX_ONLY_FOLDERS)
if(WIN32)
  list(APPEND TESSARON_LINUX_ONLY_FOLDERS tools tests/e2e tests/package)
else()
  list(APPEND TESSARON_LINUX_ONLY_FOLDERS tests/windows)  # the Windows programs' own tests
endif()

# tessaron_compile_apart_system_headers(<folders...>)
# In a unity build, a file that includes the Windows API's headers is compiled on its own:
# their macros (WriteProfileString becomes WriteProfileStringA, min, max, ...) would rename
# the names of the files batched after it.
function(tessaron_compile_apart_system_headers)
  set(windows_headers
      "#include <(windows|winsock2|ws2tcpip|mmsystem|shellapi|objbase|sapi[0-9]*|winhttp)\\.h>|#include \"net/system_win32/")
  foreach(dir ${ARGN})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(sources ${target} SOURCES)
      if(NOT sources)
        continue()
      endif()
      foreach(source ${sources})
        if(NOT source MATCHES "\\.(c|cc|cpp)$")
          continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR}/${dir})
        if(NOT EXISTS ${path})  # made by the build
          continue()
        endif()
        file(STRINGS ${path} includes REGEX "${windows_headers}")
        if(includes)
          set_source_files_properties(${path} DIRECTORY ${dir}
                                      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
