#!/usr/bin/python3
"""A first start and an exit, as a new user meets them."""
import os
import re
import subprocess

import journey
from journey import case, expect, expect_equal


@case
def first_start_shows_the_sample_and_exit_ends_cleanly(s):
    # Before the first start a user asks the program how to start it.
    status, out, err = s.run_program("--help", without_display=True)
    expect_equal(status, 0, f"the status of --help ({err!r})")
    expect(out.startswith("Usage: talvor [OPTION...] [FILE | WORKSPACE.cws | PROJECT.cpj ...]"),
           f"--help begins with the usage: {out!r}")
    for option in ("--help", "--version", "--bench"):
        expect(re.search(rf"^  {option} ", out, re.M), f"--help lists {option}: {out!r}")
    expect("talvor.log" in out, f"--help says where the log is: {out!r}")
    status, _, err = s.run_program("--frobnicate", without_display=True)
    expect_equal(status, 2, "the status of an unknown option")
    expect("--help" in err, f"an unknown option points to --help: {err!r}")

    app = s.start()
    frame = app.main_window()
    expect("TALVOR Vare" in frame.name, f"the window is named {frame.name!r}")
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "a document tab named Hello.java",
                     describe=app.describe)
    editor = app.editor()
    expect("public class Hello" in editor.text(), "the editor shows the sample's text")
    app.menu("File", "Exit")
    expect_equal(app.wait_exit(), 0, "the exit status")
    # The log of this start, where --help and the README say it is.
    log = journey.read(os.path.join(s.state, "talvor", "talvor.log"))
    expect("start-up" in log, f"the log holds the start: {log[:500]!r}")
    s.check_stderr(app, only_log=True)


@case
def a_later_start_without_a_path_shows_the_start_page_as_help_says(s):
    status, out, _ = s.run_program("--help", without_display=True)
    said = " ".join(out.split())
    expect("With no path the Start Page shows" in said, f"--help says what a start without a path shows: {out!r}")
    expect("the first start also opens the sample workspace" in said, f"--help says when the sample opens: {out!r}")
    # The first start opens the sample; the next one the Start Page, with the sample among its workspaces.
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    expect_equal(app.exit(), 0, "the exit status of the first start")
    app = s.start()
    journey.wait_for(lambda: "Start Page" in app.document_tabs(), "the Start Page", describe=app.describe)
    frame = app.main_window()
    frame.wait("tree item", "No Workspace")
    expect("Hello.java" not in app.document_tabs(), f"no document of the sample opens: {app.document_tabs()}")
    expect_equal(app.exit(), 0, "the exit status of the second start")
    s.check_stderr(app)


