#!/bin/sh
# Takes the screenshots in docs/screenshots under a virtual display.
#
#   tools/screenshot.sh [BUILD_DIR]      (default: build)
#
# Runs KivoGallery from BUILD_DIR/Bin under Xvfb with a private configuration
# and runtime folder, so that no installed Kivo and no running program take
# part, and writes docs/screenshots/gallery.png.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$here/$build ;; esac
gallery=$build/Bin/KivoGallery
out=$here/docs/screenshots/gallery.png

if [ ! -x "$gallery" ]; then
    echo "screenshot.sh: $gallery is missing; build the KivoGallery target first" >&2
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -m 700 "$scratch/config" "$scratch/runtime"
mkdir -p "$(dirname "$out")"
# libdbus keeps a buffer that Qt's session-bus link never frees; in a build
# with the leak checker on it would turn the run into a failure.
printf 'leak:libdbus-1.so\n' > "$scratch/lsan.supp"
LSAN_OPTIONS="suppressions=$scratch/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 800x500x24" "$gallery" --screenshot "$out"
echo "wrote $out"
