; The Windows installer of Tessaron (makensis, Debian package nsis). scripts/package windows
; passes the portable tree (/DTREE=...), the version (/DVERSION=...) and the output file
; (/DOUTFILE=...).
; A 64-bit installer: it runs where only 64-bit Windows programs do (and under a 64-bit Wine).
Target amd64-unicode
Name "Tessaron ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tessaron"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tessaron"
  SetOutPath "$INSTDIR"
  File /r "${TREE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Tessaron"
  CreateShortcut "$SMPROGRAMS\Tessaron\Tessaron.lnk" "$INSTDIR\tessaron.exe"
  CreateShortcut "$SMPROGRAMS\Tessaron\Desinstalar Tessaron.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaron" \
      "DisplayName" "Tessaron"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaron" \
      "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaron" \
      "DisplayVersion" "${VERSION}"
SectionEnd

; The user's KORVAL.INI in %APPDATA%\korval is the family's, shared with its other
; programs: it stays.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tessaron\Tessaron.lnk"
  Delete "$SMPROGRAMS\Tessaron\Desinstalar Tessaron.lnk"
  RMDir "$SMPROGRAMS\Tessaron"
  RMDir /r "$INSTDIR\zenari"
  Delete "$INSTDIR\tessaron.exe"
  Delete "$INSTDIR\tessaron-say.exe"
  Delete "$INSTDIR\tessaron-translator.exe"
  Delete "$INSTDIR\mbrola.dll"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaron"
SectionEnd
