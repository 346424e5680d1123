#!/usr/bin/python3
"""The member list in the window, from the "." typed to the list shown, in JUnit 4's sources opened as a
project (tests/corpora, Debian's hamcrest on the class path): in a class of the project, lists after
a JUnit class (Description), a generic JDK interface (List<String>) and String, each ROUNDS times,
once the first list (the class path read) has come. Two figures per list: the program's own, which it
writes to its log when a list shows ("member list of N entries shown X ms after the ".": asked after,
answered after"), and the journey's, from xdotool's "." to the list read on the accessibility tree
(which adds the tree's polling). Printed with the machine's load; the peer is bench-completion's
figure for the engine alone (bench/README.md).

usage: bench/member_list_in_window.py --program build/release/shell/wx/talvor [--rounds N] [--out DIR]
"""
import argparse
import os
import re
import statistics
import sys
import tarfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "user"))
import journey  # noqa: E402

SCRATCH = """package org.junit;

import java.util.List;

import org.junit.runner.Description;

public class Scratch {
    void take(Description description, List<String> names, String text) {
        
    }
}
"""

RECEIVERS = (("description", "getDisplayName()"), ("names", "size()"), ("text", "length()"))
SHOWN = re.compile(r"member list of (\d+) entries shown ([\d.]+) ms after the \"\.\": asked after ([\d.]+) ms, "
                   r"answered after ([\d.]+) ms")


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(fraction * (len(ordered) - 1))))]


def junit_workspace(session):
    work = session.path("work")
    with tarfile.open(os.path.join(journey.SOURCE_DIR, "tests", "corpora", "junit4-71c33ce.tar.xz")) as archive:
        archive.extractall(work, members=[m for m in archive.getmembers()
                                          if (m.isfile() or m.isdir()) and ".." not in m.name.split("/")])
    folder = os.path.join(work, "junit4")
    journey.write(os.path.join(folder, "JUnit.cpj"),
                  journey.project_xml(source="./src/main/java", classpath=(journey.HAMCREST,)))
    scratch = journey.write(os.path.join(folder, "src", "main", "java", "org", "junit", "Scratch.java"), SCRATCH)
    return journey.write_workspace_of(folder, "JUnit", ["JUnit.cpj"]), scratch


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--out", default="/tmp/talvor-bench-member-list")
    options = parser.parse_args()
    session = journey.Session("memberlist", options.program, options.out)
    seen = []
    try:
        workspace, scratch = junit_workspace(session)
        app = session.start(workspace, scratch)
        journey.wait_for(lambda: app.active_document_tab() == "Scratch.java", "Scratch.java in front",
                         timeout=180, describe=app.describe)
        editor = app.editor()
        editor.click_text("        \n    }", into=0)
        session.key("End")
        # The first list waits for the class path and the JDK's classes: not counted.
        session.type("text.")
        app.member_list(timeout=600)
        session.key("Escape", *["BackSpace"] * len("text."))
        time.sleep(2)
        loads = [os.getloadavg()[0]]
        for _ in range(options.rounds):
            for receiver, expected in RECEIVERS:
                session.type(receiver)
                time.sleep(0.5)
                typed = time.monotonic()
                session.type(".")
                entries = journey.wait_for(app.shown_member_list, f"the list after {receiver}.", timeout=120)
                seen.append((receiver, time.monotonic() - typed))
                if not any(e.startswith(expected) for e in entries):
                    raise journey.JourneyFailure(f"{expected} not listed after {receiver}.: {entries[:10]}")
                session.key("Escape", *["BackSpace"] * (len(receiver) + 1))
                time.sleep(0.5)
            loads.append(os.getloadavg()[0])
        app.exit_discarding_changes()
        log = journey.read(os.path.join(session.state, "talvor", "talvor.log"))
    finally:
        session.close(False)
    program = [tuple(float(x) for x in m.groups()[1:]) for m in SHOWN.finditer(log)][1:]
    print(f"load {min(loads):.1f}-{max(loads):.1f} (uptime's 1-minute average during the rounds)")
    for name, values in (("journey: '.' to the list on the tree", [t * 1000 for _, t in seen]),
                         ("program: '.' to the list shown", [p[0] for p in program]),
                         ("program: '.' to the request on the worker", [p[1] for p in program]),
                         ("program: '.' to the answer back on the UI thread", [p[2] for p in program])):
        if values:
            print(f"{name}: {len(values)} lists, p50 {statistics.median(values):.1f} ms, "
                  f"p95 {percentile(values, 0.95):.1f} ms, max {max(values):.1f} ms")


if __name__ == "__main__":
    main()
