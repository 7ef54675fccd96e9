#!/bin/sh
# Runs the voice data generator twice on the same inputs and fails unless both runs wrote
# the same bytes.
#   voice_data_repeatable.sh GENERATOR WORK_DIR RULES EXCEPTIONS [WORD_LIST]
set -e
generator=$1 work=$2 rules=$3 exceptions=$4 words=$5
rm -rf "$work"
for run in a b; do
  set -- --rules "$rules" --exceptions "$exceptions" --out "$work/$run" --base T
  if [ -n "$words" ]; then set -- "$@" --words "$words" --word-limit 2000; fi
  "$generator" "$@" >/dev/null
done
diff -r "$work/a" "$work/b"
rm -rf "$work"
echo "voice data repeatable"
