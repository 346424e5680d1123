#!/usr/bin/python3
"""A user's sessions over several starts: the panes stay where they were, the way out asks before
anything unsaved is lost, and a desktop session that ends keeps the unsaved text for the next start."""
import os
import re
import signal
import subprocess
import time

import journey
from journey import case, expect, expect_equal


def panes_shown(app):
    frame = app.main_window()
    return all(frame.find("page tab", name) is not None for name in ("Project Manager", "Outputs"))


def new_untitled_java_document(s, app):
    """File > New > File... (Ctrl+N), the Java class the wizard offers first, OK."""
    app.editor()
    s.key("ctrl+n")
    wizard = app.dialog("New File", timeout=60)
    wizard.wait("push button", "OK").click()
    journey.wait_for(lambda: any(t.startswith("Untitled") for t in app.document_tabs()),
                     "an untitled document's tab", timeout=60, describe=app.describe)
    return next(t for t in app.document_tabs() if t.startswith("Untitled"))


def type_at_end(s, app, text):
    editor = app.editor()
    s.key("ctrl+End")
    s.type(text)
    journey.wait_for(lambda: text in editor.text(), "the typed text in the editor", describe=app.describe)
    return editor


def bookmark_rows(app):
    """The bookmark pane's rows, each (name, drawn bold), once its tab is chosen."""
    app.page_tab("Bookmarks").click()
    journey.wait_for(lambda: app.page_tab("Bookmarks").selected, "the Bookmarks tab to be chosen",
                     describe=app.describe)
    rows = journey.wait_for(lambda: app.main_window().find_all("list item"), "the bookmark rows",
                            describe=app.describe)
    return [(row.name, row.attributes().get("weight") == "bold") for row in rows]


@case
def three_starts_keep_the_panes_and_maximized_edit_off(s):
    for start in (1, 2, 3):
        # The first start opens the sample; the second reopens it as a person does from its file.
        sample = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "Hello.cws")
        app = s.start(*([sample] if start == 2 else []))
        journey.wait_for(lambda: panes_shown(app), f"the panes shown on start {start}", describe=app.describe)
        expect(not app.menu_state("Window", "Maximized Edit")[1], f"Maximized Edit is off on start {start}")
        if start == 1:
            # Two bookmarks; Previous Bookmark makes the first the current one, drawn bold.
            app.focus_editor()
            s.key("ctrl+Home")
            s.key("ctrl+F2")
            s.key("Down", "Down")
            s.key("ctrl+F2")
            s.key("shift+F2")
            journey.wait_for(lambda: [bold for _, bold in bookmark_rows(app)] == [True, False],
                             "the first of two bookmarks to be the bold one", describe=app.describe)
            current = bookmark_rows(app)[0][0]
        if start == 2:
            expect_equal([(name, bold) for name, bold in bookmark_rows(app) if bold], [(current, True)],
                         "the current bookmark after a restart")
        if start == 3:
            # Showing a pane in maximized edit ends it.
            app.menu("Window", "Maximized Edit")
            journey.wait_for(lambda: app.main_window().find("page tab", "Outputs") is None,
                             "the panes to hide in maximized edit", describe=app.describe)
            app.menu("View", "Outline")
            app.page_tab("Outline")
            expect(not app.menu_state("Window", "Maximized Edit")[1],
                   "Maximized Edit is off once a pane is shown")
        expect_equal(app.exit(), 0, f"the exit status of start {start}")
        s.check_stderr(app)


def stored_placement(s):
    """The window's place as the last exit stored it: left, top, right, bottom and the show state."""
    text = journey.read(os.path.join(s.config, "talvor", "settings.xml"))
    element = re.search(r"<startupWindowPlacement [^>]*>", text)
    expect(element is not None, f"settings.xml stores the window's place: {text[:400]!r}")
    values = dict(re.findall(r'(\S+)="(-?\d+)"', element.group(0)))
    return tuple(int(values[f"rcNormalPosition.{side}"]) for side in ("left", "top", "right", "bottom")) + \
        (int(values["showCmd"]),)


def standing_place(app, what):
    """The main window's place and size on screen, once the window manager has put it."""
    frame = app.main_window()
    return journey.wait_for(lambda: (lambda seen: seen if (journey.journey_pause(0.5) or frame.extents()) == seen
                                     else None)(frame.extents()), f"the window to stand still {what}", timeout=30)


