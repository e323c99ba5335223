#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets with real encoders, into fuzz/corpus/<target>/
# (kept in the tree, a few hundred bytes each): ImageMagick's BMP writer, sox's WAV writer
# in every encoding libsndfile reads, lame's MP3 encoder, a device.toml and a registry
# export of a new phone, and scripts. Run it again only to renew them.
# Needs: imagemagick, sox, lame, and a built phone (orlivan, orlivan-reg) in BUILD.
# Usage: fuzz/make_seeds.sh [BUILD]   (default build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
out=fuzz/corpus
convert=/usr/bin/convert  # not a stand-in of that name earlier on PATH
rm -rf "$out"
mkdir -p "$out"/{bmp,audio,reg,script,device_toml}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# BMP: each depth and compression the decoder reads, bottom-up and top-down, OS/2 too.
"$convert" -size 12x9 gradient:red-blue -rotate 90 "$work/src.png"
b=$out/bmp
"$convert" "$work/src.png" -type bilevel BMP3:"$b/1bit.bmp"
"$convert" "$work/src.png" -colors 16 -type palette BMP3:"$b/4bit.bmp"
"$convert" "$work/src.png" -colors 200 -type palette BMP3:"$b/8bit.bmp"
"$convert" "$work/src.png" -colors 16 -type palette -compress RLE BMP3:"$b/rle4.bmp"
"$convert" "$work/src.png" -colors 200 -type palette -compress RLE BMP3:"$b/rle8.bmp"
"$convert" "$work/src.png" -define bmp:subtype=RGB565 BMP:"$b/16bit-bitfields.bmp"
"$convert" "$work/src.png" -define bmp:subtype=RGB555 BMP3:"$b/16bit.bmp"
"$convert" "$work/src.png" -type truecolor BMP3:"$b/24bit.bmp"
"$convert" "$work/src.png" -alpha set -type truecoloralpha BMP:"$b/32bit.bmp"
"$convert" "$work/src.png" -type truecolor BMP2:"$b/os2-24bit.bmp"
"$convert" "$work/src.png" -colors 16 -type palette BMP2:"$b/os2-4bit.bmp"
"$convert" "$work/src.png" -flip -type truecolor -define bmp:top-down=true BMP3:"$b/24bit-flip.bmp" 2>/dev/null || true

# Audio: a short tone in each WAV encoding, and MP3s (mono, stereo, with an ID3 tag).
a=$out/audio
tone() { sox -D -n "$@" synth 0.03 sine 440 vol 0.5; }
tone -r 8000 -c 1 -b 8 -e unsigned-integer "$a/u8.wav"
tone -r 11025 -c 1 -b 16 -e signed-integer "$a/s16.wav"
tone -r 44100 -c 2 -b 16 -e signed-integer "$a/s16-stereo.wav"
tone -r 48000 -c 1 -b 24 -e signed-integer "$a/s24.wav"
tone -r 22050 -c 1 -b 32 -e signed-integer "$a/s32.wav"
tone -r 22050 -c 1 -b 32 -e floating-point "$a/float.wav"
tone -r 16000 -c 2 -b 64 -e floating-point "$a/double.wav"
tone -r 8000 -c 1 -e a-law "$a/alaw.wav"
tone -r 8000 -c 1 -e u-law "$a/ulaw.wav"
tone -r 22050 -c 1 -e ima-adpcm "$a/ima-adpcm.wav"
tone -r 22050 -c 2 -e ms-adpcm "$a/ms-adpcm.wav"
tone -r 8000 -c 1 -e gsm-full-rate "$a/gsm.wav"
tone -r 22050 -c 1 -b 16 -e signed-integer -t wavpcm "$a/wavpcm.wav"
sox -D -n -r 8000 -c 1 -b 16 "$work/mono.wav" synth 0.1 sine 440 vol 0.5
sox -D -n -r 44100 -c 2 -b 16 "$work/stereo.wav" synth 0.1 sine 440 vol 0.5
lame --quiet -b 8 "$work/mono.wav" "$a/mono.mp3"
lame --quiet -b 64 "$work/stereo.wav" "$a/stereo.mp3"
lame --quiet -b 32 --tt Bell --ta Orlivan --add-id3v2 "$work/mono.wav" "$a/id3.mp3"
lame --quiet -V 9 --vbr-new "$work/stereo.wav" "$a/vbr.mp3"

# device.toml and a registry export, as a new phone writes them.
device=$work/device
printf 'quit\n' > "$work/quit.script"
"$build/orlivan" --device "$device" --headless --script "$work/quit.script" >/dev/null
cp "$device/device.toml" "$out/device_toml/new-phone.toml"
"$build/orlivan-reg" --device "$device" add 'HKCU\SoftWare\Orlivan' /v AudioAlarm /t REG_SZ /d '振动' >/dev/null
"$build/orlivan-reg" --device "$device" add 'HKCU\SoftWare\Orlivan' /v 0Mode /t REG_DWORD /d 3 >/dev/null
"$build/orlivan-reg" --device "$device" export HKCU "$out/reg/new-phone.reg" >/dev/null
cp fuzz/seeds/*.reg "$out/reg/"
cp fuzz/seeds/*.toml "$out/device_toml/"
cp fuzz/seeds/*.script "$out/script/"
echo "seeds: $(find "$out" -type f | wc -l) files, $(du -sk "$out" | cut -f1) KB"
