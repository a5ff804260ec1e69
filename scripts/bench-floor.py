#!/usr/bin/env python3
"""The game measured beside its floors, alternately in one run (`make bench` runs it).

Each round runs, on a virtual display at 720 x 1280 under Mesa's software renderer: a board left
alone (level 12, after its opening), the busy level 91 playing by itself, and the bare GL
programs of bench/floor (K lit boxes with one draw call each; one triangle). K is fixed: 204 on
the desktop and 122 in the browser, the draw calls level 91's scene took when it was drawn one
item at a time, so the floor stays the same bar however few calls the game draws the same scene
in (the game's own count is printed beside it). With a browser build and Chromium it also measures
the page (tests/web/measure.mjs, frame rate uncapped): the frames level 91 draws a second playing
by itself beside the floor page (build-web/floor), and the GPU process's CPU time a frame of each, which a
shared machine disturbs less; the first frame beside the triangle page's, and a board left alone.
It prints the medians of the rounds and the ratios the game is judged by, and one line of JSON
with every figure.

    scripts/bench-floor.py [--build build] [--rounds 3] [--seconds 10] [--boxes 204] [--page-boxes 122]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1280x1280x24"]


def run_json(argv, env=None):
    out = subprocess.run(argv, capture_output=True, text=True, env=env, timeout=300)
    for line in reversed(out.stdout.splitlines()):
        if line.startswith("{"):
            return json.loads(line)
    raise RuntimeError(f"no JSON from {' '.join(argv)}:\n{out.stdout}\n{out.stderr}")


def median(rows, key):
    values = [r[key] for r in rows if r.get(key) is not None]
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--web", default="build-web/site")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--boxes", type=int, default=204, help="the desktop floor's draw calls")
    parser.add_argument("--page-boxes", type=int, default=122, help="the floor page's draw calls")
    args = parser.parse_args()
    game = os.path.join(args.build, "bin", "blockpark")
    floor = os.path.join(args.build, "bin", "blockpark_gl_floor")
    if not shutil.which("xvfb-run") or not os.path.exists(game) or not os.path.exists(floor):
        print("bench-floor: needs xvfb-run and a built game and floor (make build)", file=sys.stderr)
        return 1
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    seconds = str(args.seconds)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as settle:
        settle.write("wait 3\n")  # the opening plays, then the board is left alone
    rows = {k: [] for k in ("idle", "busy", "boxes", "triangle", "web_busy", "web_boxes", "web_triangle", "web_idle")}
    web = os.path.exists(os.path.join(args.web, "index.html")) and shutil.which("node")
    try:
        for _ in range(args.rounds):
            rows["idle"].append(run_json(XVFB + [game, "--measure", "--after", seconds, "--level", "12",
                                                 "--windowed", "720x1280", "--script", settle.name], env))
            busy = run_json(XVFB + [game, "--measure", "--after", seconds, "--level", "91",
                                    "--windowed", "720x1280"], env)
            rows["busy"].append(busy)
            rows["boxes"].append(run_json(XVFB + [floor, "--boxes", str(args.boxes), "--seconds", seconds],
                                          env))
            rows["triangle"].append(run_json(XVFB + [floor, "--boxes", "0", "--seconds", "3"], env))
            if web:
                measure = os.path.join(os.path.dirname(__file__), "..", "tests", "web", "measure.mjs")
                try:
                    web_busy = run_json(["node", measure, "91", seconds, "--uncapped"], env)
                    rows["web_busy"].append(web_busy)
                    rows["web_boxes"].append(run_json(["node", measure, seconds, "--uncapped", "--floor",
                                                       str(args.page_boxes)], env))
                    rows["web_triangle"].append(run_json(["node", measure, "3", "--floor", "0"], env))
                    rows["web_idle"].append(run_json(["node", measure, "12", seconds, "--idle"], env))
                except (RuntimeError, subprocess.TimeoutExpired) as e:
                    print(f"bench-floor: the page was not measured: {e}", file=sys.stderr)
                    web = False
    finally:
        os.unlink(settle.name)

    m = {
        "idle_cpu_percent": median(rows["idle"], "cpu_percent"),
        "idle_fps": median(rows["idle"], "fps"),
        "busy_cpu_ms_per_frame": median(rows["busy"], "process_cpu_ms_per_frame"),
        "busy_fps": median(rows["busy"], "fps"),
        "busy_draw_calls": median(rows["busy"], "draw_calls"),
        "boxes_cpu_ms_per_frame": median(rows["boxes"], "process_cpu_ms_per_frame"),
        "game_first_frame_ms": median(rows["busy"], "first_frame_ms"),
        "triangle_first_frame_ms": median(rows["triangle"], "first_frame_ms"),
        # The frames the game drew: a frame it had nothing new to draw for is not a busy one.
        "web_busy_fps": median(rows["web_busy"], "drawn_per_second"),
        "web_busy_gpu_ms": median(rows["web_busy"], "gpu_cpu_ms_per_drawn_frame"),
        "web_boxes_gpu_ms": median(rows["web_boxes"], "gpu_cpu_ms_per_frame"),
        "web_busy_draw_calls": median(rows["web_busy"], "draw_calls"),
        "web_boxes_fps": median(rows["web_boxes"], "fps"),
        "web_first_frame_ms": median(rows["web_busy"], "first_frame_ms"),
        "web_triangle_first_frame_ms": median(rows["web_triangle"], "first_frame_ms"),
        "web_idle_drawn_per_second": median(rows["web_idle"], "drawn_per_second"),
    }
    if rows["web_busy"]:
        sizes = rows["web_busy"][-1]["sizes"]
        m["web_site_gzip_kb"] = round(sum(f["gzip"] for f in sizes.values()) / 1024)
    ratio = lambda a, b: round(m[a] / m[b], 2) if m.get(a) and m.get(b) else None
    m["busy_over_boxes"] = ratio("busy_cpu_ms_per_frame", "boxes_cpu_ms_per_frame")
    m["first_frame_over_triangle"] = ratio("game_first_frame_ms", "triangle_first_frame_ms")
    m["web_fps_over_boxes"] = ratio("web_busy_fps", "web_boxes_fps")
    m["web_gpu_over_boxes"] = ratio("web_busy_gpu_ms", "web_boxes_gpu_ms")
    m["web_first_frame_over_triangle"] = ratio("web_first_frame_ms", "web_triangle_first_frame_ms")

    print(f"Medians of {args.rounds} rounds, game and floors alternately (720 x 1280, software GL):")
    table = [
        ("desktop: board left alone, % of a core", m["idle_cpu_percent"], "<= 5"),
        ("desktop: board left alone, frames drawn a second", m["idle_fps"], ""),
        ("desktop: level 91 busy, process CPU ms a frame", m["busy_cpu_ms_per_frame"], ""),
        ("desktop: level 91 busy, draw calls a frame", m["busy_draw_calls"], ""),
        (f"floor: {args.boxes} lit boxes, process CPU ms a frame", m["boxes_cpu_ms_per_frame"], ""),
        ("desktop: level 91 over the box floor", m["busy_over_boxes"], "<= 3"),
        ("desktop: first frame over the triangle's", m["first_frame_over_triangle"], ""),
        ("browser: level 91 frames drawn a second, uncapped", m["web_busy_fps"], ""),
        ("browser: level 91 draw calls a frame", m["web_busy_draw_calls"], ""),
        (f"floor page: {args.page_boxes} lit boxes, frames a second", m["web_boxes_fps"], ""),
        ("browser: level 91 over the box floor page", m["web_fps_over_boxes"], ">= 0.95"),
        ("browser: GPU process CPU ms a frame, level 91", m["web_busy_gpu_ms"], ""),
        ("browser: GPU process CPU ms a frame, floor page", m["web_boxes_gpu_ms"], ""),
        ("browser: level 91 over the floor page, GPU CPU", m["web_gpu_over_boxes"], ""),
        ("browser: first frame over the triangle page's", m["web_first_frame_over_triangle"], "<= 2"),
        ("browser: board left alone, frames drawn a second", m["web_idle_drawn_per_second"], "<= 2"),
        ("browser: site gzipped, KB", m.get("web_site_gzip_kb"), "<= 700"),
    ]
    for name, value, goal in table:
        shown = "not measured" if value is None else value
        print(f"  {name:<52} {shown!s:>12}  {goal}")
    print(json.dumps({"medians": m, "runs": rows}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
