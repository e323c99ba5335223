#!/usr/bin/env bash
# Makes the phone's recordings twice and fails unless both are the same, byte for byte: a
# scripted run's capture must not depend on which build made the recordings.
# Usage: recordings_repeat.sh MAKE_RECORDINGS WAV_TO_MP3
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0
"$1" "$work/first" "$2" >/dev/null
"$1" "$work/second" "$2" >/dev/null
diff -r "$work/first" "$work/second"
