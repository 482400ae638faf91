#!/usr/bin/env bash
# Times the picture effects of bench_effects next to the same operations in
# OpenCV (in memory, into buffers made beforehand), ImageMagick and libvips,
# in one run, and prints a side-by-side table with ratios.
#
#   bench/compare_imaging.sh [build-dir] [--repeat N] [--rounds R]
#
# The build directory defaults to ./build and must hold Bin/bench_effects
# (an optimised build: RelWithDebInfo or Release). Missing tools are
# installed with apt-get first.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
[[ $# -gt 0 ]] && shift

missing=()
for package in python3-opencv imagemagick libvips-tools libjpeg-turbo-progs; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing ${missing[*]}" >&2
  if [[ $(id -u) -ne 0 ]]; then sudo apt-get install -y --no-install-recommends "${missing[@]}"
  else apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

bench="$build/Bin/bench_effects"
[[ -x $bench ]] || { echo "no $bench: build the bench_effects target first" >&2; exit 1; }
# Debian's python3-opencv belongs to the system interpreter, not to one
# that a version manager may put first on PATH.
exec /usr/bin/python3 "$here/compare_imaging.py" --bench "$bench" "$@"
