"""Steps the folding journeys share: finding a line's text, seeing whether a line is drawn, folding a
block by its key."""
import journey


def offset_in(text, line, what, after=False):
    """The offset of `what` on the 1-based line of the text (just after it with `after`)."""
    start = 0
    for _ in range(line - 1):
        start = text.index("\n", start) + 1
    at = text.index(what, start)
    return at + len(what) if after else at


def shown(editor, line):
    """Whether the 1-based line is drawn (not hidden in a collapsed block)."""
    return editor.line_extents(line)[3] > 0


def go_to(app, editor, line):
    """Go To Line, then the caret there in the focused editor, as a person waits to see it."""
    app.go_to_line(line)
    journey.wait_for(lambda: app.focused_editor() is not None and editor.caret_line() == (line, 1),
                     f"the caret at the start of line {line}", describe=lambda: f"caret at {editor.caret_line()}")


def collapse(s, app, editor, line):
    """Edit > Folding > Toggle Fold by its key on the 1-based header line; waits for the lines to go."""
    go_to(app, editor, line)
    s.key("alt+comma")
    journey.wait_for(lambda: not shown(editor, line + 1), f"the block of line {line} to fold", describe=app.describe)
