#!/usr/bin/python3
"""Keys answered on screen, talvor beside geany 1.38 on the same files in one run: each program
started with fresh HOME and XDG folders on one Xvfb display with openbox (no accessibility bus).

  one-line files  `class One { String s = "xxx..."; }` of 1 MB and 10 MB: once the window has shown
                  the file and settled, spaces are typed at the start of the line, one at a time;
                  a key is answered when the row shows the line's text moved right by one more
                  character (the first key finds the row, the text's left edge and the character
                  width from what changed). Prints each key's time from the key to the screen.
  huge file       a generated Java file of 290,000 small classes (about 50 MB): from the exec, a
                  space every 200 ms once a window of the program is viewable, until the first
                  line is drawn moved right (the row found on a small file with the same first
                  lines): the file editable, the first key shown.

usage: bench/typing_latency.py --program build/release/shell/wx/talvor [--kinds one1,one10,huge]
                               [--keys N] [--runs N] [--key-limit SECONDS] [--no-geany] [--shots DIR]
                               [--before EARLIER_BUILD]

When the row is not found on the small file, the step that failed is printed, and with --shots the
screens before and after the keys are saved there.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "user"))
from journey.session import xvfb_server  # noqa: E402
from start_memory import fresh_home, write_huge  # noqa: E402

import gi  # noqa: E402

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

SCREEN = (1600, 1000)


def write_one_line(path, megabytes):
    with open(path, "w") as out:
        out.write('class One { String s = "')
        out.write("x" * (megabytes * 1024 * 1024))
        out.write('"; }\n')


def write_head(source, target, lines):
    with open(source) as f, open(target, "w") as out:
        for _ in range(lines):
            out.write(f.readline())


class Shot:
    """The screen, or a box of it, as rows of RGB bytes."""

    def __init__(self, box=None):
        root = Gdk.get_default_root_window()
        x, y, w, h = box or (0, 0, root.get_width(), root.get_height())
        pixbuf = Gdk.pixbuf_get_from_window(root, x, y, w, h)
        self.pixbuf = pixbuf
        self.x, self.y, self.w, self.h = x, y, w, h
        stride = pixbuf.get_rowstride()
        n = pixbuf.get_n_channels()
        data = pixbuf.get_pixels()
        self.rows = []
        for row in range(h):
            line = data[row * stride:row * stride + w * n]
            if n == 4:
                line = bytes(b for i, b in enumerate(line) if i % 4 != 3)
            self.rows.append(bytes(line))


def changed_columns(a, b):
    return [x for x in range(len(a) // 3) if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3]]


class Row:
    """Where the first text row is drawn: its band of screen rows, the text's left edge and the
    width of a character."""

    def __init__(self, top, bottom, left, width):
        self.top, self.bottom, self.left, self.width = top, bottom, left, width

    def box(self, span):
        return (0, self.top, min(SCREEN[0], self.left + span + 40 * self.width), self.bottom - self.top)

    def shifted(self, before, now, keys, span=150):
        """Whether `now` (a Shot of box()) shows `before`'s text moved right by `keys` characters."""
        start = self.left + 4
        end = min(self.left + span, now.w - keys * self.width)
        if end <= start:
            return False
        for r in range(now.h):
            old = before.rows[r]
            new = now.rows[r]
            s = keys * self.width
            if new[3 * (start + s):3 * (end + s)] != old[3 * start:3 * end]:
                return False
        return True


def bands(before, after):
    """Groups of consecutive screen rows that differ."""
    rows = [y for y in range(before.h) if before.rows[y] != after.rows[y]]
    groups = []
    for y in rows:
        if groups and y == groups[-1][1]:
            groups[-1][1] = y + 1
        else:
            groups.append([y, y + 1])
    return groups


def candidate_rows(before, after):
    """The bands where after holds before's pixels moved right by some width from a left edge,
    top first."""
    found = []
    for top, bottom in bands(before, after):
        if bottom - top < 6:
            continue
        left = min((changed_columns(before.rows[y], after.rows[y]) or [before.w])[0] for y in range(top, bottom))
        if left >= before.w - 200:
            continue
        for width in range(3, 30):
            ok = True
            for y in range(top, bottom):
                a, b = before.rows[y], after.rows[y]
                start, end = left + 4, min(left + 150, before.w - width)
                if b[3 * (start + width):3 * (end + width)] != a[3 * start:3 * end]:
                    ok = False
                    break
            if ok:
                found.append(Row(top, bottom, left, width))
                break
    return found


