#!/bin/sh
# Converts a 30-second 640x480 MJPEG AVI with PCM sound to MPEG with the
# encoder layer (bench_mpeg --once) and with the ffmpeg command using the
# same codec settings (MPEG-1 video at constant quantiser 4, GOP 15, 2 B
# pictures, the encoder layer's buffer model for 640x480 at 30 fps: 27.648
# Mbit/s at most, a full 13.824 Mbit buffer; MP2 at 64 kbit/s per channel,
# MPEG program stream). Both are timed the same way, as whole commands from
# outside (process start included on both sides), taking turns run by run
# with the order swapped every round; prints the medians and the median of
# the per-round ratios with its range.
#
#   bench/mpeg/compare_mpeg.sh BUILD_DIR [ROUNDS]
set -eu
build=${1:?usage: compare_mpeg.sh BUILD_DIR [ROUNDS]}
rounds=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
avi="$work/bench.avi"

ffmpeg -v error -f lavfi -i testsrc2=size=640x480:rate=30:duration=30 \
       -f lavfi -i sine=frequency=440:sample_rate=22050:duration=30 \
       -c:v mjpeg -q:v 5 -pix_fmt yuvj422p -c:a pcm_s16le -ac 1 "$avi"

ours() {
    "$build/Bin/bench_mpeg" --avi="$avi" --once
}
theirs() {
    ffmpeg -v error -y -i "$avi" -c:v mpeg1video -q:v 4 -g 15 -bf 2 -pix_fmt yuv420p \
           -b:v 27648000 -maxrate 27648000 -bufsize 13824000 -rc_init_occupancy 13824000 \
           -c:a mp2 -ar 32000 -ac 1 -b:a 64k -f mpeg "$work/ffmpeg.mpg"
}
# Milliseconds one command takes.
timed() {
    start=$(date +%s.%N)
    "$1"
    end=$(date +%s.%N)
    echo "($end - $start) * 1000" | bc -l
}
median() {
    tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'
}

timed ours >/dev/null && timed theirs >/dev/null  # untimed: both files in the page cache
ourTimes="" theirTimes="" ratios=""
i=0
while [ "$i" -lt "$rounds" ]; do
    if [ $((i % 2)) -eq 0 ]; then o=$(timed ours); t=$(timed theirs); else t=$(timed theirs); o=$(timed ours); fi
    ourTimes="$ourTimes $o" theirTimes="$theirTimes $t" ratios="$ratios $(echo "$t / $o" | bc -l)"
    i=$((i + 1))
done

printf 'AVI 30 s 640x480 MJPEG + PCM -> MPEG-1 + MP2, %s rounds, calls alternating, hot\n' "$rounds"
printf '  encoder layer   %8.1f ms (median)\n' "$(echo $ourTimes | median)"
printf '  ffmpeg command  %8.1f ms (median)\n' "$(echo $theirTimes | median)"
printf '  ratio (ffmpeg / ours) %.2f, median of the per-round ratios (%.2f-%.2f)\n' "$(echo $ratios | median)" \
    "$(echo $ratios | tr ' ' '\n' | grep . | sort -n | head -1)" "$(echo $ratios | tr ' ' '\n' | grep . | sort -n | tail -1)"
ls -l "$work"/bench.mpg "$work"/ffmpeg.mpg 2>/dev/null | awk '{print "  " $5 " bytes " $9}'
