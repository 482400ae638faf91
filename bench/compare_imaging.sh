#!/usr/bin/env bash
# Times the picture effects beside OpenCV's C++ functions in one process
# (bench_effects_opencv), then gives rough figures for ImageMagick and libvips
# on the command line and the JPEG rows, and prints the tables.
#
#   bench/compare_imaging.sh [build-dir] [--repeat N] [--threads N]
#
# The build directory defaults to ./build and must hold Bin/bench_effects and
# Bin/bench_effects_opencv (an optimised build: RelWithDebInfo or Release;
# the second is built when libopencv-dev was installed before configuring).
# Missing tools are installed with apt-get first.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
[[ $# -gt 0 ]] && shift

missing=()
for package in libopencv-dev python3-numpy imagemagick libvips-tools libjpeg-turbo-progs; do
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
[[ -x $build/Bin/bench_effects_opencv ]] || {
  echo "no $build/Bin/bench_effects_opencv: configure again (OpenCV is found now) and build that target" >&2
  exit 1
}
# Debian's python3-numpy belongs to the system interpreter, not to one
# that a version manager may put first on PATH.
exec /usr/bin/python3 "$here/compare_imaging.py" --bench "$bench" "$@"
