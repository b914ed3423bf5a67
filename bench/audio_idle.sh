#!/bin/sh
# Idle cost of the process after a tone, SDL's disk driver standing in for a sound card,
# then with the driver SDL finds itself (no SDL_AUDIODRIVER: ALSA where no sound server
# runs, which may find no card). Goals: below 0.5 % of one core, at most 1 context switch
# per second (the measuring thread's own sleep counts among them).
# Usage: bench/audio_idle.sh [build-dir]
set -eu
build=${1:-build}
raw=$(mktemp /tmp/gooibak_idle_XXXXXX.raw)
trap 'rm -f "$raw"' EXIT
out=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" "$build/bench/audio_idle_bench" 2>&1)
echo "$out"
bytes=$(stat -c %s "$raw")
# The 50 ms tone alone is 4800 bytes of 16-bit mono samples at 48 kHz: the device really ran.
if [ "$bytes" -lt 4800 ]; then
  echo "the device did not run (only $bytes bytes written)" >&2
  exit 1
fi
# A counter as a plain number: the benchmark prints 0.0043 as 4.3m, 0.0000012 as 1.2u.
counter() {
  echo "$out" | sed -n "s/.*$1=\([0-9.]*[kmun]\{0,1\}\).*/\1/p" | awk '{
    v = $0 + 0; s = substr($0, length($0));
    if (s == "k") v *= 1e3; else if (s == "m") v /= 1e3; else if (s == "u") v /= 1e6; else if (s == "n") v /= 1e9;
    printf "%.4f", v }'
}
percent=$(counter idle_cpu_percent)
switches=$(counter switches_per_second)
echo "after a tone ($bytes bytes of samples written): idle CPU ${percent} % of one core (goal < 0.5 %)," \
  "${switches} context switches per second (goal <= 1)"
status=0
awk -v p="$percent" -v s="$switches" 'BEGIN { exit !(p < 0.5 && s <= 1) }' || status=1

out=$(env -u SDL_AUDIODRIVER "$build/bench/audio_idle_bench" 2>&1)
echo "$out"
percent=$(counter idle_cpu_percent)
switches=$(counter switches_per_second)
echo "after a tone, SDL's own choice of driver: idle CPU ${percent} % of one core (goal < 0.5 %)," \
  "${switches} context switches per second (goal <= 1)"
awk -v p="$percent" -v s="$switches" 'BEGIN { exit !(p < 0.5 && s <= 1) }' || status=1
exit $status
