#!/usr/bin/python3
"""The Search dialog as a user meets it: the places "Look in" offers inside a Java method and the
method's whole declaration as its bounds, Replace All beside collapsed methods, the symbol page's
first switches and its search ignoring case in any script, Replace All over a folder holding a file the user may not write and over 900,000 matches of a large file, and Find All's
results, which follow the edits made since and are cleared from their pane's menu; the progress
window of a long Mark All."""
import os
import stat
import time

import journey
from journey import case, expect, expect_equal
from fold_steps import collapse, shown

MAIN = """public class Main {
    public static void main(String[] args) {
        int count = args.length;
    }
}
"""


def look_in_choices(dialog):
    combo = dialog.wait("combo box", match=lambda n: any(c.name == "Current Project" for c in n.walk(only_showing=False)))
    return [c.name for c in combo.walk(only_showing=False) if c.role == "menu item"]


def message(app, piece, timeout=journey.DEFAULT_TIMEOUT):
    """The message box whose text holds `piece` (the Search dialog has labels and buttons too)."""

    def find():
        for window in app.windows():
            if window.role in ("alert", "dialog", "frame") and window.name != "Search":
                if window.find("push button") is not None:
                    shown = journey.Question(window)
                    if piece in shown.text():
                        return shown
        return None

    return journey.wait_for(find, f"a message saying {piece!r}", timeout=timeout, describe=app.describe)


@case
def look_in(s):
    """Look in offers Current Method inside a method of a Java file; Ctrl+H after the symbol page
    opens the page with the replacement."""
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"Main.java": MAIN}, ["src/Main.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Main.java", "Main.java in front", describe=app.describe)
    app.document_text().click_text("args.length")
    app.menu("Search", "Find...")
    dialog = app.dialog("Search")
    choices = look_in_choices(dialog)
    expect("Current Method" in choices, f"Look in offers Current Method: {choices}")
    # The symbol page opens matching whole words, not prefixes.
    dialog.wait("page tab", "Find Symbol").click()
    whole = dialog.wait("check box", "Match Whole Word")
    expect(whole.checked, "Match Whole Word starts checked")
    expect(not dialog.wait("check box", "Match Prefix").checked, "Match Prefix starts unchecked")
    # Closed on the symbol page, the window opens again by Ctrl+H on the page with the replacement,
    # its find field with the keys.
    dialog.wait("push button", "Cancel").click()
    app.wait_closed("Search")
    app.focus_editor()
    s.key("ctrl+h")
    dialog = app.dialog("Search")
    tab = journey.wait_for(lambda: next((t for t in dialog.find_all("page tab") if t.selected), None),
                           "a chosen page tab", describe=dialog.dump)
    expect(tab.name == "Find Text", f"Ctrl+H opens the Find Text page, not {tab.name!r}")
    replace_with = journey.wait_for(lambda: dialog.find("label", "Replace with:"), "the Replace with field shown",
                                    describe=dialog.dump)
    expect(replace_with.showing, "the Replace with field shows")
    dialog.wait("push button", "Cancel").click()
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


ZONE = """public class Zone {
    Object fixed() {
        return new Object() {
            Zone withZone(Zone zone) { return zone; }
        };
    }
}
"""


def find_symbols(s, app, pattern):
    """Find All on the symbol page with its default options, as a person asks: the results pane's text.
    Asked again while the project's sources are still being read."""
    for attempt in range(10):
        app.menu("Search", "Find...")
        dialog = app.dialog("Search")
        tab = dialog.wait("page tab", "Find Symbol")
        tab.click()
        page = tab.children()[0]
        find_what = next(c for c in page.children() if c.role == "combo box")
        find_what.click()
        s.key("ctrl+a")
        journey.type_text(s, pattern)
        dialog.wait("push button", "Find All").click()
        results = journey.wait_for(lambda: (lambda p: p if "occurrence(s)" in p.text() else None)(
            results_pane(app)), "the search to end", timeout=60, describe=app.describe)
        text = results.text()
        if any(w.name == "Search" for w in app.windows()):
            dialog.wait("push button", "Cancel").click()
        if "still being read" not in text:
            return text
        time.sleep(2)
    return text


