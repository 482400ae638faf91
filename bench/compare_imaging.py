#!/usr/bin/env python3
"""Prints the effects beside OpenCV (bench_effects_opencv: both sides in one
process, calls alternating, median of per-call ratios), then rough figures
for ImageMagick and libvips, and the JPEG rows. Started by
compare_imaging.sh.

ImageMagick and libvips run as commands on an uncompressed picture in
memory-backed files; their figure is the command's median time less that of
the same command without the operation (reading and writing the picture).
That is not measured the way Kivo's figure is (bench_effects: the effect
alone, in process), so those columns only tell orders of magnitude.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

SIZES = {0: (640, 480), 1: (4000, 3000)}


def make_picture(width, height):
    """Gradients, waves and grain, like the picture of bench_effects."""
    x = np.arange(width, dtype=np.float64)[None, :]
    y = np.arange(height, dtype=np.float64)[:, None]
    grain = np.random.default_rng(12345).integers(-8, 8, size=(height, width))
    wave = np.sin(x * 0.021) * np.cos(y * 0.017)
    b = x * 255 // width + grain
    g = 128 + 100 * wave + grain
    r = y * 255 // height + grain
    return np.clip(np.dstack([b + 0 * y, g, r + 0 * x]), 0, 255).astype(np.uint8)


def median_ms(run, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        run()
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def write_ppm(path, img):
    """A binary PPM of a BGR array."""
    h, w = img.shape[:2]
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(np.ascontiguousarray(img[:, :, ::-1]).tobytes())


# The same operations as command-line arguments; None where the tool has no
# one-step equivalent.
MAGICK = {
    "Invert": ["-negate"],
    "Flip": ["-flip"],
    "Reverse": ["-flop"],
    "GrayScale8": ["-colorspace", "Gray"],
    "Sharpen/500": ["-sharpen", "0x1"],
    "ChangeIntensity/300": ["-brightness-contrast", "30x0"],
    "ChangeContrast/300": ["-brightness-contrast", "0x30"],
    "ChangeHue/90": ["-modulate", "100,100,150"],
    "Mosaic/16": ["-scale", "6.25%", "-scale", "1600%"],
    "AverageFilter/5": ["-statistic", "Mean", "5x5"],
    "AddNoise/500": ["-attenuate", "0.5", "+noise", "Uniform"],
    "Emboss/500": ["-emboss", "0x1"],
    "Rotate/4500": ["-rotate", "45"],
    "Rotate/9000": ["-rotate", "90"],
}

VIPS = {
    "Invert": ["invert"],
    "Flip": ["flip", None, None, "vertical"],
    "Reverse": ["flip", None, None, "horizontal"],
    "GrayScale8": ["colourspace", None, None, "b-w"],
    "Sharpen/500": ["sharpen"],
    "ChangeIntensity/300": ["linear", None, None, "1", "77", "--uchar"],
    "ChangeContrast/300": ["linear", None, None, "1.43", " -55", "--uchar"],  # the blank keeps -55 from reading as an option
    "ChangeHue/90": None,
    "Mosaic/16": None,
    "AverageFilter/5": ["conv", None, None, "{box5}"],
    "AddNoise/500": None,
    "Emboss/500": ["conv", None, None, "{emboss}"],
    "Rotate/4500": ["rotate", None, None, "45"],
    "Rotate/9000": ["rot", None, None, "d90"],
}


def command_ms(argv, repeat):
    """The command's median time, or None when it fails."""
    def run():
        subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return median_ms(run, repeat)
    except subprocess.CalledProcessError:
        print("failed: " + " ".join(argv), file=sys.stderr)
        return None


def less(total, base):
    return None if total is None or base is None else max(0.0, total - base)


def real_imagemagick():
    # /usr/local/bin may hold a wrapper called convert; time the real program.
    for name in ("/usr/bin/convert-im6.q16", "/usr/bin/convert-im7.q16", "/usr/bin/magick", "/usr/bin/convert"):
        if os.access(name, os.X_OK):
            return name
    return None


def tool_cases(folder, img, repeat):
    ppm = os.path.join(folder, "in.ppm")
    write_ppm(ppm, img)
    results = {"ImageMagick": {}, "libvips": {}}
    magick = real_imagemagick()
    if magick:
        mpc = os.path.join(folder, "in.mpc")
        subprocess.run([magick, ppm, mpc], check=True)
        base = command_ms([magick, mpc, "null:"], repeat)
        for name, args in MAGICK.items():
            results["ImageMagick"][name] = less(command_ms([magick, mpc, *args, "null:"], repeat), base)
    vips = shutil.which("vips")
    if vips:
        source = os.path.join(folder, "in.v")
        target = os.path.join(folder, "out.v")
        subprocess.run([vips, "copy", ppm, source], check=True)
        mats = {"box5": os.path.join(folder, "box5.mat"), "emboss": os.path.join(folder, "emboss.mat")}
        with open(mats["box5"], "w") as f:
            f.write("5 5 25 0\n" + "1 1 1 1 1\n" * 5)
        with open(mats["emboss"], "w") as f:
            f.write("3 3 2 128\n0 0 -1\n0 1 0\n0 0 0\n")
        base = command_ms([vips, "copy", source, target], repeat)
        for name, command in VIPS.items():
            if command is None:
                continue
            args = [command[0], source, target] + [a.format(**mats) for a in command[3:]]
            results["libvips"][name] = less(command_ms([vips, *args], repeat), base)
    return results