def splash_window(s, app):
    """The splash's window while the display maps it, or None: a window of the program of the splash's
    size. Asked of the display, not read off the screen: a closed splash's picture stays there until
    the busy window behind it paints over it."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid), ""], env=s.env,
                           capture_output=True, text=True).stdout.split()
    for window in found:
        box = s.box_of(window)
        if box is not None and abs(box[2] - 560) <= 4 and abs(box[3] - 400) <= 4:
            return window
    return None


@case
def a_click_on_the_menu_bar_during_the_splash_only_closes_the_splash(s):
    """The splash is up in front of the window: a person's first click on the menu bar's File closes
    the splash and opens no menu; the next click opens the menu."""
    for attempt in range(6):
        app = s.start(wait_window=False)
        frame_box = journey.wait_for(lambda: s.window_box("TALVOR Vare$"), "the main window on the display",
                                     timeout=90, interval=0.02)
        x, y, _, _ = frame_box
        # A press on File as soon as the window is there. Only a press that met the splash proves
        # anything: the splash still mapped once the press went down (the display takes the press
        # and the question in turn), or the program saying the press took it. A press after the
        # splash's own time was up is the user's, and the start is tried again.
        s._xdotool(*s._move(x + 20, y + 12), "mousedown", "1")
        met = splash_window(s, app) is not None
        s._xdotool("mouseup", "1")
        app.wait_splash_gone(timeout=30)
        log = journey.read(os.path.join(s.state, "talvor", "talvor.log"))
        met = met or "splash closed: a press on the menu bar took it" in log
        print(f"attempt {attempt}: the press {'met' if met else 'came after'} the splash", flush=True)
        if met:
            break
        app.process.terminate()
        app.wait_exit(timeout=30)
    else:
        raise journey.JourneyFailure("no press met the splash: it was never up long enough after the main window "
                                     "showed")
    frame = app.main_window()
    file_menu = frame.wait("menu bar").wait("menu", "File")
    journey.journey_pause(1.5)
    expect(not file_menu.find("menu item", "Exit"), "the click that closed the splash opened the File menu as well")
    app.menu("File", "Exit")
    expect_equal(app.wait_exit(), 0, "the exit status")
    s.check_stderr(app)


def half_of(path):
    """The file cut in the middle, as a full disk or a crash leaves it."""
    text = journey.read(path)
    journey.write(path, text[: len(text) // 2])
    return path


@case
def starts_with_a_bad_path_say_why_and_keep_running(s):
    work = s.path("work")
    # Each: the path given, a piece of the message or question shown, the answer.
    older = journey.write_workspace(os.path.join(work, "older"), "Older", {"A.java": "class A {}\n"}, ["src/A.java"])
    older_cpj = journey.write(older.replace(".cws", ".cpj"),
                              journey.read(older.replace(".cws", ".cpj")).replace('"010100"', '"010000"'))
    newer = journey.write_workspace(os.path.join(work, "newer"), "Newer", {"A.java": "class A {}\n"}, ["src/A.java"])
    newer_cpj = journey.write(newer.replace(".cws", ".cpj"),
                              journey.read(newer.replace(".cws", ".cpj")).replace('"010100"', '"020000"'))
    gone = journey.write_workspace(os.path.join(work, "gone"), "Gone", {"A.java": "class A {}\n"},
                                   ["src/Gone.java", "src/A.java"])
    cut_cws = half_of(journey.write_workspace(os.path.join(work, "cutcws"), "CutCws", {"A.java": "class A {}\n"},
                                              ["src/A.java"]))
    cut_cpj = half_of(journey.write_workspace(os.path.join(work, "cutcpj"), "CutCpj", {"A.java": "class A {}\n"},
                                              ["src/A.java"]).replace(".cws", ".cpj"))
    missing = "/nonexistent/Missing.java"
    # Things that are there but are no file: each is named for what it is, not "not found".
    fifo = os.path.join(work, "Pipe.java")
    os.mkfifo(fifo)
    loop = os.path.join(work, "Loop.java")
    os.symlink("Loop.java", loop)
    cases = [
        (missing, f"{missing} not found", "OK"),
        (fifo, "it is a named pipe (FIFO), not a file", "OK"),
        (loop, "its symbolic links lead round in a loop", "OK"),
        (cut_cws, "CutCws.cws", "OK"),
        (cut_cpj, "CutCpj.cpj", "OK"),
        (gone, "Gone.java not found", "OK"),
        (older_cpj, "older version", "Yes"),
        (newer_cpj, "newer version", "OK"),
    ]
    for path, shown, answer in cases:
        app = s.start(path, wait_window=False)
        if shown is not None:
            question = app.question(timeout=90)
            expect(question.says(shown), f"starting with {path}: the message says {shown!r}: {question.text()!r}")
            question.press(answer)
        app.main_window(timeout=90)
        # The splash goes, the program stays: a person goes on working.
        journey.journey_pause(3)
        expect(app.running(), f"the program still runs after a start with {path}")
        app.wait_splash_gone()
        app.main_window()
        app.process.terminate()
        expect_equal(app.wait_exit(timeout=30), 0, f"the exit status after a start with {path}")
        s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
