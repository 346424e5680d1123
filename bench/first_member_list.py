#!/usr/bin/python3
"""The first member list after opening a project of 3,000 Java files with a class-path jar of
1,000 classes (compiled once at the start, not timed), as a user meets it: the program started on
the workspace, "names." typed in the open file as soon as its window shows (names a
java.util.List<String> parameter; the file imports a package of the jar), and the time until the
list shows, read through the accessibility tree as the user-path journeys read it. The status bar's
fields are read when the window shows, before typing. Screenshots of the status bar meanwhile go to the output folder.
No peer fits (no other IDE is on the machine): the figures stand alone.

usage: bench/first_member_list.py --program build/release/shell/wx/talvor [--runs N] [--out DIR] [--in-running]
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "user"))
import journey  # noqa: E402

PACKAGES = 30
CLASSES = 100
JAR_PACKAGES = 10
JAR_CLASSES = 100

USE = """package app;

import lib.q00.L000;

public class Use {
    void take(java.util.List<String> names) {
        
    }
}
"""


def generated_class(package, index):
    name = f"C{index:03d}"
    other = f"C{(index + 1) % CLASSES:03d}"
    return f"""package p{package:02d};

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public class {name} {{
    private final List<String> names = new ArrayList<String>();
    private final Map<String, Integer> counts = new HashMap<String, Integer>();
    private {other} next;

    public int size() {{
        return names.size();
    }}

    public String name(int i) {{
        return names.get(i);
    }}

    public void count(String key) {{
        Integer seen = counts.get(key);
        counts.put(key, seen == null ? 1 : seen + 1);
    }}

    public {other} next() {{
        return next;
    }}
}}
"""


def make_jar(folder):
    """A jar of JAR_PACKAGES * JAR_CLASSES small classes under `folder`; returns its path."""
    sources = os.path.join(folder, "src")
    files = []
    for package in range(JAR_PACKAGES):
        for index in range(JAR_CLASSES):
            name = f"L{index:03d}"
            files.append(journey.write(os.path.join(sources, f"lib/q{package:02d}/{name}.java"),
                                       f"package lib.q{package:02d};\n\npublic class {name} {{\n"
                                       f"    public int value{index}() {{ return {index}; }}\n"
                                       f"    public String label() {{ return \"{name}\"; }}\n}}\n"))
    classes = os.path.join(folder, "classes")
    os.makedirs(classes, exist_ok=True)
    subprocess.run(["javac", "-d", classes, *files], check=True)
    jar = os.path.join(folder, "lib.jar")
    subprocess.run(["jar", "cf", jar, "-C", classes, "."], check=True)
    return jar


def one_run(program, out, run, jar, in_running):
    session = journey.Session(f"firstlist{run}", program, out)
    try:
        sources = {"app/Use.java": USE}
        for package in range(PACKAGES):
            for index in range(CLASSES):
                sources[f"p{package:02d}/C{index:03d}.java"] = generated_class(package, index)
        path = journey.write_workspace(session.path("work", "Big"), "Big", sources, ["src/app/Use.java"],
                                       classpath=[jar])
        if in_running:
            # The program runs already (on its sample, the splash gone); the workspace file is handed to
            # it as a file manager does.
            app = session.start()
            started = time.monotonic()
            status, _, err = session.run_program(path)
            if status != 0:
                raise journey.JourneyFailure(f"the hand-over failed: {err}")
            # A question about the open workspace, should the program ask one, is answered OK.
            def arrived():
                question = app._open_question()
                if question is not None:
                    question.press("OK")
                return app.active_document_tab() == "Use.java"

            journey.wait_for(arrived, "Use.java in front", describe=app.describe)
        else:
            started = time.monotonic()
            app = session.start(path)
        journey.wait_for(lambda: app.active_document_tab() == "Use.java", "Use.java in front", describe=app.describe)
        shown = time.monotonic()
        status = " | ".join(t for t in app.status_texts() if t)
        editor = app.editor()
        editor.click_text("        \n    }", into=0)
        session.key("End")
        session.type("names.")
        typed = time.monotonic()
        session.screenshot("status-after-typing")
        entries = app.member_list(timeout=600)
        listed = time.monotonic()
        session.screenshot("list-shown")
        ok = any(e.startswith("size()") for e in entries)
        return shown - started, listed - typed, listed - started, ok, status
    finally:
        session.close(False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--out", default="/tmp/talvor-bench-first-list")
    parser.add_argument("--in-running", action="store_true",
                        help="open the workspace in the running program (a hand-over) instead of starting on it")
    options = parser.parse_args()
    jar = make_jar(os.path.join(options.out, "library"))
    print(f"project: {PACKAGES * CLASSES} generated classes + 1 file, a jar of {JAR_PACKAGES * JAR_CLASSES} "
          f"classes; load {os.getloadavg()[0]:.1f}")
    print(f"{'run':>3} {'window s':>9} {'typed->list s':>14} {'start->list s':>14} list  status when the window showed")
    for run in range(options.runs):
        window, after_typing, total, ok, status = one_run(options.program, options.out, run, jar, options.in_running)
        print(f"{run:>3} {window:9.1f} {after_typing:14.2f} {total:14.2f} {'ok' if ok else 'WRONG':5} {status}",
              flush=True)


if __name__ == "__main__":
    main()
