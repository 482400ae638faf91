#!/bin/sh
# Converts a 30-second 640x480 MJPEG AVI with PCM sound to MPEG with the
# encoder layer (bench_mpeg) and with the ffmpeg command using the same
# codec settings (MPEG-1 video at constant quantiser 4, GOP 15, 2 B pictures,
# the encoder layer's buffer model for 640x480 at 30 fps: 27.648 Mbit/s at
# most, a full 13.824 Mbit buffer; MP2 at 64 kbit/s per channel, MPEG program
# stream), and prints the medians
# side by side with their ratio.
#
#   bench/mpeg/compare_mpeg.sh BUILD_DIR [RUNS]
set -eu
build=${1:?usage: compare_mpeg.sh BUILD_DIR [RUNS]}
runs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
avi="$work/bench.avi"

ffmpeg -v error -f lavfi -i testsrc2=size=640x480:rate=30:duration=30 \
       -f lavfi -i sine=frequency=440:sample_rate=22050:duration=30 \
       -c:v mjpeg -q:v 5 -pix_fmt yuvj422p -c:a pcm_s16le -ac 1 "$avi"

"$build/Bin/bench_mpeg" --avi="$avi" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null > "$work/ours.csv"
ours=$(grep '_median' "$work/ours.csv" | cut -d, -f3)

times=""
i=0
while [ "$i" -lt "$runs" ]; do
    start=$(date +%s.%N)
    ffmpeg -v error -y -i "$avi" -c:v mpeg1video -q:v 4 -g 15 -bf 2 -pix_fmt yuv420p \
           -b:v 27648000 -maxrate 27648000 -bufsize 13824000 -rc_init_occupancy 13824000 \
           -c:a mp2 -ar 32000 -ac 1 -b:a 64k -f mpeg "$work/ffmpeg.mpg"
    end=$(date +%s.%N)
    times="$times $(echo "($end - $start) * 1000" | bc -l)"
    i=$((i + 1))
done
theirs=$(echo $times | tr ' ' '\n' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')

printf 'AVI 30 s 640x480 MJPEG + PCM -> MPEG-1 + MP2, median of %s runs\n' "$runs"
printf '  encoder layer   %8.1f ms\n' "$ours"
printf '  ffmpeg command  %8.1f ms\n' "$theirs"
printf '  ratio (ffmpeg / ours) %.2f\n' "$(echo "$theirs / $ours" | bc -l)"
ls -l "$work"/bench.mpg "$work"/ffmpeg.mpg 2>/dev/null | awk '{print "  " $5 " bytes " $9}'
