#!/bin/sh
# tessaron.exe under Wine translates a file end to end: the batch job against the Linux
# translation service on 127.0.0.1 (started here on a free port), in a window on a private
# X server. The configuration the program reads is the Wine user's %APPDATA%\korval\KORVAL.INI
# (Wine sets APPDATA itself), so the test puts its own there and gives the old one back.
#   batch_translation_test.sh TESSARON_EXE TRANSLATOR WINEPREFIX DATA_ROOT
set -eu
exe=$1 translator=$2 prefix=$3 data_root=$4
work=$(mktemp -d /tmp/tessaron-windows-batch.XXXXXX)
korval="$prefix/drive_c/users/$(id -un)/AppData/Roaming/korval"
service=
replaced=
cleanup() {
  [ -n "$service" ] && kill "$service" 2>/dev/null
  if [ -f "$work/KORVAL.INI.saved" ]; then mv "$work/KORVAL.INI.saved" "$korval/KORVAL.INI"
  elif [ -n "$replaced" ]; then rm -f "$korval/KORVAL.INI"; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$translator" --listen 127.0.0.1:0 > "$work/service.log" 2>&1 &
service=$!
for _ in $(seq 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/service.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the service did not start"; cat "$work/service.log"; exit 1; }

mkdir -p "$korval"
[ -f "$korval/KORVAL.INI" ] && cp "$korval/KORVAL.INI" "$work/KORVAL.INI.saved"
sed "s|@TESSARON_DATA_ROOT@|$data_root|g" "$data_root/KORVAL.INI" > "$work/KORVAL.INI"
printf '\r\n[TESSARON]\r\nSERVIDOR=127.0.0.1:%s\r\n' "$port" >> "$work/KORVAL.INI"
replaced=yes
cp "$work/KORVAL.INI" "$korval/KORVAL.INI"

printf 'bom dia\r\no gato come peixe\r\n' > "$work/in.txt"
cd "$work"
# Every program of a Wine prefix shows its windows through the prefix's one desktop
# process, which opens on the X server of the program that started it: the prefix's server
# is ended first, so this test's X server is the one (the test has a prefix of its own).
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
WINEPREFIX=$prefix wineserver -w
status=0
WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  xvfb-run -a -s "-screen 0 1280x900x24" wine "$exe" pt en in.txt out.txt > run.log 2>&1 \
  || status=$?
[ "$status" -eq 0 ] || { echo "tessaron.exe ended with $status"; tail -20 run.log; exit 1; }
printf 'Good day\r\nThe cat eats fish\r\n' > expected.txt
if ! cmp -s out.txt expected.txt; then
  echo "out.txt is not the translation:"; od -c out.txt | head -20; tail -20 run.log; exit 1
fi
echo "translated: $(tr -d '\r' < out.txt | tr '\n' '|')"
