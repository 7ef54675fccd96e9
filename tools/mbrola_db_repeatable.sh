#!/bin/sh
# Records the br4 diphone database twice from the same list and fails unless both runs wrote
# the same bytes.
#   mbrola_db_repeatable.sh GENERATOR WORK_DIR DIPHONE_LIST
set -e
generator=$1 work=$2 dfn=$3
rm -rf "$work"
mkdir -p "$work"
"$generator" --dfn "$dfn" --out "$work/a" >/dev/null
"$generator" --dfn "$dfn" --out "$work/b" >/dev/null
cmp "$work/a" "$work/b"
rm -rf "$work"
echo "br4 database repeatable"
