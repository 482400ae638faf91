#!/usr/bin/python3
"""Times the surveillance frame difference of bench_frame_difference next to
OpenCV (absdiff then mean, and the one-pass L1 norm) on the same frame sizes,
in one run, and prints a table with ratios.

OpenCV works on the same two frames every call (hot, as BM_Sum and
BM_AverageByRows); BM_SumFresh is the cold case. The labels (build type,
the plain loop's optimisation, threads) come from the benchmark's own output.

    /usr/bin/python3 bench/viewer/compare_frame_difference.py BUILD/Bin/bench_frame_difference [--repeat N]

Debian's python3-opencv belongs to the system interpreter (/usr/bin/python3).
"""
import argparse
import json
import statistics
import subprocess
import time

import cv2
import numpy as np

SIZES = [(640, 480), (1920, 1080)]


def frames(width, height):
    """Two frames a little apart."""
    rng = np.random.default_rng(7)
    a = rng.integers(0, 256, (height, width, 3), dtype=np.uint8)
    noise = rng.integers(-2, 2, (height, width, 3), dtype=np.int16)
    b = np.clip(a.astype(np.int16) + noise, 0, 255).astype(np.uint8)
    return a, b


def median_ms(run, pair, repeat):
    a, b = pair
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        run(a, b)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def absdiff_mean(a, b):
    return sum(cv2.mean(cv2.absdiff(a, b))[:3]) / 3


def norm_l1(a, b):
    return cv2.norm(a, b, cv2.NORM_L1) / a.size


def ours(bench, repeat):
    result = subprocess.run(
        [bench, "--benchmark_format=json", f"--benchmark_repetitions={repeat}",
         "--benchmark_report_aggregates_only=true", "--benchmark_filter=BM_(PlainLoop|PlainLoopO3|Sum|SumFresh|AverageByRows|OnFrame)/"],
        check=True, capture_output=True, text=True)
    output = json.loads(result.stdout)
    medians = {}
    for b in output["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name, arg = b["run_name"].split("/")
            scale = {"us": 1e-3, "ms": 1.0, "ns": 1e-6}[b["time_unit"]]
            medians[(name, int(arg))] = b["real_time"] * scale
    return medians, output["context"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bench")
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    cv2.setNumThreads(1)

    ours_ms, context = ours(args.bench, args.repeat)
    build = context.get("build_type") or "unknown"
    optimisation = context.get("optimisation", "?")
    threads = context.get("threads", "?")
    print(f"Build {build} (plain loop at {optimisation}), {threads} thread for ours, 1 for OpenCV; "
          f"{args.repeat} repetitions.\n")
    print("| Frame | OpenCV absdiff+mean (hot) | OpenCV norm L1 (hot) | BM_Sum (hot) | BM_SumFresh (cold) | "
          f"BM_AverageByRows (hot) | BM_OnFrame | BM_PlainLoop ({optimisation}) | BM_PlainLoopO3 | "
          "OpenCV absdiff+mean / BM_AverageByRows |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for index, (w, h) in enumerate(SIZES):
        pair = frames(w, h)
        repeat = 200 if w < 1000 else 60
        cv_mean = median_ms(absdiff_mean, pair, repeat)
        cv_norm = median_ms(norm_l1, pair, repeat)
        row = [ours_ms.get((name, index)) for name in
               ("BM_Sum", "BM_SumFresh", "BM_AverageByRows", "BM_OnFrame", "BM_PlainLoop", "BM_PlainLoopO3")]
        cells = " | ".join(f"{v:.3f}" if v is not None else "-" for v in row)
        ratio = cv_mean / row[2] if row[2] else float("nan")
        print(f"| {w}x{h} | {cv_mean:.3f} | {cv_norm:.3f} | {cells} | {ratio:.1f}x |")
    print("\nAll times in ms, wall-clock medians; OpenCV on one thread.")


if __name__ == "__main__":
    main()
