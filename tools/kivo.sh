#!/usr/bin/env bash
# One entry point for setting Kivo up on a Debian 12 machine.
#
#   tools/kivo.sh run       install packages, build, lay out the install root
#                           under $XDG_DATA_HOME/Kivo, record it, start the main program
#   tools/kivo.sh test      install packages, build, run every test headless
#   tools/kivo.sh sanitize  the tests again, built with AddressSanitizer and UBSan
#   tools/kivo.sh tsan      the tests of the threaded code, built with ThreadSanitizer
#   tools/kivo.sh fuzz      the picture decoders under libFuzzer for about a minute,
#                           what it found replayed under Valgrind
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
main_program="KivoView"

build() {  # build DIR [cmake options...]
  local dir="$1"; shift
  cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$jobs"
}

# The test builds leave out the benchmarks, and a compiler warning fails them.
build_strict() {  # build_strict DIR [cmake options...]
  local dir="$1"; shift
  mkdir -p "$dir"
  build "$dir" -DKIVO_BUILD_BENCH=OFF "$@" 2>&1 | tee "$dir/build.log"
  if grep -q "warning:" "$dir/build.log"; then
    echo "kivo.sh: the build gave compiler warnings (see $dir/build.log)" >&2
    exit 1
  fi
}

# Runs a command on the real display, or under a virtual one when there is none.
with_display() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1280x800x24" "$@"
  fi
}

run_tests() {  # run_tests BUILD_DIR
  # Window tests draw on Qt's offscreen platform; the runtime and config
  # folders of each test are temporary, so nothing of the user's is touched.
  (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600)
}

case "${1:-}" in
  run)
    "$here/tools/install-deps.sh"
    build "$here/build" -DKIVO_BUILD_BENCH=OFF
    root="${XDG_DATA_HOME:-$HOME/.local/share}/Kivo"
    cmake --install "$here/build" --prefix "$root"
    "$here/build/tools/kivo-setroot" "$root"
    cd "$root/Bin"
    with_display "./$main_program"
    ;;
  test)
    "$here/tools/install-deps.sh"
    build_strict "$here/build"
    run_tests "$here/build"
    ;;
  sanitize)
    "$here/tools/install-deps.sh"
    build_strict "$here/build-sanitize" -DKIVO_SANITIZE=ON
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    run_tests "$here/build-sanitize"
    ;;
  tsan)
    # Only the tests whose code runs more than one thread (camera and
    # recording, encoder, effect workers and the preview, thumbnails, movie
    # playback, messages posted from workers, sockets and the share
    # connections, skins decoded ahead) and what they link; the first race
    # ends the test.
    "$here/tools/install-deps.sh"
    threaded=(capture_test encoder_test convert_test effects_test picfx_dialogs_test
              editor_pictureviewer_test media_test media_view_test window_test
              platform_dialogs_test platform_net_test share_connection_test resource_pack_test)
    dir="$here/build-tsan"
    mkdir -p "$dir"
    # Allocations and copies that Qt, FFmpeg or ALSA make inside themselves
    # (a thread pool's tasks, scaled pictures) are theirs to order: only calls
    # from our own code are checked. Set for the build too, which runs the
    # skin painter it has just built.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$here/tests/sanitizer/tsan.supp"
    # ThreadSanitizer cannot lay out its shadow memory under some kernels'
    # address randomisation: the build (which runs the skin painter) and the
    # tests run without it where that may be turned off.
    norandom=()
    if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
    cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVO_BUILD_BENCH=OFF -DKIVO_TSAN=ON
    "${norandom[@]}" cmake --build "$dir" -j "$jobs" --target "${threaded[@]}" 2>&1 | tee "$dir/build.log"
    if grep -q "warning:" "$dir/build.log"; then
      echo "kivo.sh: the build gave compiler warnings (see $dir/build.log)" >&2
      exit 1
    fi
    pattern="^($(IFS='|'; echo "${threaded[*]}"))\$"
    (cd "$dir" && QT_QPA_PLATFORM=offscreen "${norandom[@]}" ctest --output-on-failure -j "$jobs" \
      --timeout 600 -R "$pattern")
    ;;
  fuzz)
    # The fuzz targets are built on their own with clang (no Qt)
    # and each runs 20 seconds from the committed seeds (the picture decoders,
    # then PeerAlbum's packet handling); a crash, a leak or a
    # sanitizer report fails the stage and leaves the input in build-fuzz/run.
    "$here/tools/install-deps.sh"
    CC=clang CXX=clang++ cmake -S "$here/fuzz" -B "$here/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$here/build-fuzz" -j "$jobs"
    work="$here/build-fuzz/run"
    rm -rf "$work"
    fuzz_run() {  # fuzz_run BINARY NAME SEEDS
      mkdir -p "$work/$2"
      "$1" -max_total_time=20 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$work/" "$work/$2" "$3"
    }
    for target in bmp jpeg png; do
      fuzz_run "$here/build-fuzz/kivo_fuzz_$target" "$target" "$here/fuzz/corpus/$target"
      # The codec libraries are not instrumented: everything the fuzzer kept
      # runs once more under Valgrind, which sees their reads and writes.
      valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
        "$here/build-fuzz/kivo_replay_$target" "$work/$target" "$here/fuzz/corpus/$target"
    done
    # PeerAlbum's packet assembly and handling.
    CC=clang CXX=clang++ cmake -S "$here/share/fuzz" -B "$here/build-fuzz-share" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$here/build-fuzz-share" -j "$jobs"
    fuzz_run "$here/build-fuzz-share/kivo_fuzz_share_sessions" share "$here/share/fuzz/corpus"
    ;;
  *)
    echo "usage: $0 run|test|sanitize|tsan|fuzz" >&2
    exit 2
    ;;
esac
