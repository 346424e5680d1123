#!/usr/bin/python3
"""The Search dialog as a user meets it: the places "Look in" offers inside a Java method, and
Replace All over a folder holding a file the user may not write."""
import os
import stat

import journey
from journey import case, expect, expect_equal

MAIN = """public class Main {
    public static void main(String[] args) {
        int count = args.length;
    }
}
"""


def look_in_choices(dialog):
    combo = dialog.wait("combo box", match=lambda n: any(c.name == "Current Project" for c in n.walk(only_showing=False)))
    return [c.name for c in combo.walk(only_showing=False) if c.role == "menu item"]


def message(app, piece):
    """The message box whose text holds `piece` (the Search dialog has labels and buttons too)."""

    def find():
        for window in app.windows():
            if window.role in ("alert", "dialog", "frame") and window.name != "Search":
                if window.find("push button") is not None:
                    shown = journey.Question(window)
                    if piece in shown.text():
                        return shown
        return None

    return journey.wait_for(find, f"a message saying {piece!r}", describe=app.describe)


@case
def look_in(s):
    """Look in offers Current Method inside a method of a Java file."""
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"Main.java": MAIN}, ["src/Main.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Main.java", "Main.java in front", describe=app.describe)
    app.document_text().click_text("args.length")
    app.menu("Search", "Find...")
    dialog = app.dialog("Search")
    choices = look_in_choices(dialog)
    expect("Current Method" in choices, f"Look in offers Current Method: {choices}")
    dialog.wait("push button", "Cancel").click()
    app.exit({"Save current workspace?": "No"})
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
    app.menu("Search", "Replace...")
    dialog = app.dialog("Search")
    page = dialog.wait("page tab", "Find Text").children()[0]
    fields = page.children()
    find_what = next(c for c in fields if c.role == "combo box")
    replace_with = next(c for c in fields if c.role == "text")
    find_what.click()
    s.key("ctrl+a")
    s.type("count")
    replace_with.click()
    s.type("total")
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


if __name__ == "__main__":
    journey.main()
