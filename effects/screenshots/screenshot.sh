#!/bin/sh
# Takes the effect dialogs' screenshots in docs/screenshots under a virtual
# display, from BUILD_DIR (default: build), whose own folder is the install
# root (its Bin holds PicFx.kvpack).
set -eu

here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$here/$build ;; esac
program=$build/Bin/PicFxScreenshots
if [ ! -x "$program" ]; then
    echo "screenshot.sh: $program is missing; build the PicFxScreenshots target first" >&2
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -m 700 "$scratch/config" "$scratch/runtime"
XDG_CONFIG_HOME=$scratch/config "$build/tools/kivo-setroot" "$build" > /dev/null
XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 640x480x24" "$program" "$here/docs/screenshots"
echo "wrote $here/docs/screenshots/picfx-effect*.png"
