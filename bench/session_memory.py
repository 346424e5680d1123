#!/usr/bin/python3
"""Resident memory over a working session on JUnit 4's sources, beside geany 1.38 in the same run.

talvor is started on the JUnit workspace of the soak journey (tests/user/soak.py: JUnit 4's
sources as the project JUnit, Debian's hamcrest 2.2 jar on its class path, a scratch class) in a
journey session (Xvfb, openbox, the accessibility bus), and driven only through the tree and
xdotool. The one line of JUnit that hamcrest 2.2 refuses (`JUnitMatchers.everyItem`) gets a cast,
so the build completes and the project's run profile (org.junit.runner.JUnitCore) has classes to
run. The resident set is read from /proc once the program has settled (under 0.1 s of CPU in 2 s):
  fresh    the workspace open and the JDK's classes indexed (at least --after seconds after the start)
  build    after Build Project ends
  run      after Run > Execute has printed JUnit's "OK (0 tests)"
  cycle N  after each editing cycle, and the last one as "hour"
An editing cycle is what a person does in about three minutes: a line typed at the end of one of
five JUnit files and saved, a method typed into the scratch class with a completion list asked for
on `items.`, saved, and Go To Definition on `List`; every fifth cycle also builds, every tenth also
makes a class from java.util.AbstractList with the New Class dialog (the file removed again) and
takes the hamcrest jar off the class path, or puts it back, with the workspace opened again. Twenty
cycles (the default) stand for an hour: 40 saves, 20 completion lists, 20 definitions, 4 builds, 2
new classes, 2 class path changes.

geany is then started in the same session with a fresh configuration on the same six files and
given the same keys through xdotool (its own completion on ctrl+space; no definition, no build);
its resident set is read once settled and after the same cycles.

Prints each reading (resident, anonymous, mapped files) and the ratio of the last to the fresh
start per program; with --stats, talvor's allocator statistics at its exit (mimalloc's
MIMALLOC_SHOW_STATS).

usage: bench/session_memory.py --program build/release/shell/wx/talvor [--cycles N] [--after S]
                               [--no-geany] [--stats] [--keep]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "user"))

import journey  # noqa: E402
import soak  # noqa: E402
from start_memory import cpu_seconds, status  # noqa: E402

RUN_MAIN = "org.junit.runner.JUnitCore"


def settle(pid, least=0.0, limit=120.0):
    """Waits at least `least` seconds, then until the process used under 0.1 s of CPU in 2 s (at
    most `limit` seconds); returns its memory figures in MB."""
    start = time.monotonic()
    while time.monotonic() - start < least:
        time.sleep(0.25)
    while time.monotonic() - start < limit:
        before = cpu_seconds(pid)
        time.sleep(2.0)
        if cpu_seconds(pid) - before < 0.1:
            break
    figures = status(pid)
    figures.update(huge_pages(pid))
    figures["seconds"] = time.monotonic() - start
    return figures


def huge_pages(pid):
    """Anonymous memory the kernel holds in 2 MB pages (the allocator asks for them): a page partly
    used is resident whole."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for text in f:
                if text.startswith("AnonHugePages:"):
                    return {"AnonHuge": int(text.split()[1]) / 1024.0}
    except OSError:
        pass
    return {}


def line(name, point, figures, fresh=None):
    ratio = f", {figures['VmRSS'] / fresh['VmRSS']:.2f} x fresh" if fresh else ""
    return (f"{name:6s} {point:9s} resident {figures.get('VmRSS', 0):7.1f} MB (anonymous "
            f"{figures.get('RssAnon', 0):6.1f}, of it in huge pages {figures.get('AnonHuge', 0):5.1f}, files "
            f"{figures.get('RssFile', 0):6.1f}){ratio}")


def run_profile(app):
    app.menu("Run", "Execute")
    journey.wait_for(lambda: "OK (0 tests)" in app.output_pane("Run").text(),
                     "JUnit's runner to report in the Run pane", timeout=180, describe=app.describe)


