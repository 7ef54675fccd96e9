# The Windows program's portable tree (cmake --install, and the zip and installer
# scripts/package windows makes from it):
#   tessaron.exe, tessaron-say.exe, mbrola.dll   the programs and the voice library, side by side
#   tessaron-translator.exe                      the translation service, forwarding to a
#                                                LibreTranslate or APY server
#   zenari/                                      voice data, recordings, front-end data, the
#                                                KORVAL.INI template
#   README.md
# The programs find zenari/ beside themselves (base/paths.h), so the tree works wherever it
# is unpacked.
foreach(program tessaron tessaron-say tessaron-translator)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
  endif()
endforeach()
if(TARGET mbrola)
  install(TARGETS mbrola RUNTIME DESTINATION . LIBRARY DESTINATION .)
endif()
install(DIRECTORY ${TESSARON_DATA_ROOT}/ DESTINATION zenari
        PATTERN "KORVAL.INI" EXCLUDE
        PATTERN "*.stamp" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/data/KORVAL.INI DESTINATION zenari)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