def ours(bench, repeat):
    out = subprocess.run(
        [bench, "--benchmark_format=json", f"--benchmark_repetitions={repeat}",
         "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name", "median") != "median":  # one repetition: no aggregates
            continue
        name, size = entry["run_name"].split("/large:")
        medians[(name, int(size[0]))] = entry["real_time"]
    return medians


def jpeg_rows(bench, folder, repeat):
    """Kivo's JPEG load and save (bench_jpeg beside bench_effects) next to
    djpeg and cjpeg on the same files: bench_jpeg keeps its 4000x3000 sample
    (made by Kivo at quality factor 30 = libjpeg quality 86) and the picture
    it came from in `folder`. All one core, files in memory.
    Load: Kivo reads the file and decodes it into a 24-bit picture in memory;
    djpeg decodes it to 24-bit PPM rows written to /dev/null (nothing kept).
    Save: Kivo encodes its picture in memory and writes the file (temporary
    file, fsync, rename); cjpeg reads the PPM and writes the file.
    The commands' times include starting the process (about 1 ms)."""
    jpeg_bench = os.path.join(os.path.dirname(bench), "bench_jpeg")
    djpeg, cjpeg = shutil.which("djpeg"), shutil.which("cjpeg")
    if not (os.access(jpeg_bench, os.X_OK) and djpeg and cjpeg):
        return []
    out = subprocess.run(
        [jpeg_bench, "--benchmark_format=json", f"--benchmark_repetitions={repeat}",
         "--benchmark_report_aggregates_only=true", "--benchmark_filter=/large:1"],
        check=True, capture_output=True, text=True, env={**os.environ, "KIVO_BENCH_JPEG_DIR": folder}).stdout
    mine = {e["run_name"].split("/")[0]: e["real_time"] for e in json.loads(out)["benchmarks"]
            if e.get("aggregate_name", "median") == "median"}
    ppm = os.path.join(folder, "sample1.ppm")
    jpg = os.path.join(folder, "sample1.jpg")
    decode = command_ms([djpeg, "-outfile", os.devnull, jpg], repeat)
    encode = command_ms([cjpeg, "-quality", "86", "-outfile", os.path.join(folder, "again.jpg"), ppm], repeat)
    return [("JPEG load", mine.get("BM_JpegLoad"), "djpeg", decode),
            ("JPEG save", mine.get("BM_JpegSave"), "cjpeg", encode)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--threads", type=int, default=2)
    args = parser.parse_args()

    versus = os.path.join(os.path.dirname(args.bench), "bench_effects_opencv")
    print(f"## Effects beside OpenCV ({versus})")
    print(flush=True)
    subprocess.run([versus, "--threads", str(args.threads)], check=True)
    print()

    ours_ms = ours(args.bench, args.repeat)
    shm = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(dir=shm) as folder:
        tools = tool_cases(folder, make_picture(*SIZES[1]), max(1, min(args.repeat, 3)))
        jpeg = jpeg_rows(args.bench, folder, args.repeat)

    print("## Command-line tools, 4000x3000 (rough: command time less a copy; Kivo: bench_effects, "
          f"median of {args.repeat} repetitions)")
    print()
    print("| Effect | Kivo | ImageMagick | ratio | libvips | ratio |")
    print("|---|---:|---:|---:|---:|---:|")

    def cell(value, mine):
        if value is None:
            return "—", "—"
        if value < 0.05:  # no slower than the same command copying the picture
            return "~0", "—"
        return f"{value:.1f}", (f"{value / mine:.0f}x" if mine > 0 else "—")

    for name in MAGICK:
        large = ours_ms.get((name, 1))
        if large is None:
            continue
        im, im_ratio = cell(tools["ImageMagick"].get(name), large)
        vi, vi_ratio = cell(tools["libvips"].get(name), large)
        print(f"| {name} | {large:.1f} | {im} | {im_ratio} | {vi} | {vi_ratio} |")
    if jpeg:
        print()
        print("| 4000x3000, one core | Kivo | Tool | Tool time | ratio |")
        print("|---|---:|---|---:|---:|")
        for name, mine, tool, theirs in jpeg:
            if mine is None or theirs is None:
                continue
            print(f"| {name} | {mine:.1f} | {tool} | {theirs:.1f} | {theirs / mine:.2f}x |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
