#!/usr/bin/python3
"""Files another program changes. One its editor holds typing of, not yet saved, opened again from the
project tree: the program asks before it reloads, names the file, says that reloading throws the
typing away, and keeps it when told No, whatever the option "Silently reload external modified
files" says. A file copied and its original deleted in a file manager: the class both declared
stays known from the copy."""
import os
import shutil

import journey
from journey import case, expect, expect_equal

TYPED = "// typed here, not saved"
THEIRS = "// appended by another program\n"


def sample_path(s):
    return os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "src", "Hello.java")


def type_at_end(s, app, text):
    editor = app.focus_editor()
    s.key("ctrl+End")
    s.type(text)
    journey.wait_for(lambda: text in editor.text(), "the typed text in the editor", describe=app.describe)
    journey.wait_for(lambda: "Hello.java*" in app.document_tabs(), "the tab's modified mark", describe=app.describe)


def select_row(app, find, what):
    """Clicks the row on its text's start until it shows selected, as a person clicks again when the
    tree laid its rows out anew under the pointer."""

    def selected():
        row = find()
        if row is None:
            return None
        if row.selected:
            return row
        _, _, _, h = row.extents()
        row.click(at=(24, h // 2))
        journey.journey_pause(0.6)  # longer than a double-click
        return row if row.selected else None

    return journey.wait_for(selected, what, timeout=60, describe=app.describe)


def open_from_the_tree(s, app):
    """Double-clicks Hello.java in the project tree, its Source row opened first."""
    frame = app.main_window()
    if frame.find("tree item", "Hello.java") is None:
        select_row(app, lambda: next((n for n in frame.find_all("tree item") if n.name.startswith("Source ")), None),
                   "the Source row selected")
        s.key("Right")
    row = select_row(app, lambda: frame.find("tree item", "Hello.java"), "the Hello.java row selected")
    _, _, _, h = row.extents()
    row.click(at=(24, h // 2), count=2)


def reload_question(app, path):
    question = app.question(timeout=60)
    text = " ".join(question.text().split())  # the box breaks long lines
    expect("modified externally, reload?" in text, f"the question says the file changed: {text!r}")
    expect(path in text, f"the question names the file: {text!r}")
    expect("Yes throws away the changes made in the editor and not saved" in text,
           f"the question says what Yes throws away: {text!r}")
    return question


def asked_about_the_change(s, app, path):
    """The reload question: asked at once when the folder watcher sees the change while the window
    keeps the focus, else when the file is opened from the project tree."""
    if app.question_within(10) is None:
        open_from_the_tree(s, app)
    return reload_question(app, path)


def turn_on_silent_reload(app):
    app.menu("Tools", "Options...")
    dialog = app.dialog("Options")
    tree = dialog.wait(("tree", "tree table"))
    tree.find(("tree item", "table cell"), "General").click()
    box = dialog.wait("check box", "Silently reload external modified files")
    if not box.checked:
        box.click()
    journey.wait_for(lambda: box.checked, "the option ticked", timeout=10)
    dialog.wait("push button", "OK").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)


@case
def silent_reload_asks_before_it_throws_away_typing(s):
    app = s.start()
    path = sample_path(s)
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    turn_on_silent_reload(app)
    type_at_end(s, app, TYPED)
    with open(path, "a") as f:
        f.write(THEIRS)
    theirs = journey.read(path)
    asked_about_the_change(s, app, path).press("No")
    journey.journey_pause(1)
    editor = app.focus_editor()
    expect(TYPED in editor.text(), "No keeps the typed line")
    expect("Hello.java*" in app.document_tabs(), f"the tab keeps its modified mark: {app.document_tabs()}")
    expect_equal(journey.read(path), theirs, "the file after No")

    # With nothing typed since the last save, the option reloads without a question.
    s.key("ctrl+s")
    app.question(timeout=60).press("Yes")  # the file changed on disk since: overwrite it
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the saved tab", describe=app.describe)
    with open(path, "a") as f:
        f.write("// appended once more\n")
    open_from_the_tree(s, app)
    journey.wait_for(lambda: "// appended once more" in app.focus_editor().text(), "the silently reloaded text",
                     describe=app.describe)
    expect(app._open_question() is None, "no question for a document without unsaved changes")
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


@case
def the_reload_question_names_the_file_and_what_yes_throws_away(s):
    app = s.start()
    path = sample_path(s)
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    type_at_end(s, app, TYPED)
    with open(path, "a") as f:
        f.write(THEIRS)
    asked_about_the_change(s, app, path).press("Yes")
    journey.wait_for(lambda: THEIRS.strip() in app.focus_editor().text(), "the file's text in the editor",
                     describe=app.describe)
    expect(TYPED not in app.editor().text(), "Yes took the disk's text, as it said")
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the tab without its modified mark",
                     describe=app.describe)
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


@case
def a_file_deleted_and_one_changed_while_the_window_keeps_the_focus(s):
    """Another program deletes one open file and rewrites another while the window keeps the focus:
    the deleted one is told and marked as not saved, the changed one is asked about and reloaded,
    each once."""
    root = s.path("work", "Pair")
    cws = journey.write_workspace(root, "Pair", {"pair/Gone.java": "package pair;\n\nclass Gone {}\n",
                                                 "pair/Kept.java": "package pair;\n\nclass Kept {}\n"},
                                  ["src/pair/Kept.java", "src/pair/Gone.java"])
    gone = os.path.join(root, "src", "pair", "Gone.java")
    kept = os.path.join(root, "src", "pair", "Kept.java")
    app = s.start(cws)
    journey.wait_for(lambda: {"Gone.java", "Kept.java"} <= set(app.document_tabs()), "both files open",
                     timeout=60, describe=app.describe)
    app.to_front("Kept.java")
    app.focus_editor()

    os.remove(gone)
    told = app.question(timeout=60)
    text = " ".join(told.text().split())
    expect(gone in text and "deleted" in text, f"the message names the deleted file: {text!r}")
    # The tab is marked before the box shows: the box itself must go before another may be looked for.
    box = told.node.name
    told.press("OK")
    app.wait_closed(box)
    journey.wait_for(lambda: "Gone.java*" in app.document_tabs(), "the deleted file's tab marked as not saved",
                     describe=app.describe)
    again = app.question_within(5)
    expect(again is None, f"told once: {again and again.text()!r}")

    journey.write(kept, "package pair;\n\nclass Kept {\n    int added;\n}\n")
    question = app.question(timeout=60)
    text = " ".join(question.text().split())
    expect("modified externally, reload?" in text and kept in text, f"the question names the file: {text!r}")
    box = question.node.name
    question.press("Yes")
    app.wait_closed(box)
    journey.wait_for(lambda: "int added;" in app.focus_editor().text(), "the changed file's text in the editor",
                     describe=app.describe)
    again = app.question_within(5)
    expect(again is None, f"asked once: {again and again.text()!r}")
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


TWIN = """package demo;

class Twin {
    int size() {
        return 2;
    }
}
"""

USE_TWIN = """package demo;

public class Use {
    int count(Twin twin) {
        
        return 0;
    }
}
"""


def open_rows(s, app, *names):
    """Opens the project tree's rows one below the other (a name ending in "/" is a row's start)."""
    frame = app.main_window()
    for name in names:
        match = (lambda n, name=name: n.name.startswith(name[:-1])) if name.endswith("/") else \
            (lambda n, name=name: n.name == name)
        row = select_row(app, lambda: next((n for n in frame.find_all("tree item") if match(n)), None),
                         f"the row {name!r} selected")
        if not row.has("expanded"):
            s.key("Right")
            journey.wait_for(lambda: row.has("expanded"), f"{name!r} to open", describe=app.describe)


def twin_members_listed(s, app, editor):
    """Types "twin." on the empty line and answers the list that comes, closed again and its text erased."""
    s.type("twin.")
    entries = app.member_list(timeout=120)
    s.key("Escape", *["BackSpace"] * len("twin."))
    journey.wait_for(lambda: editor.current_line_text().strip() == "", "the line empty again",
                     describe=lambda: repr(editor.current_line_text()))
    return entries


@case
def a_class_stays_known_when_the_first_of_its_two_files_goes(s):
    """A file copied beside itself in a file manager declares its class a second time; the first file
    deleted there, the class stays known from the copy: its members are listed, its declaration is
    found in the copy, and the Package View lists it in its package."""
    root = s.path("work", "Demo")
    path = journey.write_workspace(root, "Demo", {"demo/Twin.java": TWIN, "demo/Use.java": USE_TWIN},
                                   ["src/demo/Use.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Use.java", "Use.java in front", describe=app.describe)
    open_rows(s, app, "Source /", "demo")
    frame = app.main_window()
    frame.wait("tree item", "Twin.java", timeout=60)
    app.document_text().click()
    editor = app.editor()
    editor.click_text("        \n        return", into=0)
    s.key("End")
    entries = twin_members_listed(s, app, editor)
    expect("size()  -  int" in entries, f"Twin's members: {entries}")

    # The copy, made as a file manager makes it; the list waits until the program has read it.
    original = os.path.join(root, "src", "demo", "Twin.java")
    shutil.copyfile(original, os.path.join(root, "src", "demo", "TwinCopy.java"))
    frame.wait("tree item", "TwinCopy.java", timeout=60)
    twin_members_listed(s, app, editor)
    os.remove(original)
    journey.wait_for(lambda: frame.find("tree item", "Twin.java") is None, "the deleted file's row to go",
                     timeout=60, describe=app.describe)
    entries = twin_members_listed(s, app, editor)
    expect("size()  -  int" in entries, f"Twin's members from the copy: {entries}")
    editor.click_text("Twin twin", modifiers=("ctrl",))

    def copy_in_front():
        editor = app.focused_editor()
        return app.active_document_tab() == "TwinCopy.java" and editor is not None and \
            editor.selected_text() == "Twin" and editor

    journey.wait_for(copy_in_front, "TwinCopy.java in front with Twin selected", timeout=60,
                     describe=lambda: f"in front: {app.active_document_tab()!r}\n" + app.describe())
    # The package's classes in the Package View.
    if app.menu_state("View", "Package View")[1]:
        app.menu("View", "Package View")
    app.menu("View", "Package View")
    tab = frame.wait("page tab", "Package View", only_showing=False)
    journey.wait_for(lambda: tab.selected, "the Package View tab to be chosen", describe=app.describe)
    # The pane group holding the tab: the Outline, beside it, shows no more.
    pane = tab.parent().parent()
    pane.wait("tree item", "demo", timeout=60).click()
    pane.wait("tree item", "Use", timeout=30)
    journey.wait_for(lambda: pane.find("tree item", "Twin"), "Twin among the package's classes", timeout=30,
                     describe=lambda: pane.dump())
    s.screenshot("package-view-twin", pane.extents())
    app.exit_discarding_changes()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
