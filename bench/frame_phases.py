#!/usr/bin/env python3
"""What runs when during a frame under Mesa llvmpipe, from a perf recording.

llvmpipe runs a frame in stages on different threads: the GL dispatch thread (named
`<process>:gl0`) runs the vertex stage and bins the triangles, the `llvmpipe-N` threads shade
the scene once it is flushed, and the game's own thread copies the picture to the window at the
swap. A CPU profile adds their samples up; this splits wall time into stretches by which of
them is busy, so the serial stages show.

    xvfb-run -a -s "-screen 0 1280x720x24 -noreset" perf record -F 4000 -e cpu-clock -o p.data -- \\
        build/bin/game_frame --benchmark_filter='DrivingFrame/'
    perf script -i p.data -F comm,pid,tid,time > p.txt
    bench/frame_phases.py p.txt --frame-ms 24 [--chart 60]

The window looked at ends `--skip-end` seconds before the last sample (the benchmark's
teardown) and is `--length` seconds long: by default the last 2.5 s of the driving frames,
which are measured last. Each stretch of `--bin-ms` counts as shading when at least three
rasteriser threads have a sample in it; else as the dispatch thread's, else the game thread's,
else as waiting (for the X server, or a gap between samples).
"""

import argparse
import collections
import sys


def parse(path):
    rows = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            p = line.split()
            if not p:
                continue
            if len(p) < 3 or not p[-1].endswith(":"):
                sys.exit(f"{path}:{n}: expected 'comm pid/tid time:' "
                         "(perf script -F comm,pid,tid,time)")
            comm, ids, t = " ".join(p[:-2]), p[-2], p[-1]
            if "/" not in ids:
                sys.exit(f"{path}:{n}: expected pid/tid, found {ids!r}")
            pid, tid = ids.split("/", 1)
            try:
                rows.append((float(t[:-1]), comm, pid == tid))
            except ValueError:
                sys.exit(f"{path}:{n}: bad time {t!r}")
    if not rows:
        sys.exit(f"{path}: no samples")
    rows.sort()
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("script", help="output of perf script -F comm,pid,tid,time")
    ap.add_argument("--skip-end", type=float, default=0.5, help="seconds left off the end")
    ap.add_argument("--length", type=float, default=2.5, help="seconds looked at")
    ap.add_argument("--bin-ms", type=float, default=0.25)
    ap.add_argument("--frame-ms", type=float, help="median frame, to report ms per frame")
    ap.add_argument("--chart", type=float, metavar="MS",
                    help="also draw the first MS of the window, one line a bin")
    a = ap.parse_args()
    if a.length <= 0 or a.bin_ms <= 0 or a.skip_end < 0:
        sys.exit("--length and --bin-ms must be positive, --skip-end not negative")

    rows = parse(a.script)
    t1 = rows[-1][0] - a.skip_end
    t0 = t1 - a.length
    if t0 < rows[0][0]:
        sys.exit(f"the recording holds {rows[-1][0] - rows[0][0]:.2f} s; "
                 "ask for a shorter --length or --skip-end")
    b = a.bin_ms / 1000.0
    n = int(a.length / b)
    raster = [set() for _ in range(n)]
    dispatch = [False] * n
    game = [False] * n
    for t, comm, is_main in rows:
        if not t0 <= t < t1:
            continue
        k = min(int((t - t0) / b), n - 1)
        if comm.startswith("llvmpipe"):
            raster[k].add(comm)
        elif comm.endswith(":gl0"):
            dispatch[k] = True
        elif is_main:
            game[k] = True

    kinds = []
    for k in range(n):
        if len(raster[k]) >= 3:
            kinds.append("shading")
        elif dispatch[k]:
            kinds.append("dispatch")
        elif game[k]:
            kinds.append("game")
        else:
            kinds.append("waiting")
    count = collections.Counter(kinds)
    frames = a.length * 1000.0 / a.frame_ms if a.frame_ms else None
    for kind in ("shading", "dispatch", "game", "waiting"):
        share = count[kind] / n
        line = f"{kind:9s} {100 * share:5.1f} %"
        if frames:
            line += f"  {share * a.length * 1000.0 / frames:5.2f} ms a frame"
        print(line)
    if a.chart:
        print()
        for k in range(min(n, int(a.chart / a.bin_ms))):
            print(f"{k * a.bin_ms:7.2f} {'G' if game[k] else '.'} {'D' if dispatch[k] else '.'} "
                  f"{'#' * len(raster[k])}")


if __name__ == "__main__":
    main()