@case
def restarts_keep_the_window_where_it_was_and_as_large(s):
    shown = []
    stored = []
    for start in (1, 2, 3, 4):
        app = s.start()
        journey.wait_for(lambda: panes_shown(app), f"the panes shown on start {start}", describe=app.describe)
        shown.append(standing_place(app, f"on start {start}"))
        if start == 2:
            # The person makes the window smaller and moves it.
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid), "--name",
                                     "TALVOR Vare"], env=s.env, capture_output=True, text=True).stdout.split()
            expect(window, "the main window is found on the display")
            s._xdotool("windowsize", window[0], "860", "620")
            s._xdotool("windowmove", window[0], "90", "70")
            journey.wait_for(lambda: standing_place(app, "after the move") != shown[-1],
                             "the window to take the new size and place", timeout=30)
            moved = standing_place(app, "after the move")
        expect_equal(app.exit(), 0, f"the exit status of start {start}")
        s.check_stderr(app)
        stored.append(stored_placement(s))
    # Each start shows the window as the last one left it, and stores it so again.
    expect_equal(shown[1], shown[0], "the window's place and size on screen at the second start")
    expect_equal(shown[2:], [moved] * 2, "the window's place and size on screen after the move")
    expect_equal(stored[2:], stored[1:2] * 2, "the place stored by each exit after the move")


