#!/bin/sh
# No installed program carries test code: the doubles the tests run on (headless console,
# fake clock, capture audio device, scripted engines, recording launcher, fake translation
# service, temporary configuration) must not be linked into anything a user runs.
#
#   check_no_test_doubles.sh PROGRAM...
#
# Each program must still have its symbols (a stripped file would pass without proof).
set -u
doubles='tessaron::(FakeClock|HeadlessConsole|HeadlessSurface|CaptureAudio|CapturedBlock|MakeCaptureAudioDevice|InstallCaptureAudio|TestRuntime|ScriptedEngine|MakeScriptedAdapter|RecordingLauncher|FakeTranslator|ThreadedTranslator|TemporaryConfig|Xvfb|WidgetTest|AppTest|SpeakingTest)\b'
status=0
for program in "$@"; do
  symbols=$(nm -C "$program" 2>/dev/null) || { echo "FAIL: nm cannot read $program" >&2; status=1; continue; }
  if ! printf '%s\n' "$symbols" | grep -q 'tessaron::'; then
    echo "FAIL: $program has no symbols of ours to check" >&2
    status=1
    continue
  fi
  found=$(printf '%s\n' "$symbols" | grep -E "$doubles" | head -5)
  if [ -n "$found" ]; then
    echo "FAIL: $program links test doubles:" >&2
    printf '%s\n' "$found" >&2
    status=1
  else
    echo "ok: $program"
  fi
done
exit $status