class Program:
    def __init__(self, name, argv, root, display, run, kind):
        self.name = name
        env = fresh_home(root, f"{name}-{kind}-{run}")
        env["DISPLAY"] = display
        self.env = env
        self.argv = list(argv)
        if name == "geany":
            self.argv.append("--config=" + os.path.join(env["HOME"], "geany-config"))
        self.proc = None

    def start(self, path):
        self.started = time.monotonic()
        self.proc = subprocess.Popen(self.argv + [path], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)

    def viewable(self):
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                              env=self.env, capture_output=True, text=True)
        return bool(done.stdout.strip())

    def wait_viewable(self, limit=120):
        while time.monotonic() - self.started < limit:
            if self.proc.poll() is not None:
                return None
            if self.viewable():
                return time.monotonic() - self.started
            time.sleep(0.005)
        return None

    def key(self, name="space"):
        subprocess.run(["xdotool", "key", name], env=self.env, check=False)

    def focus(self):
        """Which process holds the keyboard focus, for a report."""
        done = subprocess.run(["xdotool", "getwindowfocus", "getwindowpid"], env=self.env, capture_output=True,
                              text=True)
        holder = done.stdout.strip() or "no process"
        return f"the focus is with {'this program' if holder == str(self.proc.pid) else holder}"

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def settle(limit=300, quiet=1.0):
    """Waits until the screen holds still (up to the caret: a change of under 4 columns in a row
    counts as still) for `quiet` seconds; answers the last Shot."""
    start = time.monotonic()
    last = Shot()
    still_since = time.monotonic()
    while time.monotonic() - start < limit:
        time.sleep(0.1)
        now = Shot()
        moving = any(len(changed_columns(a, b)) > 3 for a, b in zip(last.rows, now.rows) if a != b)
        if moving:
            still_since = time.monotonic()
        last = now
        if time.monotonic() - still_since >= quiet:
            return last
    return last


def calibrate(program, small, key_limit, shots=None):
    """On a small file whose first row is drawn as the measured file's: the row, found by typing two
    spaces, and its pixels before any key; (None, why) when it was not found, the screens saved into
    the folder `shots` when given."""
    program.start(small)
    before = after = None
    found = False
    try:
        if program.wait_viewable() is None:
            code = program.proc.poll()
            return None, ("no window within 120 s" if code is None else f"the program ended ({code}) before a window")
        before = settle(quiet=3.0)
        program.key()
        sent = time.monotonic()
        while not any(len(changed_columns(a, b)) > 3 for a, b in zip(before.rows, Shot().rows) if a != b):
            if time.monotonic() - sent > key_limit:
                return None, f"the first key changed nothing on the screen within {key_limit:.0f} s ({program.focus()})"
            time.sleep(0.05)
        after = settle(limit=key_limit, quiet=3.0)
        rows = candidate_rows(before, after)
        if not rows:
            return None, (f"no band of changed rows shows the text moved right after the first key "
                          f"(changed rows: {bands(before, after)})")
        # The row is the band where a second space moves the text by one more character.
        program.key()
        sent = time.monotonic()
        while time.monotonic() - sent < key_limit:
            for row in rows:
                box = row.box(150)
                base = Shot(box)
                base.rows = [before.rows[y][3 * box[0]:3 * (box[0] + box[2])] for y in range(box[1], box[1] + box[3])]
                if row.shifted(base, Shot(box), 2):
                    found = True
                    return row, base
            time.sleep(0.05)
        return None, ("the second key did not move the text of any band found by the first "
                      f"(rows {[(r.top, r.bottom) for r in rows]}, {program.focus()})")
    finally:
        if shots and not found:
            for name, shot in (("before", before), ("after", after), ("last", Shot() if before else None)):
                if shot is not None:
                    shot.pixbuf.savev(os.path.join(shots, f"{program.env['HOME'].split(os.sep)[-1]}-{name}.png"),
                                      "png", [], [])
        program.stop()


def window_manager(env):
    """openbox on the display, once it manages the screen."""
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and wm.poll() is None:
        done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True)
        if "window id" in done.stdout:
            return wm
        time.sleep(0.1)
    wm.kill()
    wm.wait()
    raise RuntimeError("the window manager (openbox) did not start")


def key_latencies(program, path, row, base, keys, key_limit):
    """The file shown as the small one was, then `keys` spaces typed one at a time."""
    program.start(path)
    if program.wait_viewable(limit=600) is None:
        return {"error": "no window"}
    box = row.box(150)
    while not row.shifted(base, Shot(box), 0):
        if time.monotonic() - program.started > 600:
            return {"error": "the file's first row was not drawn as the small file's"}
        time.sleep(0.05)
    shown = time.monotonic() - program.started
    time.sleep(1.0)
    times = []
    for k in range(1, keys + 1):
        program.key()
        sent = time.monotonic()
        while True:
            if row.shifted(base, Shot(box), k):
                times.append(time.monotonic() - sent)
                break
            if time.monotonic() - sent > key_limit:
                return {"shown": shown, "times": times, "error": f"key {k} not drawn within {key_limit:.0f} s"}
            time.sleep(0.002)
    return {"shown": shown, "times": times}


