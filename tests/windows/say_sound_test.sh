#!/bin/sh
# tessaron-say.exe under Wine speaks with the native voice through waveOut, and what it plays
# is the sound the Linux tessaron-say writes for the same words. Wine's sound goes to ALSA's
# default device, which the test's own HOME makes a file device over ALSA's null output: it
# writes one WAV file per opening of the output (capture.wav, capture.wav.0001, ...), never
# touching the user's own sound. Both programs read a configuration the test writes from the
# data root's template (the Wine user's KORVAL.INI is given back afterwards).
#   say_sound_test.sh TESSARON_SAY_EXE LINUX_TESSARON_SAY WINEPREFIX DATA_ROOT
set -eu
exe=$1 linux_say=$2 prefix=$3 data_root=$4
here=$(cd "$(dirname "$0")" && pwd)
words="bom dia a todos, o gato come peixe"
work=$(mktemp -d /tmp/tessaron-windows-say.XXXXXX)
korval="$prefix/drive_c/users/$(id -un)/AppData/Roaming/korval"
replaced=
cleanup() {
  if [ -f "$work/KORVAL.INI.saved" ]; then mv "$work/KORVAL.INI.saved" "$korval/KORVAL.INI"
  elif [ -n "$replaced" ]; then rm -f "$korval/KORVAL.INI"; fi
  rm -rf "$work"
}
trap cleanup EXIT
[ -x "$linux_say" ] || { echo "no Linux tessaron-say at $linux_say (build it in build/)"; exit 1; }

sed "s|@TESSARON_DATA_ROOT@|$data_root|g" "$data_root/KORVAL.INI" > "$work/KORVAL.INI"
mkdir -p "$korval" "$work/xdg/korval"
[ -f "$korval/KORVAL.INI" ] && cp "$korval/KORVAL.INI" "$work/KORVAL.INI.saved"
replaced=yes
cp "$work/KORVAL.INI" "$korval/KORVAL.INI"
cp "$work/KORVAL.INI" "$work/xdg/korval/KORVAL.INI"

XDG_CONFIG_HOME="$work/xdg" "$linux_say" -w "$work/linux.wav" "$words"

cat > "$work/.asoundrc" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/capture.wav"
  format "wav"
  truncate false
}
ALSA
cd "$work"
status=0
HOME=$work WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  wine "$exe" "$words" > run.log 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "tessaron-say.exe ended with $status"; tail -20 run.log; exit 1; }
ls capture.wav* > /dev/null 2>&1 || { echo "nothing reached ALSA's default device"; exit 1; }
python3 "$here/compare_sound.py" linux.wav $(ls capture.wav*)
