#!/bin/sh
# Idle CPU of the process with the sound device open, SDL's disk driver standing in for a
# sound card. Goal: below 0.5 % of one core.
# Usage: bench/audio_idle.sh [build-dir]
set -eu
build=${1:-build}
raw=$(mktemp /tmp/gooibak_idle_XXXXXX.raw)
trap 'rm -f "$raw"' EXIT
out=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" "$build/audio_idle_bench" 2>&1)
echo "$out"
bytes=$(stat -c %s "$raw")
# 10.35 s of 16-bit mono samples at 48 kHz is about 1 MB: the device really ran.
if [ "$bytes" -lt 500000 ]; then
  echo "the device did not run (only $bytes bytes written)" >&2
  exit 1
fi
percent=$(echo "$out" | sed -n 's/.*idle_cpu_percent=\([0-9.]*\).*/\1/p')
echo "device open, $bytes bytes of samples written; idle CPU ${percent} % of one core (goal < 0.5 %)"
awk -v p="$percent" 'BEGIN { exit !(p < 0.5) }'
