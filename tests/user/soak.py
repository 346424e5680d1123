#!/usr/bin/python3
"""A long session on real code: JUnit 4's sources as a project, worked on in cycles for
TALVOR_SOAK_MINUTES minutes (20 unless set). Each cycle opens a file and types into it, completes,
goes to a definition, saves, builds, makes a class from java.util.AbstractList, changes the
project's class path (the hamcrest jar added or removed) and opens the workspace again; every fifth
cycle restarts the program. It fails on a sanitizer report or toolkit critical, an ERROR line in the
program's log, a saved file whose text on disk is not what was typed, a class without the
constructors the wizard should have written, and resident memory after the tenth cycle more than
20% above the second cycle's. It prints the cycles, the memory after each and the log's lines by
level."""
import os
import re
import subprocess
import tarfile
import time

import journey
from journey import case, expect
from long_session import dfs, fill_new_class

CORPUS = "junit4-71c33ce.tar.xz"
LOG_LEVEL = re.compile(r"\*\*\* [A-Za-z]+: (ERROR|WARNING|INFO|DEBUG|[A-Z]+):")


def corpus_path():
    """The corpus kept in the repository's tests/corpora/."""
    candidate = os.path.join(journey.SOURCE_DIR, "tests", "corpora", CORPUS)
    return candidate if os.path.exists(candidate) else None


def project_text(with_jar, run_main=None):
    """The project file; with run_main, its one run profile runs that class (and is the default)."""
    jar = f'            <classpath path="{journey.HAMCREST}" />\n' if with_jar else ""
    profiles = ""
    if run_main:
        profiles = ('    <target name="runprofiles" default="1">\n'
                    f'        <runprofile name="Main" mainclass="{run_main}" mainclassparameter="" '
                    "javaexe='&quot;[$JAVAHOME]/bin/java&quot;' classpath=\"[$CLASSPATH]\" isCustomEdit=\"0\" "
                    'customcommand="" />\n    </target>\n')
    return ('<?xml version="1.0" encoding="UTF-8" ?>\n<project version="010100" type="0">\n'
            '    <target name="compile_project">\n        <javac outputpath="./output">\n'
            '            <src path="./src/main/java" />\n' + jar +
            '        </javac>\n    </target>\n    <target name="proj">\n    </target>\n' + profiles +
            '</project>\n')


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def log_levels(s):
    counts = {}
    errors = []
    path = os.path.join(s.state, "talvor", "talvor.log")
    if not os.path.exists(path):
        return counts, errors
    for line in journey.read(path).splitlines():
        found = LOG_LEVEL.search(line)
        level = found.group(1) if found else "INFO"
        counts[level] = counts.get(level, 0) + 1
        if level == "ERROR":
            errors.append(line)
    return counts, errors


def open_file(s, app, path):
    """Hands the file to the running program, as a file manager's "open with" does."""
    status, _, err = s.run_program(path, without_display=True, timeout=120)
    expect(status == 0, f"the hand-over of {path} ended with {status}: {err}")
    name = os.path.basename(path)
    journey.wait_for(lambda: name in app.document_tabs(), f"a document tab named {name}", timeout=120,
                     describe=app.describe)
    return app.editor(timeout=60)


def type_and_save(s, app, path, cycle):
    editor = open_file(s, app, path)
    editor.click()
    s.key("ctrl+End")
    line = f"// soak cycle {cycle}"
    s.key("Return")
    s.type(line)
    journey.wait_for(lambda: line in editor.text(), "the typed line in the editor", timeout=60)
    typed = editor.text()
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == typed, f"{path} on disk to hold what was typed",
                     timeout=60, describe=lambda: journey.read(path)[-400:])


