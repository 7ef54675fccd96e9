#!/bin/sh
# Runs one test of the Windows programs in a Wine prefix of its own, a copy of a pristine
# prefix made once for the build tree: such a test may replace the Wine user's KORVAL.INI
# and restart its prefix's Wine server (so that the prefix's windows open on the test's own
# X server) while the other tests run beside it.
#   own_prefix.sh BASE_PREFIX COMMAND [ARGUMENTS...]
# An argument @PREFIX@ stands for the copy's path. Without a command, it only makes the
# pristine prefix.
set -eu
base=$1
shift
# The first test to come makes the pristine prefix (Wine's first start, about 5 s); the
# others wait for it. Its Wine server has ended, and its registry is on disk, before a copy.
flock "$base.lock" sh -c '
  [ -f "$1/system.reg" ] && exit 0
  WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot -i \
    > /dev/null 2>&1
  WINEPREFIX=$1 wineserver -w' sh "$base"
[ $# -eq 0 ] && exit 0
own=$(mktemp -d /tmp/tessaron-wine.XXXXXX)
cleanup() {
  WINEPREFIX=$own/prefix wineserver -k 2> /dev/null || true
  rm -rf "$own"
}
trap cleanup EXIT
cp -a "$base" "$own/prefix"
first=yes
for argument in "$@"; do
  # Rebuilds the argument list with @PREFIX@ replaced (POSIX sh has no arrays).
  [ "$first" = yes ] && { set --; first=no; }
  [ "$argument" = @PREFIX@ ] && argument=$own/prefix
  set -- "$@" "$argument"
done
status=0
"$@" || status=$?
exit $status