def first_key(program, row, base, huge):
    """From the exec, a space every 200 ms once a window is viewable, until one is drawn."""
    program.start(huge)
    viewable = program.wait_viewable(limit=600)
    if viewable is None:
        return {"error": "no window"}
    box = row.box(150)
    sent = 0
    next_key = time.monotonic()
    while time.monotonic() - program.started < 600:
        if time.monotonic() >= next_key:
            program.key()
            sent += 1
            next_key = time.monotonic() + 0.2
        shot = Shot(box)
        for k in range(1, sent + 1):
            if row.shifted(base, shot, k):
                return {"viewable": viewable, "first": time.monotonic() - program.started, "keys": sent}
        time.sleep(0.005)
    return {"viewable": viewable, "error": "no key drawn within 600 s"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--kinds", default="one1,one10,huge")
    parser.add_argument("--keys", type=int, default=10)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--key-limit", type=float, default=120.0)
    parser.add_argument("--no-geany", action="store_true")
    parser.add_argument("--before", help="an earlier build of talvor, run in turn in the same run")
    parser.add_argument("--shots", help="a folder for the screens of a calibration that failed")
    args = parser.parse_args()
    kinds = args.kinds.split(",")
    root = tempfile.mkdtemp(prefix="typing-latency-")
    files = {}
    files["small"] = os.path.join(root, "small", "One.java")
    os.makedirs(os.path.dirname(files["small"]))
    with open(files["small"], "w") as out:
        out.write('class One { String s = "' + "x" * 40000 + '"; }\n')
    if "one1" in kinds:
        files["one1"] = os.path.join(root, "one1", "One.java")
        os.makedirs(os.path.dirname(files["one1"]))
        write_one_line(files["one1"], 1)
    if "one10" in kinds:
        files["one10"] = os.path.join(root, "one10", "One.java")
        os.makedirs(os.path.dirname(files["one10"]))
        write_one_line(files["one10"], 10)
    if "huge" in kinds:
        files["huge"] = os.path.join(root, "Huge.java")
        write_huge(files["huge"], 290_000)
        files["head"] = os.path.join(root, "head", "Huge.java")
        os.makedirs(os.path.dirname(files["head"]))
        write_head(files["huge"], files["head"], 40)
        print(f"Huge.java: {os.path.getsize(files['huge']) / 1e6:.1f} MB", flush=True)

    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    # Ended by a signal (a timeout), the display and the programs are still ended below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    programs = [("talvor", [os.path.abspath(args.program)])]
    if args.before:
        programs.insert(0, ("before", [os.path.abspath(args.before)]))
    if not args.no_geany and shutil.which("geany"):
        programs.append(("geany", ["geany", "--new-instance"]))
    results = {}
    xvfb, display = xvfb_server(f"{SCREEN[0]}x{SCREEN[1]}")
    wm = None
    try:
        os.environ["DISPLAY"] = display
        Gdk.init([])
        wm = window_manager(dict(os.environ, DISPLAY=display))
        for run in range(args.runs):
            for kind in kinds:
                for name, argv in programs:
                    small = files["head"] if kind == "huge" else files["small"]
                    row, base = calibrate(Program(name, argv, root, display, run, kind + "-row"), small,
                                          args.key_limit, args.shots)
                    program = Program(name, argv, root, display, run, kind)
                    try:
                        if row is None:
                            result = {"error": f"the row was not found on the small file: {base}"}
                        elif kind == "huge":
                            result = first_key(program, row, base, files["huge"])
                        else:
                            result = key_latencies(program, files[kind], row, base, args.keys, args.key_limit)
                    finally:
                        program.stop()
                    results.setdefault((kind, name), []).append(result)
                    print(f"run {run + 1} {kind} {name}: {describe(result)}", flush=True)
    finally:
        if wm:
            wm.terminate()
            wm.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(root, ignore_errors=True)

    print("\nsummary")
    for kind in kinds:
        line = []
        figures = {}
        for name, _ in programs:
            got = [r for r in results.get((kind, name), []) if "error" not in r]
            if kind == "huge":
                if got:
                    figures[name] = min(r["first"] for r in got)
                    line.append(f"{name} first key shown {figures[name] * 1000:.0f} ms after the exec "
                                f"(window viewable {min(r['viewable'] for r in got) * 1000:.0f} ms)")
            else:
                times = [t for r in got for t in r["times"]]
                if times:
                    figures[name] = statistics.median(times)
                    line.append(f"{name} key to screen median {figures[name] * 1000:.1f} ms, "
                                f"longest {max(times) * 1000:.1f} ms (file shown {max(r['shown'] for r in got) * 1000:.0f} ms)")
        if "talvor" in figures and "geany" in figures:
            line.append(f"ratio {figures['talvor'] / figures['geany']:.2f}")
        if "talvor" in figures and "before" in figures:
            line.append(f"after / before {figures['talvor'] / figures['before']:.2f}")
        print(f"  {kind}: " + "; ".join(line) if line else f"  {kind}: no figures")
    return 0


def describe(result):
    if "times" in result:
        times = result["times"]
        text = f"file shown {result['shown'] * 1000:.0f} ms"
        if times:
            text += (f", {len(times)} keys: median {statistics.median(times) * 1000:.1f} ms, "
                     f"longest {max(times) * 1000:.1f} ms (each: {', '.join(f'{t * 1000:.0f}' for t in times)})")
        if "error" in result:
            text += f" ({result['error']})"
        return text
    if "first" in result:
        return (f"window viewable {result['viewable'] * 1000:.0f} ms, first key shown "
                f"{result['first'] * 1000:.0f} ms ({result['keys']} keys sent)")
    return result.get("error", "?")


if __name__ == "__main__":
    sys.exit(main())
