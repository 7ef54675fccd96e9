#!/bin/sh
# The Windows installer, as a user runs it: made with makensis from the portable tree that
# cmake --install writes (the installer script scripts/package windows uses), run silently
# under Wine into C:\Tessaron. The installed tessaron-say.exe, started by a user with no
# configuration yet, sets up %APPDATA%\korval\KORVAL.INI from the installed template and speaks
# from the data installed beside it; the Start-menu entries and the uninstall entry are there;
# the uninstaller takes the program away and leaves the user's configuration.
#   installer_test.sh BUILD_DIR NSIS_SCRIPT VERSION WINEPREFIX
set -eu
build=$1 script=$2 version=$3 prefix=$4
work=$(mktemp -d /tmp/tessaron-windows-installer.XXXXXX)
korval="$prefix/drive_c/users/$(id -un)/AppData/Roaming/korval"
installed="$prefix/drive_c/Tessaron"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tessaron"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  rm -f "$korval/KORVAL.INI"
  [ -f "$work/KORVAL.INI.saved" ] && cp "$work/KORVAL.INI.saved" "$korval/KORVAL.INI"
  rm -rf "$installed" "$menu" "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }

cmake --install "$build" --prefix "$work/tree" > /dev/null
# Compressed quickly: what is tested is the installer's script, not its compression.
makensis -V2 -X"SetCompressor /FINAL zlib" -DTREE="$work/tree" -DVERSION="$version" \
         -DOUTFILE="$work/tessaron-setup.exe" "$script"

[ -f "$korval/KORVAL.INI" ] && cp "$korval/KORVAL.INI" "$work/KORVAL.INI.saved"
rm -f "$korval/KORVAL.INI"
rm -rf "$installed"
wine "$work/tessaron-setup.exe" /S '/D=C:\Tessaron' || fail "the installer ended with $?"
for f in tessaron.exe tessaron-say.exe tessaron-translator.exe mbrola.dll uninstall.exe \
         zenari/KORVAL.INI; do
  [ -f "$installed/$f" ] || fail "not installed: $f"
done
for f in Tessaron.lnk "Desinstalar Tessaron.lnk"; do
  [ -f "$menu/$f" ] || fail "no Start-menu entry $f"
done
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaron' \
     /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' || fail "no uninstall entry"

# The installed program on its own: no configuration of the user's, nothing from the build.
(cd "$work" && wine 'C:\Tessaron\tessaron-say.exe' -w said.wav "bom dia") > "$work/say.log" 2>&1 \
  || { cat "$work/say.log"; fail "the installed tessaron-say.exe failed"; }
[ -f "$korval/KORVAL.INI" ] || fail "the first run left no %APPDATA%\\korval\\KORVAL.INI"
grep -q -i -F 'C:/Tessaron/zenari/' "$korval/KORVAL.INI" || fail "KORVAL.INI does not name the installed data"
size=$(stat -c %s "$work/said.wav")
[ "$size" -gt 4000 ] || fail "the installed voice said nothing ($size bytes)"

# The uninstaller copies itself away and returns at once; it has finished when the program
# is gone (bounded: 30 s).
wine 'C:\Tessaron\uninstall.exe' /S || fail "the uninstaller ended with $?"
for _ in $(seq 300); do [ -e "$installed/tessaron.exe" ] || break; sleep 0.1; done
wineserver -w
for f in tessaron.exe tessaron-say.exe tessaron-translator.exe mbrola.dll zenari; do
  [ ! -e "$installed/$f" ] || fail "left after uninstalling: $f"
done
[ ! -e "$menu" ] || fail "the Start-menu folder is left after uninstalling"
[ -f "$korval/KORVAL.INI" ] || fail "the uninstaller took the user's KORVAL.INI"
echo "installed, spoke $size bytes, uninstalled"