def talvor_session(s, project, sources, scratch, files, cycles, after, stats):
    readings = []
    extra = {"MIMALLOC_SHOW_STATS": "1"} if stats else None
    app = s.start(project, extra_env=extra)
    journey.wait_for(lambda: app.main_window().find("tree item", "Project JUnit") is not None,
                     "the JUnit project in the tree", timeout=120, describe=app.describe)
    readings.append(("fresh", settle(app.pid, least=after)))
    print(line("talvor", "fresh", readings[-1][1]), flush=True)
    fresh = readings[0][1]
    soak.build(app)
    readings.append(("build", settle(app.pid)))
    print(line("talvor", "build", readings[-1][1], fresh), flush=True)
    run_profile(app)
    readings.append(("run", settle(app.pid)))
    print(line("talvor", "run", readings[-1][1], fresh), flush=True)
    for cycle in range(1, cycles + 1):
        soak.type_and_save(s, app, files[cycle % len(files)], cycle)
        soak.complete_and_go_to_definition(s, app, scratch, cycle)
        if cycle % 5 == 0:
            soak.build(app)
        if cycle % 10 == 0:
            soak.new_class(s, app, "JUnit", f"Tally{cycle}", sources)
            soak.change_class_path(s, app, project, cycle % 20 != 0, RUN_MAIN)
        figures = settle(app.pid, limit=30)
        readings.append((f"cycle {cycle}", figures))
        print(line("talvor", f"cycle {cycle}", figures, fresh), flush=True)
    app.exit({"Save": "No"}, timeout=120)
    try:
        s.check_stderr(app)
    except journey.JourneyFailure as failure:
        # Figures are still figures; the fault is said, not hidden.
        print(f"talvor's standard error: {str(failure)[:1500]}", flush=True)
    if stats:
        print("talvor's allocator at its exit:")
        for text in app.stderr().splitlines():
            if re.match(r"^\s*(heap stats|reserved|committed|reset|purged|touched|segments|pages|process|"
                        r"threads|current|mmaps)", text):
                print("  " + text)
    return readings


def geany_window(s, pid):
    def find():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--class", "geany"],
                               env=s.env, capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    return journey.wait_for(find, "geany's window", timeout=60)


def geany_open(s, config, path, window):
    subprocess.run(["geany", f"--config={config}", path], env=s.env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    subprocess.run(["xdotool", "windowactivate", "--sync", window], env=s.env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    journey.wait_for(lambda: os.path.basename(path) in subprocess.run(
        ["xdotool", "getwindowname", window], env=s.env, capture_output=True, text=True).stdout,
        f"geany showing {path}", timeout=30)


def geany_session(s, scratch, files, cycles, after):
    config = s.path("geany-config")
    os.makedirs(config, exist_ok=True)
    process = subprocess.Popen(["geany", f"--config={config}", *files, scratch], env=s.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    readings = []
    try:
        window = geany_window(s, process.pid)
        readings.append(("fresh", settle(process.pid, least=after)))
        fresh = readings[0][1]
        print(line("geany", "fresh", fresh), flush=True)
        for cycle in range(1, cycles + 1):
            path = files[cycle % len(files)]
            geany_open(s, config, path, window)
            typed = f"// geany cycle {cycle}"
            s.key("ctrl+End", "Return")
            s.type(typed)
            s.key("ctrl+s")
            journey.wait_for(lambda: typed in journey.read(path), f"{path} saved with the typed line", timeout=30)
            geany_open(s, config, scratch, window)
            s.key("ctrl+End", "Up", "Up", "End", "Return")
            s.type(f"    int size{cycle}() {{ return items.")
            s.key("ctrl+space")
            time.sleep(1.5)
            s.key("Escape")
            s.type("size(); }")
            s.key("ctrl+s")
            journey.wait_for(lambda: f"size{cycle}()" in journey.read(scratch), "the scratch file saved", timeout=30)
            figures = settle(process.pid, limit=30)
            readings.append((f"cycle {cycle}", figures))
            print(line("geany", f"cycle {cycle}", figures, fresh), flush=True)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return readings


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--cycles", type=int, default=20)
    parser.add_argument("--after", type=float, default=20.0,
                        help="least seconds after the start before the fresh reading")
    parser.add_argument("--no-geany", action="store_true")
    parser.add_argument("--stats", action="store_true", help="print talvor's allocator statistics at its exit")
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    if soak.corpus_path() is None or not os.path.exists(journey.HAMCREST):
        print(f"needs {soak.CORPUS} in tests/corpora/ and {journey.HAMCREST}", file=sys.stderr)
        return 2

    started = time.monotonic()
    s = journey.Session("session-memory", args.program, os.path.join("/tmp", "talvor-bench-shots"), keep=args.keep)
    failed = True
    try:
        project, sources, scratch, files = soak.junit_workspace(s, RUN_MAIN)
        soak.make_build_complete(sources)
        talvor = talvor_session(s, project, sources, scratch, files, args.cycles, args.after, args.stats)
        geany = []
        if not args.no_geany and shutil.which("geany"):
            geany = geany_session(s, scratch, files, args.cycles, args.after)
        failed = False
    finally:
        s.close(failed)

    print(f"\nsummary ({args.cycles} cycles, {time.monotonic() - started:.0f} s in all)")
    for name, readings in (("talvor", talvor), ("geany", geany)):
        if not readings:
            continue
        fresh = readings[0][1]["VmRSS"]
        points = ", ".join(f"{point} {figures['VmRSS']:.1f}" for point, figures in readings
                           if not point.startswith("cycle") or point == f"cycle {args.cycles}")
        last = readings[-1][1]
        print(f"  {name}: {points} MB; hour / fresh {last['VmRSS'] / fresh:.2f}; "
              f"anonymous {readings[0][1].get('RssAnon', 0):.1f} -> {last.get('RssAnon', 0):.1f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