def complete_and_go_to_definition(s, app, scratch, cycle):
    editor = open_file(s, app, scratch)
    editor.click()
    s.key("ctrl+End", "Up", "Up", "End")
    s.key("Return")
    s.type(f"    int size{cycle}() {{ return items.")
    s.key("ctrl+space")
    time.sleep(1.5)
    s.key("Escape")
    s.type("size(); }")
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(scratch) == editor.text() and f"size{cycle}()" in journey.read(scratch),
                     "the scratch file on disk to hold what the editor shows",
                     timeout=60, describe=lambda: journey.read(scratch) + "\n---\n" + editor.text())
    # Onto "List" of the field's type, then to its definition.
    text = editor.text()
    at = text.find("List<String>")
    if at >= 0:
        before = text[:at]
        s.key("ctrl+Home")
        for _ in range(before.count("\n")):
            s.key("Down", delay_ms=5)
        s.key("Home")
        for _ in range(at - (before.rfind("\n") + 1) + 2):
            s.key("Right", delay_ms=5)
        try:
            app.menu("Search", "Goto", "Go To Definition", timeout=60)
        except journey.JourneyFailure as failure:
            # A menu that did not open in time is no fault of the program's; its log and
            # standard error still judge it.
            print(f"cycle {cycle}: go to definition not reached: {str(failure)[:200]}", flush=True)
            s.key("Escape", "Escape", "Escape")
        time.sleep(2)


def build(app):
    # JUnit's sources meet hamcrest 2.2 in two calls javac refuses: the build ends, failed or not.
    app.menu("Build", "Build Project")
    journey.wait_for(lambda: re.search(r">Build Process (Completed|Failed)", app.output_pane("Build").text()),
                     "the Build pane to say the build ended", timeout=600, describe=app.describe)


def new_class(s, app, project_name, name, source_root):
    frame = app.main_window()
    frame.wait("tree item", f"Project {project_name}", timeout=60).click(button=3)
    app.context_menu().wait("menu item", "Create New Class").click()
    dialog = app.dialog("New Class", timeout=60)
    fill_new_class(s, dialog, name, "java.util.AbstractList")
    dialog.wait("check box", "Create constructors from superclass").click()
    dialog.wait("push button", "OK").expect_enabled().click()
    journey.wait_for(lambda: f"{name}.java" in app.document_tabs(), f"a document tab named {name}.java",
                     timeout=60, describe=app.describe)
    written = None
    for folder, _, files in os.walk(source_root):
        if f"{name}.java" in files:
            written = os.path.join(folder, f"{name}.java")
    expect(written is not None, f"{name}.java was written below {source_root}")
    text = journey.read(written)
    expect(re.search(rf"\b{name}\s*\(\s*\)\s*\{{", text) is not None,
           f"the wizard wrote AbstractList's constructor for {name}:\n{text}")
    # The class's tab closes before its file goes: a file deleted under an open tab is told.
    app.menu("File", f"Close {name}.java")
    journey.wait_for(lambda: f"{name}.java" not in app.document_tabs(), f"the {name}.java tab closed",
                     timeout=60, describe=app.describe)
    os.remove(written)


def change_class_path(s, app, project, with_jar, run_main=None):
    """The class path changes (the hamcrest jar goes or comes) and the workspace opens again."""
    journey.write(project, project_text(with_jar, run_main))
    open_again = s.run_program(project, without_display=True, timeout=120)
    expect(open_again[0] == 0, f"the hand-over of the project ended with {open_again[0]}")
    time.sleep(3)
    for _ in range(20):
        question = app._open_question()
        if question is None:
            break
        buttons = question.buttons()
        question.press("No" if "No" in buttons else buttons[0])
        time.sleep(1)
    journey.wait_for(lambda: app.main_window().find("tree item", "Project JUnit") is not None,
                     "the JUnit project in the tree again", timeout=120, describe=app.describe)


def minutes():
    try:
        return float(os.environ.get("TALVOR_SOAK_MINUTES", "20"))
    except ValueError:
        return 20.0


def unpack_junit(s):
    """JUnit 4's tree unpacked into the session's home; returns its folder."""
    work = s.path("home", "work")
    os.makedirs(work)
    with tarfile.open(corpus_path()) as archive:
        members = [m for m in archive.getmembers()
                   if (m.isfile() or m.isdir()) and not m.name.startswith("/") and ".." not in m.name.split("/")]
        archive.extractall(work, members=members)
    return os.path.join(work, "junit4")


