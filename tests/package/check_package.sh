#!/usr/bin/env bash
# Builds the Debian package from this build tree and checks it: the three commands, the
# data, the manual pages and the desktop entry are in it, its dependencies name the
# Apertium pairs, and the programs unpacked into a directory with blanks in its name find
# their data there (the installed tree can be moved).
#
#   check_package.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_package.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/dist" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(ls "$work"/dist/tessaron_*.deb)
fail() { echo "FAIL: $*" >&2; exit 1; }

# Debian's own checks: no error and no warning (the overrides the package ships give their
# reasons).
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup scripts/packages-check.txt)"
lint_status=0
lint=$(lintian --fail-on error,warning "$deb" 2>&1) || lint_status=$?
lint=$(grep -v 'running with root privileges' <<<"$lint" || true)
[ "$lint_status" -eq 0 ] || fail "lintian found errors or warnings:"$'\n'"$lint"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/tessaron ./usr/bin/tessaron-say ./usr/bin/tessaron-translator \
            ./usr/share/doc/tessaron/copyright ./usr/share/doc/tessaron/changelog.gz \
            ./usr/share/lintian/overrides/tessaron \
            ./usr/share/zenari/KORVAL.INI ./usr/share/zenari/som/difones/BRASIL.IND \
            ./usr/share/zenari/som/difones/BRASIL.DIF ./usr/share/zenari/ondinatts/portug.dfn \
            ./usr/share/man/man1/tessaron.1.gz ./usr/share/man/man1/tessaron-say.1.gz \
            ./usr/share/man/man1/tessaron-translator.1.gz \
            ./usr/share/applications/tessaron.desktop ./usr/share/doc/tessaron/README.md; do
  grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done
grep -q '\.stamp$' <<<"$contents" && fail "a build stamp is in the package"
dpkg-deb -I "$deb" postinst >/dev/null 2>&1 && fail "the package calls ldconfig for its private library"

control=$(dpkg-deb -I "$deb")
depends=$(sed -n 's/^ Depends: //p' <<<"$control")
for pair in apertium apertium-es-pt apertium-eng-spa apertium-fr-es apertium-spa-ita \
            espeak-ng-data libsdl2-2.0-0 libespeak-ng1; do
  grep -qE "(^|, )$pair( |,|$)" <<<"$depends" || fail "Depends does not name $pair: $depends"
done
grep -q '^ Recommends: .*speech-dispatcher' <<<"$control" || fail "speech-dispatcher not recommended"
grep -q '^ Package: tessaron$' <<<"$control" || fail "package name"

# The template keeps its token for the first run to fill in.
dpkg-deb -x "$deb" "$work/tree com espaço"
grep -q '@TESSARON_DATA_ROOT@/som/difones' "$work/tree com espaço/usr/share/zenari/KORVAL.INI" ||
  fail "the installed template lost its data-root token"
gzip -t "$work/tree com espaço/usr/share/man/man1/tessaron.1.gz" || fail "manual page"

# The unpacked program speaks from the data beside it.
home="$work/home"
mkdir -p "$home/korval"
sed "s|@TESSARON_DATA_ROOT@|$work/tree com espaço/usr/share/zenari|g" \
  "$work/tree com espaço/usr/share/zenari/KORVAL.INI" >"$home/korval/KORVAL.INI"
env -u TESSARON_DATA_ROOT XDG_CONFIG_HOME="$home" \
  "$work/tree com espaço/usr/bin/tessaron-say" -w "$work/bom dia.wav" "bom dia" ||
  fail "the unpacked tessaron-say could not speak"
size=$(stat -c %s "$work/bom dia.wav")
[ "$size" -gt 4000 ] || fail "the unpacked tessaron-say wrote only $size bytes"
echo "package ok: $(basename "$deb"), $(stat -c %s "$deb") bytes"
