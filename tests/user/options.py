#!/usr/bin/python3
"""The Options dialog opened from the Tools menu: its File Association page read row by row, left with
Cancel, and applied on a first start that opened a file."""
import os

import journey
from journey import case, expect, expect_equal


def open_options(app):
    """Tools > Options...: the dialog and its tree of pages."""
    app.menu("Tools", "Options...")
    dialog = app.dialog("Options")
    return dialog, dialog.wait(("tree", "tree table"))


@case
def options_lists_its_pages_and_cancel_closes_it(s):
    app = s.start()
    dialog, tree = open_options(app)
    pages = [n.name for n in tree.find_all(("table cell", "tree item", "list item")) if n.name]
    for page in ("General", "Editor", "Syntax"):
        expect(page in pages, f"the page tree lists {page!r}; it lists {pages}")

    # The file types, each row read by its name; choosing one shows its extensions.
    tree.find(("tree item", "table cell"), "File Association").click()
    row = dialog.wait("table cell", "Java Source Code")
    names = [n.name for n in dialog.find_all("table cell") if n.name]
    for kind in ("Cascading Style Sheets", "HTML Page", "TALVOR Workspace File", "XML File"):
        expect(kind in names, f"the File Association rows name {kind!r}; they name {names}")
    row.click()
    extensions = dialog.edit_by_label("Extension")
    journey.wait_for(lambda: extensions.text() == "java", "the extensions of Java Source Code",
                     describe=lambda: repr(extensions.text()))
    dialog.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)
    expect(app.running(), "the program still runs")
    app.menu("File", "Exit")
    app.wait_exit()
    s.check_stderr(app)


@case
def restore_to_default_on_the_editor_page(s):
    app = s.start()
    dialog, tree = open_options(app)
    tree.find(("tree item", "table cell"), "Editor").click()
    tab = dialog.edit_by_label("Tab Width")
    indent = dialog.edit_by_label("Indent Width")
    journey.wait_for(lambda: tab.text() == "4", "the first run's tab width", describe=lambda: repr(tab.text()))
    space = dialog.wait("check box", "Insert space instead of tab")
    if not space.checked:
        space.click()
    journey.wait_for(lambda: space.checked, "spaces for tabs", timeout=10)
    dialog.wait("push button", "Restore to default").click()
    journey.wait_for(lambda: (tab.text(), indent.text()) == ("8", "8"), "the page's default widths, 8 and 8",
                     timeout=10, describe=lambda: repr((tab.text(), indent.text())))
    expect(not space.checked, "Restore clears \"Insert space instead of tab\"")
    expect(not indent.enabled, "the indent width is greyed with tabs")
    expect(not dialog.wait("check box", "Backspace unindent").checked, "Restore clears \"Backspace unindent\"")
    dialog.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)
    app.exit()
    s.check_stderr(app)


@case
def a_first_start_with_a_file_applies_the_default_folder(s):
    # The first start opens the file given: no sample is copied, nothing makes the documents folder.
    source = journey.write(s.path("work", "Note.java"), "class Note {}\n")
    data = os.path.join(s.home, "TALVOR Pro")
    app = s.start(source)
    journey.wait_for(lambda: "Note.java" in app.document_tabs(), "Note.java open", describe=app.describe)
    app.menu("Tools", "Options...")
    dialog = app.dialog("Options")
    # The General page names the documents folder, which no step of this start had to make.
    dialog.wait("text", match=lambda n: n.text().rstrip("/") == data)
    dialog.wait("push button", "OK").click()
    # Taken: no message, the dialog closes, and the folder it names is there.
    def message_or_closed():
        windows = app.windows()
        for window in windows:
            if window.name != "Options" and window.role in ("alert", "dialog", "frame") and \
                    window.find("menu bar") is None and window.find("push button") is not None:
                return journey.Question(window)
        return "closed" if not any(w.name == "Options" for w in windows) else None

    outcome = journey.wait_for(message_or_closed, "the Options dialog to close or a message",
                               describe=app.describe)
    expect(outcome == "closed", f"OK takes the default folder, yet it says {getattr(outcome, 'text', str)()!r}")
    expect(os.path.isdir(data), f"the default folder {data} exists")
    app.menu("File", "Exit")
    expect_equal(app.wait_exit(), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