@case
def symbol_search_finds_a_member_of_an_anonymous_class(s):
    """Find Symbol lists the method of an anonymous class, named after the class whose code holds it."""
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"Zone.java": ZONE}, ["src/Zone.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Zone.java", "Zone.java in front", describe=app.describe)
    shown = 'Zone "Zone.new Object() {...}.withZone(Zone)"'
    text = find_symbols(s, app, "withZone")
    expect(shown in text, f"{shown!r} among the results:\n{text}")
    expect("1 occurrence(s)" in text, f"one match:\n{text}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def symbol_search_ignores_case_in_any_script(s):
    """Classes whose names begin with a capital outside ASCII are found by their small letters, with the
    page's default options, as their members are."""
    path = journey.write_workspace(s.path("work", "Demo"), "Demo",
                                   {"Übung.java": "public class Übung {\n    int grüße2;\n}\n",
                                    "Übung2.java": "public class Übung2 {\n}\n"},
                                   ["src/Übung.java", "src/Übung2.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() in ("Übung.java", "Übung2.java"), "a class in front",
                     describe=app.describe)
    # The page matches whole words when it opens.
    for pattern, shown in (("übung", 'Class: "Übung" - '), ("ÜBUNG2", 'Class: "Übung2" - ')):
        text = find_symbols(s, app, pattern)
        expect(shown in text, f"{shown!r} among the results for {pattern}:\n{text}")
        expect("1 occurrence(s)" in text, f"one match for {pattern}:\n{text}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


TWO_METHODS = """public class Main {
    public static void main(String[] args) {
        int count = args.length;
        count++;
    }

    static int other(int count) {
        return count;
    }
}
"""


def choose_look_in(app, s, dialog, choice):
    """Opens the Look in list and clicks the choice, as a person does."""
    combo = dialog.wait("combo box", match=lambda n: any(c.name == "Current Project" for c in n.walk(only_showing=False)))
    combo.click()
    item = journey.wait_for(lambda: next((w.find("menu item", choice) for w in app.windows()
                                          if w.find("menu item", choice) is not None), None),
                            f"{choice!r} offered", describe=app.describe)
    item.click()
    journey.wait_for(lambda: combo.chosen == choice, f"{choice!r} chosen",
                     describe=lambda: f"{combo.chosen!r} chosen in {combo.dump()}")


def open_replace(app, s, find, replace):
    """Search > Replace... with both fields typed in; answers the dialog."""
    app.menu("Search", "Replace...")
    dialog = app.dialog("Search")
    page = dialog.wait("page tab", "Find Text").children()[0]
    fields = page.children()
    find_what = next(c for c in fields if c.role == "combo box")
    replace_with = next(c for c in fields if c.role == "text")
    find_what.click()
    s.key("ctrl+a")
    s.type(find)
    replace_with.click()
    s.type(replace)
    return dialog


def find_all_in_method(app, s, editor, click_at, word, shown):
    """Find All of `word` in "Current Method" with the caret at `click_at`: the dialog and the results'
    text once it holds `shown`."""
    editor.click_text(click_at)
    dialog = journey.search_for(s, app, word)
    choose_look_in(app, s, dialog, "Current Method")
    dialog.wait("push button", "Find All").click()
    results = journey.wait_for(lambda: (lambda p: p if shown in p.text() else None)(results_pane(app)),
                               f"{shown!r} among the results", timeout=60, describe=app.describe)
    return dialog, results.text()


@case
def current_method(s):
    """Look in "Current Method": Replace All changes only the method around the caret, Find All lists
    only its lines."""
    root = s.path("work", "Demo")
    path = journey.write_workspace(root, "Demo", {"Main.java": TWO_METHODS}, ["src/Main.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Main.java", "Main.java in front", describe=app.describe)
    app.document_text().click_text("count++")
    dialog = open_replace(app, s, "count", "total")
    choose_look_in(app, s, dialog, "Current Method")
    dialog.wait("push button", "Replace All").click()
    report = message(app, "replaced")
    expect_equal(" ".join(report.text().split()), "2 occurrence(s) replaced.", "the report")
    report.press("OK")
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()
    editor = app.editor()
    expect_equal(editor.text(), TWO_METHODS.replace("int count = args", "int total = args").replace(
        "count++", "total++"), "the text after Replace All in the method")

    # Find All over the method around the caret: its lines only.
    dialog, text = find_all_in_method(app, s, editor, "total++", "t", "total++")
    expect("int total = args.length" in text, f"the method's first line is listed: {text!r}")
    for outside in ("public class Main", "static int other", "return count"):
        expect(outside not in text, f"{outside!r} lies outside the method: {text!r}")
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()
    app.exit_discarding_changes()
    s.check_stderr(app)


@case
def a_selection_over_lines_is_where_replace_all_works_not_what_it_finds(s):
    """Two lines selected, then Search > Replace...: Look in is "Current Selection" and the text to find
    is still the word searched before, not the lines; Replace All changes that word in the lines only."""
    root = s.path("work", "Demo")
    path = journey.write_workspace(root, "Demo", {"Main.java": TWO_METHODS}, ["src/Main.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Main.java", "Main.java in front", describe=app.describe)
    app.document_text().click_text("count++")
    # "count" searched for once, in the method.
    dialog, _ = find_all_in_method(app, s, app.editor(), "count++", "count", "count++")
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()
    # The two lines of main's body selected by keys, from the start of the first.
    editor = app.focus_editor()
    editor.click_text("        int count = args", into=0)
    s.key("Home", "shift+Down", "shift+Down")
    app.menu("Search", "Replace...")
    dialog = app.dialog("Search")
    page = dialog.wait("page tab", "Find Text").children()[0]
    find_what = next(c for c in page.children() if c.role == "combo box")
    entry = next((c for c in find_what.walk() if c.role == "text"), None)
    expect_equal(entry.text() if entry is not None else find_what.name, "count", "the text to find")
    combo = dialog.wait("combo box", match=lambda n: any(c.name == "Current Project" for c in n.walk(only_showing=False)))
    expect_equal(combo.chosen, "Current Selection", "Look in")
    replace_with = next(c for c in page.children() if c.role == "text")
    replace_with.click()
    s.key("ctrl+a")
    s.type("total")
    replace_all_once(app, s, dialog, "2 occurrence(s) replaced.")
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()
    expect_equal(app.editor().text(), TWO_METHODS.replace("int count = args", "int total = args").replace(
        "count++", "total++"), "the text after Replace All in the lines")
    app.exit_discarding_changes()
    s.check_stderr(app)


PARAMETER = """public class Main {
    static int total = 1;

    /** Adds the total to count. */
    static int other(int count) { return count + total; }

    public static void main(String[] args) {
        int count = args.length;
        System.out.println(other(count));
    }

    static {
        total = other(2);
    }
}
"""


@case
def method_parameter_replace(s):
    """Look in "Current Method" is the whole declaration, the caret on the method's name (a static
    block after it): Replace All renames a parameter in the signature as in the body (and the
    comment), nothing outside, and the project still builds; Find All lists the method's signature
    line."""
    root = s.path("work", "Demo")
    path = journey.write_workspace(root, "Demo", {"Main.java": PARAMETER}, ["src/Main.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Main.java", "Main.java in front", describe=app.describe)
    app.document_text().click_text("other(int", into=2)
    dialog = open_replace(app, s, "count", "n")
    whole = dialog.wait("check box", "Match whole word only")
    if not whole.checked:
        whole.click()
    journey.wait_for(lambda: whole.checked, "Match whole word only checked", timeout=10)
    choose_look_in(app, s, dialog, "Current Method")
    dialog.wait("push button", "Replace All").click()
    report = message(app, "replaced")
    expect_equal(" ".join(report.text().split()), "3 occurrence(s) replaced.", "the report")
    report.press("OK")
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()
    editor = app.editor()
    wanted = PARAMETER.replace("total to count", "total to n").replace(
        "other(int count) { return count + total", "other(int n) { return n + total")
    expect_equal(editor.text(), wanted, "the text after Replace All in the method")

    # Find All of the method's name in the method: its signature's line.
    dialog, text = find_all_in_method(app, s, editor, "n + total", "other", "occurrence(s) have been found")
    expect("static int other(int n)" in text, f"the signature's line is listed: {text!r}")
    expect("System.out.println(other(count))" not in text, f"main's call lies outside the method: {text!r}")
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()

    s.key("ctrl+s")
    journey.wait_for(lambda: "other(int n)" in journey.read(os.path.join(root, "src", "Main.java")), "Main.java saved")
    build = app.build_project()
    expect(">Build Process Completed" in build and "error" not in build,
           f"the project builds without an error:\n{build}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def open_big_text(s, root, lines):
    """Starts the program on a workspace whose big.txt holds `lines` lines of "alpha beta alpha gamma
    alpha delta" and a number, open with the caret at its start."""
    text = "".join(f"alpha beta alpha gamma alpha delta {i:07d}\n" for i in range(lines))
    path = journey.write_workspace(root, "Big", {"big.txt": text}, ["src/big.txt"])
    # Opening many megabytes takes its time on a busy machine (more in a sanitizer build).
    app = s.start(path, wait_window=False)
    app.main_window(timeout=400)
    app.wait_splash_gone()
    journey.wait_for(lambda: app.title().startswith("big.txt"), "big.txt in front", timeout=120,
                     describe=app.describe)
    app.document_text().click()
    s.key("ctrl+Home")
    return app


@case
def replace_all_900000(s):
    """Replace All over 900,000 matches of a 12.9 MB text file ends in seconds with its report, the
    window answers the next key at once, and one Undo takes every replacement back."""
    lines = 300000
    root = s.path("work", "Big")
    app = open_big_text(s, root, lines)
    dialog = open_replace(app, s, "alpha", "omega")
    choose_look_in(app, s, dialog, "Current Document")
    started = time.monotonic()
    dialog.wait("push button", "Replace All").click()
    report = message(app, "replaced", timeout=240)
    took = time.monotonic() - started
    print(f"Replace All of {3 * lines} matches: report after {took:.1f} s")
    expect_equal(" ".join(report.text().split()), f"{3 * lines} occurrence(s) replaced.", "the report")
    report.press("OK")
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()

    # The window answers: a key typed at the start shows there at once.
    editor = app.focus_editor()
    s.key("ctrl+Home")
    started = time.monotonic()
    s.type("X")
    journey.wait_for(lambda: editor.acc.queryText().getText(0, 11) == "Xomega beta", "the typed key at the start",
                     timeout=30, describe=lambda: repr(editor.acc.queryText().getText(0, 40)))
    print(f"the key typed after it showed within {time.monotonic() - started:.1f} s")
    s.key("ctrl+s")
    saved = os.path.join(root, "src", "big.txt")
    journey.wait_for(lambda: journey.read(saved).startswith("Xomega"), "big.txt saved", timeout=60)
    written = journey.read(saved)
    expect_equal((written.count("omega"), written.count("alpha")), (3 * lines, 0), "omega and alpha in the file")
    # One Undo takes the key back, the next every replacement.
    s.key("ctrl+z")
    s.key("ctrl+z")
    journey.wait_for(lambda: editor.acc.queryText().getText(0, 11) == "alpha beta ", "every replacement undone",
                     timeout=60, describe=lambda: repr(editor.acc.queryText().getText(0, 40)))
    app.exit_discarding_changes()
    s.check_stderr(app)


@case
def read_only_replace(s):
    """Replace All over a folder with a read-only file leaves it unchanged and says so."""
    root = s.path("work", "Demo")
    path = journey.write_workspace(root, "Demo", {"Main.java": MAIN, "A.java": "class A { int count; }\n",
                                                  "B.java": "class B { int count; }\n"}, ["src/Main.java"])
    locked = os.path.join(root, "src", "B.java")
    os.chmod(locked, 0o444)
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Main.java", "Main.java in front", describe=app.describe)
    dialog = open_replace(app, s, "count", "total")
    dialog.wait("push button", "Replace All").click()
    # Over the whole project: asked first.
    message(app, "Replace all 'count' by 'total'").press("Yes")
    report = message(app, "replaced")
    # The message box wraps its lines where it likes.
    text = " ".join(report.text().split())
    expect("1 file(s) were skipped" in text, f"the report counts the file skipped: {text!r}")
    expect(f"Cannot write {locked}: the file is read-only" in text, f"the report names the file: {text!r}")
    report.press("OK")
    dialog.wait("push button", "Cancel").click()
    expect_equal(journey.read(locked), "class B { int count; }\n", "the read-only file's text")
    expect_equal(stat.S_IMODE(os.stat(locked).st_mode), 0o444, "the read-only file's mode")
    expect_equal(journey.read(os.path.join(root, "src", "A.java")), "class A { int total; }\n", "the other file")
    # The open file was replaced in its editor: saved, it holds the new text.
    app.document_text().click()
    s.key("ctrl+s")
    journey.wait_for(lambda: "int total = args.length" in journey.read(os.path.join(root, "src", "Main.java")),
                     "Main.java saved with the replacement")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


FOLDED = """public class Main {
    static int count = 1;

    static int twice(int n) {
        int twice = n * 2;
        return twice;
    }

    static int more() {
        return count + 1;
    }

    static int half(int n) {
        return n / 2;
    }
}
"""


def replace_all_once(app, s, dialog, report_text):
    """Replace All in the open dialog; the report read and closed."""
    dialog.wait("push button", "Replace All").click()
    report = message(app, "replaced")
    expect_equal(" ".join(report.text().split()), report_text, "the report")
    report.press("OK")


@case
def replace_all_leaves_blocks_without_a_match_collapsed(s):
    """Replace All over a Java file with two methods collapsed, one of them between two matches:
    neither holds a match and both stay collapsed; one Undo takes every replacement back."""
    root = s.path("work", "Demo")
    path = journey.write_workspace(root, "Demo", {"Main.java": FOLDED}, ["src/Main.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Main.java", "Main.java in front", describe=app.describe)
    editor = app.focus_editor()
    for line in (13, 4):
        collapse(s, app, editor, line)
    s.screenshot("two-collapsed")
    # "count" on lines 2 and 10: the block of twice lies between them, the one of half after them.
    s.key("ctrl+Home")
    dialog = open_replace(app, s, "count", "total")
    choose_look_in(app, s, dialog, "Current Document")
    replace_all_once(app, s, dialog, "2 occurrence(s) replaced.")
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()
    editor = app.editor()
    expect_equal(editor.text(), FOLDED.replace("count", "total"), "the text after Replace All")
    s.screenshot("after-replace-all")
    for line in (4, 13):
        expect(not shown(editor, line + 1), f"the block of line {line}, which holds no match, stays collapsed")
    expect(shown(editor, 10), "the line of a replacement shows")
    app.focus_editor()
    s.key("ctrl+z")
    journey.wait_for(lambda: app.editor().text() == FOLDED, "one Undo takes every replacement back",
                     describe=lambda: app.editor().text())
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def results_pane(app):
    """The text of the Search results pane, its tab chosen first as a person would to read it."""
    tab = app.main_window().wait("page tab", "Search")
    if not tab.selected:
        tab.click()
        journey.wait_for(lambda: tab.selected, "the Search tab to be chosen", describe=app.describe)
    return tab.parent().parent().wait("text", match=lambda n: n.parent().role == "scroll pane")


@case
def a_result_lands_on_its_match_after_an_edit_above_it(s):
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"Main.java": MAIN}, ["src/Main.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Main.java", "Main.java in front", describe=app.describe)
    app.document_text().click_text("args.length")
    dialog = journey.search_for(s, app, "count")
    dialog.wait("push button", "Find All").click()
    results = journey.wait_for(lambda: (lambda p: p if "int count = args.length" in p.text() else None)(
        results_pane(app)), "the match among the results", timeout=60, describe=app.describe)
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()

    # Two lines typed above the match since the search.
    editor = app.focus_editor()
    s.key("ctrl+Home")
    s.type("// one\n// two\n")
    journey.wait_for(lambda: editor.text().startswith("// one\n// two\n"), "the lines typed", describe=app.describe)
    s.key("ctrl+End")

    # Near the start of the result's line: its path may run past the pane's right edge.
    text = results.text()
    x, y = results.character_point(text.rindex("\n", 0, text.index("int count = args.length")) + 3)

    def on_the_match():
        editor = app.focused_editor()
        return editor if editor is not None and editor.caret_line() == (5, 13) else None

    for attempt in range(3):
        s.click_at(x, y, count=2)
        try:
            journey.wait_for(on_the_match, "the caret on the match, two lines down", timeout=10)
            break
        except journey.JourneyFailure:
            if attempt == 2:
                raise journey.JourneyFailure(
                    f"the caret is at {journey._safe(lambda: app.focused_editor().caret_line(), None)}, "
                    "not on the match at line 5, column 13")
    expect(app.editor().text()[app.editor().caret():].startswith("count = args.length"),
           "the caret stands before the match")

    # The pane's menu clears its results.
    results = results_pane(app)
    rx, ry, rw, rh = results.extents()
    s.click_at(rx + rw // 2, ry + rh // 2, button=3)
    menu = app.context_menu()
    menu.wait("menu item", "Clear").expect_enabled().click()
    journey.wait_for(lambda: results.text() == "", "the results pane to be empty",
                     describe=lambda: repr(results.text()))
    app.exit_discarding_changes()
    s.check_stderr(app)


def progress_window(s):
    """Where the progress window of a long run shows, or None."""
    return s.window_box("^Occurrence Marker Progress Bar$")


def coloured_pixels(picture):
    """Pixels of a clear colour: the bar's fill, where a blank window holds only greys."""
    n = 0
    for y in range(picture.height):
        for x in range(picture.width):
            r, g, b = picture.pixel(x, y)
            if max(r, g, b) - min(r, g, b) > 60:
                n += 1
    return n


@case
def a_long_mark_all_shows_its_bar_moving(s):
    """Mark All of "a" over 3,000,000 matches runs for seconds: its progress window shows a bar that
    grows."""
    app = open_big_text(s, s.path("work", "Big"), 300000)
    dialog = journey.search_for(s, app, "a")
    dialog.wait("push button", "Mark All").click()

    # The window is asked of the display, not the program: often, since the run lasts seconds.
    journey.wait_for(lambda: progress_window(s), "the progress window", timeout=120, interval=0.1)
    # What it shows while the run goes on: the bar's fill, in shots half a second apart.
    fills = []
    shots = 0
    while shots < 40:
        journey.journey_pause(0.5)
        box = progress_window(s)
        if box is None:
            break
        try:
            picture = s.screenshot(f"progress-{shots}", box)
        except journey.JourneyFailure:
            break
        shots += 1
        if progress_window(s) is None:
            break  # the window went while the shot was taken: the shot may show what was under it
        fills.append(coloured_pixels(picture))
    print(f"the bar's fill in {len(fills)} shots: {fills}")
    # A window on its way out may be found and shot after its bar was wiped.
    while fills and fills[-1] == 0:
        fills.pop()
    expect(len(fills) >= 2, f"the run lasted long enough for two shots of its bar: fills {fills}")
    expect(max(fills) > 0, f"the progress window shows a bar: fills {fills}")
    expect(fills[-1] > fills[0], f"the bar grows while the run goes on: fills {fills}")
    journey.wait_for(lambda: progress_window(s) is None, "the progress window to go", timeout=240)
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()
    app.menu("File", "Exit")
    expect_equal(app.wait_exit(timeout=120), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
