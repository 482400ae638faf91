#!/usr/bin/env python3
"""The movie layer (bench_movie) beside the FFmpeg libraries used the plain
way, ffplay and mpv on the same generated 30-second 640x480 files, in one run,
the sides taking turns call by call: opening until the first frame, exact
frames at random positions, and CPU time of playing with sound. See
bench/README.md.

    bench/media/compare_movies.py BUILD_DIR [--open-rounds N] [--play-rounds N]
                                  [--captures N] [--seconds S] [--only open,capture,play]
"""
import argparse
import os
import random
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FPS = 30
GOP = 15  # the converter's key frame distance


def run_timed(cmd, env=None):
    """Runs cmd to its end; returns (wall seconds, user+sys CPU seconds, stdout)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    # Both pipes read together, so a chatty side never blocks on a full pipe.
    proc = subprocess.run(cmd, capture_output=True, env=env)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if proc.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed:\n{proc.stderr.decode(errors='replace')}")
    used = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, used, proc.stdout.decode()


def make_movies(folder, seconds):
    """The converter's kind of MPEG-1 and the recorder's kind of MJPEG AVI."""
    source = ["-f", "lavfi", "-i", f"testsrc2=size=640x480:rate={FPS}:duration={seconds}",
              "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=22050:duration={seconds}"]
    mpeg = os.path.join(folder, "bench.mpg")
    avi = os.path.join(folder, "bench.avi")
    subprocess.run(["ffmpeg", "-v", "error", "-y", *source, "-c:v", "mpeg1video", "-q:v", "4", "-g", str(GOP),
                    "-bf", "2", "-pix_fmt", "yuv420p", "-c:a", "mp2", "-ar", "32000", "-ac", "1", "-b:a", "64k",
                    "-f", "mpeg", mpeg], check=True)
    subprocess.run(["ffmpeg", "-v", "error", "-y", *source, "-c:v", "mjpeg", "-q:v", "5", "-pix_fmt", "yuvj422p",
                    "-c:a", "pcm_s16le", "-ac", "1", avi], check=True)
    return [("MPEG-1 PS", mpeg), ("MJPEG AVI", avi)]


def median_ratio(ours, theirs):
    return statistics.median(a / b for a, b in zip(ours, theirs))


def bench_open(bench, movies, rounds):
    print(f"\n## Opening until the first frame ({rounds} rounds, sides alternating, a process each)\n")
    print("| File | Kivo `Movie::Load` | FFmpeg libraries, plain | ratio Kivo/FFmpeg |")
    print("|---|---|---|---|")
    for name, path in movies:
        ours, theirs = [], []
        for _ in range(rounds):
            for mode, out in (("open", ours), ("ffopen", theirs)):
                text = run_timed([bench, mode, path])[2]
                out.append(float(re.search(r"open_ms ([\d.]+)", text).group(1)))
        m = statistics.median
        print(f"| {name} | {m(ours):.1f} ms (worst {max(ours):.1f}) | {m(theirs):.1f} ms (worst {max(theirs):.1f}) | "
              f"{median_ratio(ours, theirs):.2f} |")


def bench_play(bench, movies, rounds, seconds):
    players = [("Kivo", lambda p: ([bench, "play", p, "640", "480"], None))]
    # ffplay: sound to SDL's dummy output, which takes it in real time (on
    # ALSA's null device through SDL, ffplay ran the AVI at several times
    # real time), the picture drawn at 640x480 by SDL's software renderer on
    # its dummy video driver.
    ffplay_env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    players.append(("ffplay", lambda p: (["ffplay", "-v", "error", "-nostats", "-autoexit", "-x", "640", "-y",
                                          "480", p], ffplay_env)))
    if shutil.which("mpv"):
        players.append(("mpv", lambda p: (["mpv", "--really-quiet", "--vo=null", "--ao=alsa",
                                           "--audio-device=alsa/null", p], None)))
    print(f"\n## CPU time (user+sys) to play {seconds} s at 640x480 with sound ({rounds} rounds, sides "
          "alternating)\n")
    print("| File | " + " | ".join(f"{n} CPU" for n, _ in players) + " | "
          + " | ".join(f"ratio Kivo/{n}" for n, _ in players[1:]) + " | Kivo shown/dropped |")
    print("|---|" + "---|" * (2 * len(players)))
    for name, path in movies:
        cpu = {n: [] for n, _ in players}
        stats = ""
        for _ in range(rounds):
            for n, make in players:
                cmd, env = make(path)
                wall, used, out = run_timed(cmd, env)
                if wall < seconds * 0.9:
                    sys.exit(f"{n} played {path} in {wall:.1f} s: not in real time")
                cpu[n].append(used)
                if n == "Kivo":
                    found = re.search(r"shown (\d+) dropped (\d+) sound (\d)", out)
                    stats = f"{found.group(1)}/{found.group(2)}" + ("" if found.group(3) == "1" else " (no sound)")
        m = statistics.median
        cells = [f"{m(cpu[n]):.2f} s" for n, _ in players]
        ratios = [f"{median_ratio(cpu['Kivo'], cpu[n]):.2f}" for n, _ in players[1:]]
        print(f"| {name} | " + " | ".join(cells) + " | " + " | ".join(ratios) + f" | {stats} |")


def gop_decode_ms(path, frames, gop):
    """Decoding and converting one group of pictures, from a whole-file decode on one thread."""
    cmd = ["ffmpeg", "-hide_banner", "-nostats", "-nostdin", "-benchmark", "-threads", "1", "-i", path, "-map", "0:v:0",
           "-f", "rawvideo", "-pix_fmt", "bgr24", "-y", "/dev/null"]
    proc = subprocess.run(cmd, capture_output=True, text=True, check=True)
    rtime = float(re.search(r"rtime=([\d.]+)s", proc.stdout + proc.stderr).group(1))
    return rtime * 1000 / frames * gop


class Captures:
    """A bench_movie capture or ffcapture process answering frame numbers."""

    def __init__(self, bench, mode, path):
        self.proc = subprocess.Popen([bench, mode, path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.frames = int(self.proc.stdout.readline().split()[1])

    def time(self, n):
        self.proc.stdin.write(f"{n}\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer.startswith("capture_ms"):
            sys.exit(f"bench_movie: {answer}")
        return float(answer.split()[1])

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def bench_capture(bench, movies, captures):
    print(f"\n## Exact frame at {captures} random positions (the movie open, sides alternating per position)\n")
    print("| File | Kivo median | Kivo 90 % | Kivo worst | FFmpeg libraries median | 90 % | worst | "
          "ratio Kivo/FFmpeg | one group of pictures decoded |")
    print("|---|---|---|---|---|---|---|---|---|")
    rng = random.Random(16)
    for name, path in movies:
        ours_side, their_side = Captures(bench, "capture", path), Captures(bench, "ffcapture", path)
        frames = min(ours_side.frames, their_side.frames)
        ours, theirs = [], []
        for _ in range(captures):
            n = rng.randrange(frames)
            ours.append(ours_side.time(n))
            theirs.append(their_side.time(n))
        ours_side.close()
        their_side.close()
        gop = GOP if path.endswith(".mpg") else 1
        m = statistics.median

        def p90(values):
            return sorted(values)[int(0.9 * len(values)) - 1]

        print(f"| {name} | {m(ours):.1f} ms | {p90(ours):.1f} ms | {max(ours):.1f} ms | {m(theirs):.1f} ms | "
              f"{p90(theirs):.1f} ms | {max(theirs):.1f} ms | {median_ratio(ours, theirs):.2f} | "
              f"{gop_decode_ms(path, frames, gop):.1f} ms ({gop} frames) |")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--open-rounds", type=int, default=21)
    parser.add_argument("--play-rounds", type=int, default=3)
    parser.add_argument("--captures", type=int, default=50)
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--only", default="open,capture,play", help="the measurements to make, comma-separated")
    args = parser.parse_args()
    bench = os.path.join(args.build, "Bin", "bench_movie")
    for tool in ("ffmpeg", "ffplay"):  # ffmpeg makes the files and times a whole decode
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install -y ffmpeg")
    if not os.access(bench, os.X_OK):
        sys.exit(f"{bench} is missing: build with -DKIVO_BUILD_BENCH=ON, target bench_movie")
    print(f"{os.cpu_count()} cores; {'mpv found' if shutil.which('mpv') else 'mpv not installed'}; "
          "files generated just before, so in the page cache (hot)")
    with tempfile.TemporaryDirectory() as folder:
        movies = make_movies(folder, args.seconds)
        only = args.only.split(",")
        if "open" in only:
            bench_open(bench, movies, args.open_rounds)
        if "capture" in only:
            bench_capture(bench, movies, args.captures)
        if "play" in only:
            bench_play(bench, movies, args.play_rounds, args.seconds)


if __name__ == "__main__":
    main()
