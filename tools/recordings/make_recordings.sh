#!/usr/bin/env bash
# Makes the phone's recordings under OUT, laid out as the phone's folders:
#   "Program Files/鸣钟精灵/Sound"    the spoken words, in Mandarin (espeak-ng)
#   "Program Files/鸣钟精灵/ReSound"  the event sounds: chimes, a ring, a tick (sox)
#   "Windows"                         a few system sounds (sox)
# Usage: make_recordings.sh OUT WAV_TO_MP3
# The words are trimmed of silence at both ends, so that a series of them flows on without
# gaps, and brought to one loudness.
set -euo pipefail

out=$1
wav_to_mp3=$2
# sox dithers with random noise; its repeatable mode makes every build's recordings, and so
# every capture of a scripted run, the same.
export SOX_OPTS="-R"
rate=22050
program="$out/Program Files/鸣钟精灵"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$program/Sound" "$program/ReSound" "$out/Windows"

# espeak-ng 1.51 reads Chinese characters through an English fallback ("一" as "yi one"), so
# the words are given in pinyin to its pinyin voice. What each file says:
words=(
  "Orlivan|xian4 zai4 shi2 jian1|现在时间"
  "0|ling2|零" "1|yi1|一" "2|er4|二" "3|san1|三" "4|si4|四"
  "5|wu3|五" "6|liu4|六" "7|qi1|七" "8|ba1|八" "9|jiu3|九"
  "10|shi2|十" "20|er4 shi2|二十" "30|san1 shi2|三十" "40|si4 shi2|四十" "50|wu3 shi2|五十"
  "Order|dian3|点" "Cent|fen1|分"
)
for entry in "${words[@]}"; do
  IFS='|' read -r name pinyin _ <<<"$entry"
  espeak-ng -v cmn-latn-pinyin -s 150 -w "$work/$name.raw.wav" "$pinyin"
  # Trim the silence (below 0.2 % of full scale) at both ends, soften the cut edges and
  # bring every word to the same peak.
  sox "$work/$name.raw.wav" -r $rate -c 1 -b 16 "$work/$name.trim.wav" \
    silence 1 0.002 0.2% reverse silence 1 0.002 0.2% reverse
  sox "$work/$name.trim.wav" "$program/Sound/$name.wav" fade t 0.003 -0 0.006 norm -2
done

mul() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a * b }'; }

# One struck partial of a bell: a sine with a fast attack and an exponential decay (the first
# third of a logarithmic fade), its very end faded out so that it stops without a click.
partial() {  # file frequency seconds gain
  local long
  long=$(mul "$3" 3)
  sox -n -r $rate -c 1 -b 16 "$1" synth "$long" sine "$2" fade l 0.004 "$long" "$long" \
    trim 0 "$3" fade t 0 "$3" 0.05 vol "$4"
}
# A bell note: the strike tone, its octave and the bright inharmonic partials of a bell,
# the higher ones dying away sooner.
bell() {  # file frequency seconds
  local f=$2 d=$3
  partial "$work/b1.wav" "$f" "$d" 1.0
  partial "$work/b2.wav" "$(mul "$f" 2)" "$(mul "$d" 0.6)" 0.5
  partial "$work/b3.wav" "$(mul "$f" 2.76)" "$(mul "$d" 0.35)" 0.3
  partial "$work/b4.wav" "$(mul "$f" 5.4)" "$(mul "$d" 0.15)" 0.15
  sox -m "$work/b1.wav" "$work/b2.wav" "$work/b3.wav" "$work/b4.wav" "$1"
}
# Notes placed on a time line and mixed: melody FILE "start:frequency:seconds" ...
melody() {
  local file=$1 i=0 parts=()
  shift
  for note in "$@"; do
    IFS=':' read -r start freq secs <<<"$note"
    bell "$work/note$i.wav" "$freq" "$secs"
    sox "$work/note$i.wav" "$work/placed$i.wav" pad "$start"
    parts+=("$work/placed$i.wav")
    i=$((i + 1))
  done
  if ((${#parts[@]} == 1)); then
    sox "${parts[0]}" "$file" norm -3
  else
    sox -m "${parts[@]}" "$work/mixed.wav"
    sox "$work/mixed.wav" "$file" norm -3
  fi
}

# The hourly chime: a falling "ding-dong", E5 then C5.
melody "$program/ReSound/Report.wav" "0:659.25:1.4" "0.55:523.25:1.6"
# The half-hour chime: one soft G5.
melody "$program/ReSound/Remind.wav" "0:783.99:1.2"
# Before the spoken time on demand: a quick rising C6-E6.
melody "$program/ReSound/Orlivan.wav" "0:1046.5:0.45" "0.12:1318.5:0.5"
# The countdown's tick: a short, dry knock.
sox -n -r $rate -c 1 -b 16 "$work/tick.wav" synth 0.04 sine 1800 fade q 0.001 0.04 0.035
sox -n -r $rate -c 1 -b 16 "$work/knock.wav" synth 0.04 sine 900 fade q 0.001 0.04 0.038
sox -m "$work/tick.wav" "$work/knock.wav" "$program/ReSound/Count.wav" norm -4
# The alarm: a phone's ring, two bursts of a warbling double tone.
ring() {  # file seconds
  sox -n -r $rate -c 1 -b 16 "$work/r1.wav" synth "$2" sine 1000 synth "$2" sine amod 20
  sox -n -r $rate -c 1 -b 16 "$work/r2.wav" synth "$2" sine 1250 synth "$2" sine amod 20
  sox -m "$work/r1.wav" "$work/r2.wav" "$1" fade q 0.01 "$2" 0.02
}
ring "$work/burst.wav" 0.8
sox -n -r $rate -c 1 -b 16 "$work/gap.wav" trim 0 0.3
sox "$work/burst.wav" "$work/gap.wav" "$work/burst.wav" "$program/ReSound/Alarm.wav" norm -3
# An MP3 among the event sounds, at CD rate in stereo: a slow three-note bell.
melody "$work/bell.wav" "0:523.25:1.5" "0.5:659.25:1.5" "1.0:783.99:2.0"
sox "$work/bell.wav" -r 44100 -c 2 "$work/bell44.wav"
"$wav_to_mp3" "$work/bell44.wav" "$program/ReSound/Bell.mp3"

# The system sounds.
melody "$out/Windows/Default.wav" "0:880:0.5"
melody "$out/Windows/Notify.wav" "0:1174.66:0.6" "0.15:1567.98:0.8"
ring "$out/Windows/Ring.wav" 1.0
melody "$out/Windows/Alarm1.wav" "0:1318.5:0.4" "0.25:1318.5:0.4" "0.5:1318.5:0.4" "0.75:1568:0.9"
