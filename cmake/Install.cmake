# Installation in the usual layout (cmake --install, and the Debian package made from it):
#   bin/                 tessaron, tessaron-translator, tessaron-say
#   lib/tessaron/        the program's private shared libraries
#   share/zenari/        voice data, recordings, front-end data, the KORVAL.INI template
#   share/man/man1/      a manual page for each command
#   share/doc/tessaron/  README
#   share/applications/  the desktop entry
# The programs find share/zenari from their own directory (base/paths.h), so the installed
# tree can be moved; the template keeps its data-root token, which the first run fills in.
include(GNUInstallDirs)

install(TARGETS tessaron tessaron-translator tessaron-say RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(library mbrola)
  if(TARGET ${library})
    install(TARGETS ${library} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tessaron)
  endif()
endforeach()

install(DIRECTORY ${TESSARON_DATA_ROOT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zenari
        PATTERN "KORVAL.INI" EXCLUDE
        PATTERN "*.stamp" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/data/KORVAL.INI DESTINATION ${CMAKE_INSTALL_DATADIR}/zenari)

# Manual pages, compressed as Debian installs them; -n keeps the bytes the same from one
# build to the next.
set(man_pages tessaron tessaron-say tessaron-translator)
set(compressed_pages)
foreach(page ${man_pages})
  set(source ${PROJECT_SOURCE_DIR}/doc/man/${page}.1)
  set(target ${CMAKE_BINARY_DIR}/doc/man/${page}.1.gz)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc/man
    COMMAND gzip -9nc ${source} > ${target}
    DEPENDS ${source} VERBATIM)
  list(APPEND compressed_pages ${target})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The Debian changelog (compressed, as for the manual pages), the copyright file, and the
# lintian overrides, each with its reason.
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/data/debian/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${changelog}
              ${PROJECT_SOURCE_DIR}/data/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tessaron)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tessaron)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/tessaron.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The Debian package (scripts/package). Shared-library dependencies come from
# dpkg-shlibdeps; the programs the service and the voices run are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaron)
set(CPACK_PACKAGE_VERSION 2.0.0)
set(TESSARON_MAINTAINER "Tessaron developers <tessaron@tessaron.invalid>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${TESSARON_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "talking translator for blind and partially sighted Portuguese speakers")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessaron shows an 80x25 text screen in its own window or in a terminal,\nspeaks everything it shows, is driven by the keyboard alone, and translates\nphrases and files between English, Portuguese, Spanish, French, Italian and\nGerman with a local Apertium service.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "apertium, apertium-eng-spa, apertium-es-pt, apertium-fr-es, apertium-spa-ita, cg3, espeak-ng-data, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher")
# libbrlapi comes from dpkg-shlibdeps; BRLTTY, which drives the Braille display, is the
# user's choice.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "brltty")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_private_libraries.cmake)
include(CPack)
