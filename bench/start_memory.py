#!/usr/bin/python3
"""Resident memory by kind of start, beside geany 1.38 in the same run: each program started with a
fresh HOME and XDG folders on one Xvfb display (no window manager, no accessibility bus), its resident
set read from /proc some seconds after the start (by default 35 s: the JDK's classes are indexed by
then), or later, once the program has settled (under 0.1 s of CPU in 2 s; a large file's parse may
still run at 35 s), at most --settle-limit seconds after the start. Kinds:
  small  a one-line class file alone (no workspace)
  big    a generated Java file of 100,000 lines
  huge   a generated Java file of 580,000 lines, 290,000 small classes (about 50 MB)
  none   no argument (talvor: its sample workspace with Hello.java; geany: its empty window)
Per program and kind: the resident set (VmRSS) at the reading, its peak (VmHWM), and talvor's heap
(anonymous) beside its mapped files (smaps_rollup); for the huge file also the resident set above
the same program's empty start, as a multiple of the file's size.

usage: bench/start_memory.py --program build/release/shell/wx/talvor [--kinds small,big,huge,none]
                             [--runs N] [--after SECONDS] [--settle-limit SECONDS] [--no-geany]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "user"))
from journey.session import xvfb_server  # noqa: E402

SMALL = "public class Small {}\n"


def write_big(path, lines):
    """A Java file of about `lines` lines: one class of many small methods."""
    with open(path, "w") as out:
        out.write("package big;\n\npublic class Big {\n")
        n = 3
        i = 0
        while n < lines - 1:
            out.write(f"    int m{i}(int a) {{\n        return a + {i};\n    }}\n\n")
            n += 4
            i += 1
        out.write("}\n")


def write_huge(path, classes):
    """`classes` small top-level classes of two lines each: 50 MB for 290,000 of them."""
    with open(path, "w") as out:
        for i in range(classes):
            out.write(f"class HugeClass{i:07d} {{ int valueOf{i:07d}; String nameOf{i:07d}; int next{i:07d}(int a) {{ return a + {i}; }}\n")
            out.write(f"    /* generated filler for class {i:07d}: some words */ }}\n")


def fresh_home(root, name):
    home = os.path.join(root, name)
    for sub in ("config", "state", "data", "cache", "run"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    os.chmod(os.path.join(home, "run"), 0o700)
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_STATE_HOME": os.path.join(home, "state"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "XDG_RUNTIME_DIR": os.path.join(home, "run"),
        "NO_AT_BRIDGE": "1",
    })
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    return env


def status(pid):
    values = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in ("VmRSS", "VmHWM", "RssAnon", "RssFile", "RssShmem"):
                    values[key] = int(rest.split()[0]) / 1024.0
    except OSError:
        pass
    return values


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rpartition(")")[2].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except OSError:
        return 0.0


def measure(argv, env, after, settle_limit):
    """The figures `after` seconds after the start, or later once the program has settled: no more
    than 0.1 s of CPU time in 2 s (a large file's parse may still run), at most `settle_limit` s."""
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    try:
        while time.monotonic() - start < after:
            if proc.poll() is not None:
                return None
            time.sleep(0.25)
        while time.monotonic() - start < settle_limit:
            before = cpu_seconds(proc.pid)
            time.sleep(2.0)
            if proc.poll() is not None:
                return None
            if cpu_seconds(proc.pid) - before < 0.1:
                break
        figures = status(proc.pid)
        figures["seconds"] = time.monotonic() - start
        return figures
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--kinds", default="small,big,huge,none")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--after", type=float, default=35.0)
    parser.add_argument("--settle-limit", type=float, default=240.0)
    parser.add_argument("--no-geany", action="store_true")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    kinds = args.kinds.split(",")

    root = tempfile.mkdtemp(prefix="start-memory-")
    files = {"small": os.path.join(root, "Small.java"), "big": os.path.join(root, "Big.java"),
             "huge": os.path.join(root, "Huge.java"), "none": None}
    with open(files["small"], "w") as f:
        f.write(SMALL)
    if "big" in kinds:
        write_big(files["big"], 100_000)
    if "huge" in kinds:
        write_huge(files["huge"], 290_000)
        print(f"Huge.java: {os.path.getsize(files['huge']) / 1e6:.1f} MB, 580,000 lines, 290,000 classes")

    xvfb, display = xvfb_server("1600x1000")
    programs = [("talvor", [program])]
    if not args.no_geany and shutil.which("geany"):
        programs.append(("geany", ["geany", "--new-instance"]))
    results = {}
    try:
        for run in range(args.runs):
            for kind in kinds:
                for name, argv in programs:
                    env = fresh_home(root, f"{name}-{kind}-{run}")
                    env["DISPLAY"] = display
                    full = list(argv)
                    if name == "geany":
                        full.append("--config=" + os.path.join(env["HOME"], "geany-config"))
                    if files[kind]:
                        full.append(files[kind])
                    figures = measure(full, env, args.after, args.settle_limit)
                    results.setdefault((name, kind), []).append(figures)
                    if figures is None:
                        print(f"{name} {kind} run {run + 1}: ended before the reading")
                    else:
                        print(f"{name} {kind} run {run + 1}: resident {figures.get('VmRSS', 0):.1f} MB "
                              f"(peak {figures.get('VmHWM', 0):.1f}, anonymous {figures.get('RssAnon', 0):.1f}, "
                              f"files {figures.get('RssFile', 0):.1f}) at {figures['seconds']:.0f} s", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(root, ignore_errors=True)

    print("\nsummary (resident MB at %.0f s or once settled: min-max over %d runs)" % (args.after, args.runs))
    for kind in kinds:
        for name, _ in programs:
            rss = [r["VmRSS"] for r in results.get((name, kind), []) if r]
            if rss:
                print(f"  {kind:5s} {name:6s} {min(rss):7.1f} - {max(rss):7.1f}")
    if "huge" in kinds and "small" in kinds:
        size = 50.0
        for name, _ in programs:
            huge = [r["VmRSS"] for r in results.get((name, "huge"), []) if r]
            empty = [r["VmRSS"] for r in results.get((name, "small"), []) if r]
            if huge and empty:
                above = min(huge) - min(empty)
                print(f"  huge above the lone small file, {name}: {above:.1f} MB, {above / size:.2f} times the file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