@case
def the_exit_question_offers_cancel_and_nothing_closes_before_the_last_answer(s):
    app = s.start()
    title = new_untitled_java_document(s, app)
    type_at_end(s, app, "// kept")
    tabs = app.document_tabs()

    # Esc is Cancel: the program, the document, its text and every other tab stay.
    app.menu("File", "Exit")
    question = app.question()
    expect(question.says("Save file"), f"the question names the file: {question.text()!r}")
    expect("Cancel" in question.buttons(), f"the question offers Cancel: {question.buttons()}")
    s.key("Escape")
    journey.wait_for(lambda: app._open_question() is None, "the question to go", describe=app.describe)
    journey.journey_pause(1)
    expect(app.running(), "the program still runs after Esc")
    expect_equal(app.document_tabs(), tabs, "the tabs after Esc")
    app.page_tab(title).click()
    expect("// kept" in app.focus_editor().text(), "the document keeps its text after Esc")

    # Yes, then Cancel in the file dialog: the close stops there, and nothing is lost.
    app.menu("File", "Exit")
    app.question().press("Yes")
    chooser = app.window(role="file chooser", timeout=60)
    # Cancelled once the folder is listed, as a person does.
    journey.wait_for_listed_folder(chooser)
    s.key("Escape")
    journey.wait_for(lambda: not any(w.role == "file chooser" for w in app.windows()),
                     "the file dialog to go", describe=app.describe)
    journey.journey_pause(1)
    expect(app.running(), "the program still runs after the file dialog's Cancel")
    expect_equal(app.document_tabs(), tabs, "the tabs after the file dialog's Cancel")
    expect("// kept" in app.editor().text(), "the document keeps its text after the file dialog's Cancel")

    # Cancel pressed: the same.
    app.menu("File", "Exit")
    app.question().press("Cancel")
    journey.journey_pause(1)
    expect(app.running() and app.document_tabs() == tabs, "Cancel keeps the program and its tabs")

    expect_equal(app.exit({"Save file": "No", "Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


@case
def a_session_that_ends_keeps_the_unsaved_text_for_the_next_start(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    type_at_end(s, app, "// typed before the session ended")
    sample = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "src", "Hello.java")
    on_disk = journey.read(sample)

    s.signal(app, signal.SIGTERM)
    expect_equal(app.wait_exit(timeout=60), 0, "the exit status after SIGTERM")
    s.check_stderr(app)
    expect_equal(journey.read(sample), on_disk, "the file on disk, unchanged by the ending session")

    again = s.start()
    question = again.question(timeout=60)
    expect(question.says("Hello.java"), f"the next start names the document: {question.text()!r}")
    question.press("Yes")
    journey.wait_for(lambda: "Hello.java*" in again.document_tabs() or "Hello.java" in again.document_tabs(),
                     "Hello.java offered back", timeout=60, describe=again.describe)
    again.page_tab(next(t for t in again.document_tabs() if t.startswith("Hello.java"))).click()
    expect("// typed before the session ended" in again.focus_editor().text(), "the unsaved text is back")
    expect_equal(journey.read(sample), on_disk, "the file on disk, still unchanged")
    again.process.terminate()
    again.wait_exit(timeout=60)


def java_lines(name, count):
    """A Java class of `count` lines."""
    body = "".join(f"    int f{n};\n" for n in range(count - 2))
    return f"class {name} {{\n{body}}}\n"


@case
def a_restart_shows_the_caret_line_and_a_closed_file_stays_recent(s):
    root = s.path("work", "lab")
    journey.write(os.path.join(root, "src", "Short.java"), java_lines("Short", 12))
    journey.write(os.path.join(root, "src", "Long.java"), java_lines("Long", 20))
    journey.write(os.path.join(root, "lab.cpj"), journey.project_xml())
    workspace = journey.write_workspace_of(root, "lab", ["lab.cpj"])
    # As the last session left them: Short.java on line 10 in front, Long.java on line 14 behind it.
    journey.write(os.path.join(root, "lab.cwi"), """<?xml version="1.0" encoding="UTF-8" ?>
<project version="010100">
    <target name="workspacelayout">
        <openeddocuments>
            <file>
                <path>./src/Short.java</path>
                <lineno>9</lineno>
            </file>
            <file>
                <path>./src/Long.java</path>
                <lineno>13</lineno>
            </file>
        </openeddocuments>
        <activedocument>./src/Short.java</activedocument>
    </target>
    <target name="bookmarks" nextnewbookmarkid="0">
    </target>
</project>
""")
    app = s.start(workspace)
    journey.wait_for(lambda: app.active_document_tab() == "Short.java", "Short.java in front", timeout=60,
                     describe=app.describe)
    editor = app.document_text()
    expect_equal(editor.caret_line()[0], 10, "the caret's line in Short.java")
    journey.wait_for(lambda: any(t.startswith("Line: 10,") for t in app.status_texts()),
                     "the status bar to give the caret's line", timeout=10,
                     describe=lambda: repr(app.status_texts()))

    # Closed, the file goes into File > Recent Files at once: a session that ends without its exit
    # (here: killed) keeps it there for the next start.
    app.menu("File", "Close Short.java")
    journey.wait_for(lambda: "Short.java" not in app.document_tabs(), "Short.java to close",
                     describe=app.describe)
    journey.journey_pause(0.5)
    s.signal(app, signal.SIGKILL)
    app.wait_exit(timeout=30)
    s.check_stderr(app)
    again = s.start(workspace)
    entry = again.menu_entry("File", "Recent Files", "1 Short.java [lab]")
    expect(entry.enabled, "the closed file is the first recent file")
    s.key("Escape", "Escape", "Escape")
    expect_equal(again.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(again)


@case
def each_modified_document_is_asked_about_once(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    type_at_end(s, app, "// in Hello")
    title = new_untitled_java_document(s, app).rstrip("*")
    type_at_end(s, app, "// in the new one")

    # File > Close of one document asks about that one alone.
    app.menu("File", f"Close {title}")
    question = app.question()
    expect(question.says(title) and "Hello.java" not in question.text(),
           f"the close asks about {title} alone: {question.text()!r}")
    expect(not any(w.name == "Save Files" for w in app.windows()), "no list of other documents")
    question.press("Cancel")
    journey.journey_pause(1)
    expect(any(t.startswith(title) for t in app.document_tabs()), "Cancel keeps it open")

    # File > Exit: the unnamed one is asked about once, by itself; the list then offers Hello.java only.
    app.menu("File", "Exit")
    question = app.question()
    expect(question.says(title), f"the unnamed document is asked about: {question.text()!r}")
    question.press("No")
    listing = app.dialog("Save Files", timeout=60)
    rows = [n.name for n in listing.walk() if n.role in ("check box", "list item", "table cell") and n.name]
    expect(any("Hello.java" in r for r in rows), f"the list offers Hello.java: {rows}")
    expect(not any(title in r for r in rows), f"the list does not ask about {title} again: {rows}")
    listing.wait("push button", "Discard All").click()
    deadline = time.monotonic() + 30
    while app.running() and time.monotonic() < deadline:
        question = journey._safe(app._open_question, None)
        if question is not None:
            text = question.text()
            expect(title not in text, f"asked about {title} a second time: {text!r}")
            question.press("No")
        journey.journey_pause(0.3)
    expect_equal(app.wait_exit(timeout=30), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
