#!/usr/bin/python3
"""The first member list after opening a project of 3,000 Java files, as a user meets it: the
program started on the workspace, "names." typed in the open file as soon as its window shows
(names a java.util.List<String> parameter), and the time until the list shows, read through the
accessibility tree as the user-path journeys read it. Screenshots of the status bar meanwhile go to
the output folder. No peer fits (no other IDE is on the machine): the figures stand alone.

usage: bench/first_member_list.py --program build/test/shell/wx/talvor [--runs N] [--out DIR]
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "user"))
import journey  # noqa: E402

PACKAGES = 30
CLASSES = 100

USE = """package app;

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


def one_run(program, out, run):
    session = journey.Session(f"firstlist{run}", program, out)
    try:
        sources = {"app/Use.java": USE}
        for package in range(PACKAGES):
            for index in range(CLASSES):
                sources[f"p{package:02d}/C{index:03d}.java"] = generated_class(package, index)
        path = journey.write_workspace(session.path("work", "Big"), "Big", sources, ["src/app/Use.java"])
        started = time.monotonic()
        app = session.start(path)
        journey.wait_for(lambda: app.active_document_tab() == "Use.java", "Use.java in front", describe=app.describe)
        shown = time.monotonic()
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
        return shown - started, listed - typed, listed - started, ok
    finally:
        session.close(False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--out", default="/tmp/talvor-bench-first-list")
    options = parser.parse_args()
    print(f"project: {PACKAGES * CLASSES} generated classes + 1 file; load {os.getloadavg()[0]:.1f}")
    print(f"{'run':>3} {'window s':>9} {'typed->list s':>14} {'start->list s':>14} list")
    for run in range(options.runs):
        window, after_typing, total, ok = one_run(options.program, options.out, run)
        print(f"{run:>3} {window:9.1f} {after_typing:14.1f} {total:14.1f} {'ok' if ok else 'WRONG'}", flush=True)


if __name__ == "__main__":
    main()
