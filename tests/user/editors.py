#!/usr/bin/python3
"""Editing a text file as a new user does: the go-to-line dialog, Enter, the Edit menu, the status bar
and the find box."""
import journey
from journey import case, expect, expect_equal

NOTES = "first\nblock {\n    inner\n    }\nlast\n"


def go_to_line(s, app, line):
    """Search > Goto > Go To Line by its key: the number typed and Enter, as a person does."""
    s.key("ctrl+g")
    app.dialog("Goto")
    s.type(str(line))
    s.key("Return")
    journey.wait_for(lambda: not any(w.name == "Goto" for w in app.windows()), "the Goto dialog to close",
                     describe=app.describe)


def discard_and_exit(app):
    """File > Exit, the changed files discarded in the Save Files dialog."""
    app.menu("File", "Exit")
    app.dialog("Save Files").wait("push button", "Discard All").click()
    expect_equal(app.wait_exit(), 0, "the exit status")


@case
def go_to_line_then_typing_keeps_the_text(s):
    path = journey.write(s.path("work", "notes.txt"), NOTES)
    app = s.start(path)
    editor = app.editor()

    # Line 4 holds "    }". End and Enter there must not take the brace with them, and the new line
    # keeps the indentation of the line before it; the keys go to the text without a click.
    go_to_line(s, app, 4)
    s.key("End", "Return")
    s.type("x")
    journey.wait_for(lambda: "x" in editor.text(), "the typed letter in the text", describe=app.describe)
    expect_equal(editor.text(), "first\nblock {\n    inner\n    }\n    x\nlast\n", "the text after End, Enter, x")
    expect_equal(editor.selected_text(), "", "the selection after typing")
    # The caret keys move the caret and select nothing.
    s.key("Up", "End")
    expect_equal(editor.caret_line(), (4, 6), "the caret after Up, End")
    expect_equal(editor.selected_text(), "", "the selection after Up, End")

    # Edit > Undo follows the editor: there is something to undo.
    enabled, _ = app.menu_state("Edit", "Undo")
    expect(enabled, "Edit > Undo is enabled after typing")

    # Insert switches to overtype, and the status bar says so at once.
    s.key("Insert")
    journey.wait_for(lambda: "OVR" in app.status_texts(), "OVR in the status bar",
                     describe=lambda: repr(app.status_texts()))
    s.key("Insert")
    journey.wait_for(lambda: "OVR" not in app.status_texts(), "OVR to leave the status bar",
                     describe=lambda: repr(app.status_texts()))

    # F3 with an empty find box opens the search dialog.
    s.key("F3")
    search = app.dialog("Search")
    s.key("Escape")
    journey.wait_for(lambda: not search.showing, "the Search dialog to close", describe=app.describe)

    discard_and_exit(app)
    expect_equal(journey.read(path), NOTES, "the file on disk (not saved)")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
