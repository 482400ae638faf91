#!/bin/sh
# The live picture's cost beside the ffmpeg command reading a 640x480, 30
# frames a second test source in real time and converting it to BGR.
# Usage: bench/capture/compare_capture.sh BUILD_DIR
set -eu
build=${1:?build directory}
seconds=10

echo "== Kivo live picture (test camera, 640x480, 30/s)"
"$build/Bin/bench_capture" --benchmark_counters_tabular=true

echo "== ffmpeg: testsrc2 640x480 at 30/s, read in real time, converted to BGR24 (${seconds} s)"
# %U user, %S system, %e elapsed seconds.
/usr/bin/time -f "%U %S %e" -o /tmp/kivo-ffmpeg-time.$$ \
  ffmpeg -loglevel error -nostdin -re -f lavfi -i "testsrc2=size=640x480:rate=30" -t "$seconds" \
         -vf "scale=640:480,format=bgr24" -f null -
read -r user system elapsed < /tmp/kivo-ffmpeg-time.$$
rm -f /tmp/kivo-ffmpeg-time.$$
awk -v u="$user" -v s="$system" -v e="$elapsed" 'BEGIN { printf "ffmpeg cpu_s_per_s: %.3f\n", (u + s) / e }'
