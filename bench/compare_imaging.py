#!/usr/bin/env python3
"""Runs the operations of bench_effects with OpenCV, ImageMagick and libvips
and prints medians side by side. Started by compare_imaging.sh.

OpenCV works in memory on numpy arrays, writing into arrays made beforehand,
so its figures hold the operation alone. ImageMagick and libvips run as
commands on an uncompressed picture in memory-backed files; their figure is
the command's time less that of the same command without the operation
(reading and writing the picture), so it too is close to the operation alone.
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

import cv2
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
    run()  # warm up: first touches of the output memory are not the operation
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        run()
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def opencv_cases(img):
    h, w = img.shape[:2]
    out = np.empty_like(img)
    grey = np.empty((h, w), np.uint8)
    hsv = np.empty_like(img)
    noise = np.empty(img.shape, np.int16)
    small = np.empty((max(1, h // 16), max(1, w // 16), 3), np.uint8)
    sharpen = np.array([[-1, -1, -1], [-1, 17, -1], [-1, -1, -1]], np.float32) / 9  # v + (v - mean) at 500
    emboss = np.array([[0, 0, -1], [0, 1, 0], [0, 0, 0]], np.float32) * 0.5
    contrast = np.clip(128 + (np.arange(256) - 128) * 1000 / 700, 0, 255).astype(np.uint8)
    hue_lut = np.dstack([(np.arange(256) + 45) % 180, np.arange(256), np.arange(256)]).astype(np.uint8)
    angle = 45.0
    cos, sin = abs(np.cos(np.radians(angle))), abs(np.sin(np.radians(angle)))
    bw, bh = int(np.ceil(w * cos + h * sin)), int(np.ceil(w * sin + h * cos))
    turn = cv2.getRotationMatrix2D((w / 2, h / 2), -angle, 1.0)
    turn[0, 2] += bw / 2 - w / 2
    turn[1, 2] += bh / 2 - h / 2
    turned = np.empty((bh, bw, 3), np.uint8)
    quarter = np.empty((w, h, 3), np.uint8)

    def hue():
        cv2.cvtColor(img, cv2.COLOR_BGR2HSV, dst=hsv)
        cv2.LUT(hsv, hue_lut, dst=hsv)
        cv2.cvtColor(hsv, cv2.COLOR_HSV2BGR, dst=out)

    def add_noise():
        cv2.randu(noise, -127, 128)
        cv2.add(img, noise, dst=out, dtype=cv2.CV_8U)

    def mosaic():
        cv2.resize(img, (small.shape[1], small.shape[0]), dst=small, interpolation=cv2.INTER_AREA)
        cv2.resize(small, (w, h), dst=out, interpolation=cv2.INTER_NEAREST)

    return {
        "Invert": lambda: cv2.bitwise_not(img, dst=out),
        "Flip": lambda: cv2.flip(img, 0, dst=out),
        "Reverse": lambda: cv2.flip(img, 1, dst=out),
        "GrayScale8": lambda: cv2.cvtColor(img, cv2.COLOR_BGR2GRAY, dst=grey),
        "Sharpen/500": lambda: cv2.filter2D(img, -1, sharpen, dst=out),
        # A four-element scalar: every channel gets 77, as ChangeIntensity(300) adds (a plain int would add
        # to the first channel only); checked in check_opencv.
        "ChangeIntensity/300": lambda: cv2.add(img, (77, 77, 77, 0), dst=out),
        "ChangeContrast/300": lambda: cv2.LUT(img, contrast, dst=out),
        "ChangeHue/90": hue,
        "Mosaic/16": mosaic,
        "AverageFilter/5": lambda: cv2.blur(img, (5, 5), dst=out),
        "AddNoise/500": add_noise,
        "Emboss/500": lambda: cv2.filter2D(img, -1, emboss, dst=out, delta=128),
        "Rotate/4500": lambda: cv2.warpAffine(img, turn, (bw, bh), dst=turned, flags=cv2.INTER_LINEAR),
        "Rotate/9000": lambda: cv2.rotate(img, cv2.ROTATE_90_CLOCKWISE, dst=quarter),
    }


def check_opencv(img):
    """Stops the run when an OpenCV case does less than Kivo's effect: the
    scalar add must add to all three channels, saturating, into `out`."""
    out = np.empty_like(img)
    cv2.add(img, (77, 77, 77, 0), dst=out)
    expected = np.minimum(img.astype(np.int16) + 77, 255).astype(np.uint8)
    if not np.array_equal(out, expected):
        sys.exit("OpenCV's scalar add does not match a saturating add of 77 to every channel")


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
    cv2.imwrite(ppm, img)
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
        if entry.get("aggregate_name") != "median":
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
            if e.get("aggregate_name") == "median"}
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
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    cv2.setNumThreads(os.cpu_count() or 1)

    # Kivo and OpenCV take turns, round after round, and each figure is the
    # median of its rounds' medians: on a shared machine the load changes
    # over a run, and a figure taken long after the other would compare
    # different machines.
    pictures = {size: make_picture(w, h) for size, (w, h) in SIZES.items()}
    check_opencv(pictures[0])
    ours_rounds, opencv_rounds = [], []
    for _ in range(args.rounds):
        ours_rounds.append(ours(args.bench, args.repeat))
        measured = {}
        for size, img in pictures.items():
            for name, run in opencv_cases(img).items():
                measured[(name, size)] = median_ms(run, args.repeat)
        opencv_rounds.append(measured)
    ours_ms = {key: statistics.median(r[key] for r in ours_rounds) for key in ours_rounds[0]}
    opencv = {key: statistics.median(r[key] for r in opencv_rounds) for key in opencv_rounds[0]}
    # The OpenCV ratio is the median of each round's ratio: a burst of load
    # that slows one round slows both sides of that round's ratio, where a
    # ratio of the two medians could pair a quiet round with a busy one.
    opencv_ratio = {key: statistics.median(o[key] / k[key] for o, k in zip(opencv_rounds, ours_rounds) if k[key] > 0)
                    for key in opencv if all(key in k for k in ours_rounds)}
    shm = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(dir=shm) as folder:
        tools = tool_cases(folder, make_picture(*SIZES[1]), max(1, min(args.repeat, 3)))
        jpeg = jpeg_rows(args.bench, folder, args.repeat)

    print(f"Medians of {args.repeat} runs in ms (Kivo and OpenCV: median of {args.rounds} alternating rounds; "
          f"commands: of up to 3 runs); ratio = other / Kivo (above 1: Kivo is faster), for OpenCV "
          f"the median of the rounds' ratios. "
          f"OpenCV {cv2.__version__}, {os.cpu_count()} cores.")
    print()
    print("| Effect | Kivo 640x480 | OpenCV 640x480 | Kivo 4000x3000 | OpenCV | ratio | ImageMagick | ratio | libvips | ratio |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")

    def cell(value, mine):
        if value is None:
            return "—", "—"
        if value < 0.05:  # no slower than the same command copying the picture
            return "~0", "—"
        return f"{value:.1f}", (f"{value / mine:.1f}x" if mine > 0 else "—")

    for name in MAGICK:
        small, large = ours_ms.get((name, 0)), ours_ms.get((name, 1))
        if small is None or large is None:
            continue
        cv_large, _ = cell(opencv[(name, 1)], large)
        cv_ratio = f"{opencv_ratio[(name, 1)]:.1f}x" if (name, 1) in opencv_ratio else "—"
        im, im_ratio = cell(tools["ImageMagick"].get(name), large)
        vi, vi_ratio = cell(tools["libvips"].get(name), large)
        print(f"| {name} | {small:.2f} | {opencv[(name, 0)]:.2f} | {large:.1f} | {cv_large} | {cv_ratio} "
              f"| {im} | {im_ratio} | {vi} | {vi_ratio} |")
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