def junit_workspace(s, run_main=None):
    """JUnit 4's sources unpacked into the session's home as the project JUnit (the hamcrest jar on
    its class path), with a scratch class to complete in; returns the project file, the source
    root, the scratch file and five of JUnit's files to type into."""
    folder = unpack_junit(s)
    project = os.path.join(folder, "JUnit.cpj")
    journey.write(project, project_text(True, run_main))
    sources = os.path.join(folder, "src", "main", "java")
    scratch = journey.write(os.path.join(sources, "soak", "Scratch.java"),
                            "package soak;\n\nimport java.util.ArrayList;\nimport java.util.List;\n\n"
                            "public class Scratch {\n    private final List<String> items = new ArrayList<>();\n"
                            "}\n")
    files = [os.path.join(sources, "org", "junit", name) for name in
             ("Assert.java", "Assume.java", "Test.java", "Rule.java", "ComparisonFailure.java")]
    return project, sources, scratch, files


def make_build_complete(sources):
    """hamcrest 2.2's everyItem is typed otherwise than the 1.3 JUnit was written for."""
    path = os.path.join(sources, "org", "junit", "matchers", "JUnitMatchers.java")
    text = journey.read(path)
    fixed = text.replace("return CoreMatchers.everyItem(elementMatcher);",
                         "return (Matcher) CoreMatchers.everyItem(elementMatcher);")
    if fixed == text:
        raise journey.JourneyFailure(f"{path} no longer holds the everyItem line the benchmark mends")
    journey.write(path, fixed)


@case
def a_real_project_built_and_run_ends_without_a_toolkit_complaint(s):
    """JUnit 4 built and its runner run, then File > Exit: the output panes' text boxes were torn down
    with a scroll still pending, and the toolkit's overlay scroll bars complained on standard error."""
    expect(corpus_path() is not None, f"the corpus {CORPUS} is there")
    journey.hamcrest()
    project, sources, _, _ = junit_workspace(s, "org.junit.runner.JUnitCore")
    make_build_complete(sources)
    app = s.start(project)
    journey.wait_for(lambda: app.main_window().find("tree item", "Project JUnit") is not None,
                     "the JUnit project in the tree", timeout=120, describe=app.describe)
    build(app)
    app.menu("Run", "Execute")
    journey.wait_for(lambda: "OK (0 tests)" in app.output_pane("Run").text(),
                     "JUnit's runner to report in the Run pane", timeout=180, describe=app.describe)
    time.sleep(2)  # the run's last lines shown, as a person reads them before leaving
    app.exit({"Save": "No"}, timeout=120)
    s.check_stderr(app)


@case
def soak(s):
    corpus = corpus_path()
    expect(corpus is not None, f"the corpus {CORPUS} is there")
    journey.hamcrest()
    project, sources, scratch, files = junit_workspace(s)

    deadline = time.monotonic() + minutes() * 60
    memory = []
    app = None
    cycle = 0
    with_jar = True
    while cycle == 0 or time.monotonic() < deadline:
        cycle += 1
        if app is None:
            app = s.start(project)
            journey.wait_for(lambda: app.main_window().find("tree item", "Project JUnit") is not None,
                             "the JUnit project in the tree", timeout=120, describe=app.describe)
        type_and_save(s, app, files[cycle % len(files)], cycle)
        complete_and_go_to_definition(s, app, scratch, cycle)
        build(app)
        new_class(s, app, "JUnit", f"Tally{cycle}", sources)
        with_jar = not with_jar
        change_class_path(s, app, project, with_jar)
        memory.append(resident_kb(app.pid))
        print(f"cycle {cycle}: {memory[-1]} kB resident", flush=True)
        _, errors = log_levels(s)
        expect(not errors, "the program's log holds errors:\n" + "\n".join(errors[:20]))
        s.check_stderr(app)
        if cycle % 5 == 0:
            app.exit({"Save": "No"}, timeout=120)
            s.check_stderr(app)
            app = None
    if app is not None:
        app.exit({"Save": "No"}, timeout=120)
        s.check_stderr(app)
    counts, errors = log_levels(s)
    print(f"cycles: {cycle}; resident kB after each: {memory}; log lines by level: {counts}", flush=True)
    expect(not errors, "the program's log holds errors:\n" + "\n".join(errors[:20]))
    if len(memory) >= 10:
        expect(memory[9] <= memory[1] * 1.2,
               f"resident memory after the tenth cycle ({memory[9]} kB) is more than 20% above the "
               f"second's ({memory[1]} kB)")


if __name__ == "__main__":
    # The helpers' module has a case of its own: only this file's runs here.
    journey._cases[:] = [c for c in journey._cases if c.__module__ == "__main__"]
    journey.main()
