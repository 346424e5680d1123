#!/usr/bin/python3
"""Folding as a person uses it: the fold box in the margin, the placeholder of a collapsed block, the
folds a Java file opens with, Delete on a collapsed block and its undo, Collapse All."""
import time

import journey
from journey import case, expect, expect_equal

CSS = "body {\n  color: red;\n  margin: 0;\n}\np { color: blue; }\n"

JAVA = """import static java.lang.Math.max;
import static java.lang.Math.min;
import java.util.List;

public class Shapes {
    /**
     * The area.
     */
    int area(int w, int h) {
        return max(w, 0) * min(h, 9);
    }

    public int side() {
        return 4;
    }
}
"""

# Imports and methods fold when a Java file opens.
SETTINGS = """<settings>
    <options version="010100">
        <editor>
            <folding foldMethods="1" foldInnerClasses="0" foldImports="1" foldJavadocs="0" foldComments="0" />
        </editor>
    </options>
</settings>
"""

# The colours the editors' set-up chose: the fold box's edge beside an expanded and a collapsed header,
# the placeholder box's frame.
OPEN_BOX = (0, 0, 255)
CLOSED_BOX = (0, 0, 0)
PLACEHOLDER = (128, 128, 128)


def shown(editor, line):
    """Whether the 1-based line is drawn (not hidden in a collapsed block)."""
    return editor.line_extents(line)[3] > 0


def fold_box(s, editor, line, colour):
    """The middle of the fold box drawn in the margin beside the line, found by its colour: OPEN_BOX
    beside an expanded header, CLOSED_BOX beside a collapsed one."""
    x, y, w, h = editor.extents()
    text_left, top, _, height = editor.line_extents(line)
    picture = s.screenshot(f"margin-{line}", (x, top, text_left - x, height))
    points = [(px, py) for py in range(picture.height) for px in range(picture.width)
              if picture.pixel(px, py) == colour]
    expect(points, f"a fold box of {colour} beside line {line}")
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return x + (min(xs) + max(xs)) // 2, top + (min(ys) + max(ys)) // 2


def placeholder_rows(s, editor, lines, name, wanted=None, timeout=5):
    """The shown lines among `lines` whose row holds a placeholder box (a run of its frame colour);
    with `wanted`, read again until they are those or the timeout passes (the control paints after
    its fold state changed)."""
    deadline = time.monotonic() + timeout
    while True:
        found = _placeholder_rows_once(s, editor, lines, name)
        if wanted is None or found == wanted or time.monotonic() > deadline:
            return found
        time.sleep(0.2)


def _placeholder_rows_once(s, editor, lines, name):
    x, y, w, h = editor.extents()
    picture = s.screenshot(name, (x, y, w, h))
    found = []
    for line in lines:
        left, top, _, height = editor.line_extents(line)
        if height == 0:
            continue
        for row in range(top - y, top - y + height):
            run = 0
            for column in range(left - x, w):
                run = run + 1 if picture.pixel(column, row) == PLACEHOLDER else 0
                if run >= 10:
                    break
            if run >= 10:
                found.append(line)
                break
    return found


@case
def fold_box_folds_a_css_rule(s):
    path = journey.write(s.path("work", "site.css"), CSS)
    app = s.start(path)
    editor = app.editor()
    below = editor.line_extents(5)[1]

    # One click hides the rule's body: the last rule moves up to the second row.
    s.click_at(*fold_box(s, editor, 1, OPEN_BOX))
    journey.wait_for(lambda: not shown(editor, 2), "the rule's body to hide", describe=app.describe)
    expect(not shown(editor, 3) and not shown(editor, 4), "the whole body is hidden")
    expect(editor.line_extents(5)[1] < below, "the rows below moved up")
    # The header stays readable and its placeholder box stands for the body.
    expect_equal(placeholder_rows(s, editor, [1, 5], "css-collapsed", [1]), [1],
                 "the lines drawn with a placeholder box")

    # A second click shows it again.
    s.click_at(*fold_box(s, editor, 1, CLOSED_BOX))
    journey.wait_for(lambda: shown(editor, 2), "the rule's body to show", describe=app.describe)
    expect_equal(editor.line_extents(5)[1], below, "the last rule's row")
    expect_equal(editor.text(), CSS, "the text")

    # A click in the fold margin beside a line of the rule's body, not its header, folds nothing.
    box_x, _ = fold_box(s, editor, 1, OPEN_BOX)
    _, top, _, height = editor.line_extents(3)
    s.click_at(box_x, top + height // 2)
    journey.journey_pause(0.5)
    expect(shown(editor, 2) and shown(editor, 3) and shown(editor, 4),
           "the rule's body stays shown after a click beside its second line")
    expect_equal(editor.line_extents(5)[1], below, "the last rule's row after that click")
    app.exit()
    s.check_stderr(app)


@case
def java_blocks_fold_delete_and_undo(s):
    journey.write(s.path("home", ".config", "talvor", "settings.xml"), SETTINGS)
    path = journey.write(s.path("work", "Shapes.java"), JAVA)
    app = s.start(path)
    editor = app.editor()

    # The imports (static ones first) and both methods, package-private or public, open folded.
    journey.wait_for(lambda: not shown(editor, 2), "the imports to fold", describe=app.describe)
    for line, what in ((3, "the last import"), (10, "area's body"), (14, "side's body")):
        expect(not shown(editor, line), f"{what} is folded on open")
    expect(shown(editor, 6), "the doc comment stays open")
    journey.wait_for(lambda: "Initializing style... Completed" in app.status_texts(),
                     "the status bar to say the colouring completed", describe=lambda: repr(app.status_texts()))

    # The fold commands by kind are there to use: the doc comment folds and opens from the Edit menu.
    app.menu("Edit", "Folding", "Collapse All JavaDoc")
    journey.wait_for(lambda: not shown(editor, 7), "the doc comment to fold", describe=app.describe)
    expect(shown(editor, 9), "the method after it stays in view")
    app.menu("Edit", "Folding", "Expand All JavaDoc")
    journey.wait_for(lambda: shown(editor, 7), "the doc comment to open", describe=app.describe)
    for command in ("Collapse All Java Comment", "Expand All Java Comment"):
        expect(app.menu_state("Edit", "Folding", command)[0], f"Edit > Folding > {command} is enabled")

    # Delete at the collapsed method's "{" takes the whole block as one step, and says so.
    app.go_to_line(9)
    s.key("End", "Left")  # End goes past the block, Left back to its "{"
    s.key("Delete")
    journey.wait_for(lambda: "return max" not in editor.text(), "the block to go", describe=app.describe)
    expect("    int area(int w, int h) \n\n    public int side()" in editor.text(), "the block went whole")
    journey.wait_for(lambda: "Deleted a collapsed block of 3 lines" in app.status_texts(),
                     "the status bar to say what went", describe=lambda: repr(app.status_texts()))
    # One undo brings it back, folded as it was.
    s.key("ctrl+z")
    journey.wait_for(lambda: editor.text() == JAVA, "the text back", describe=app.describe)
    journey.wait_for(lambda: not shown(editor, 10), "the block folded again", describe=app.describe)
    expect(shown(editor, 12), "the lines after the block are shown")

    # Collapse All, then Enter at the class's "{": the class opens, and every box drawn stands for a
    # block whose lines are hidden.
    app.menu("Edit", "Folding", "Collapse All")
    journey.wait_for(lambda: not shown(editor, 6), "the class to fold", describe=app.describe)
    app.go_to_line(5)
    s.key("End", "Left", "Return")
    journey.wait_for(lambda: editor.text().startswith("import static java.lang.Math.max;\nimport static "
                                                      "java.lang.Math.min;\nimport java.util.List;\n\n"
                                                      "public class Shapes \n{"),
                     "the line break before the class's brace", describe=app.describe)
    journey.journey_pause(0.5)  # the folds settle after an edit
    # The blocks inside stay collapsed: their boxes drawn, their lines hidden.
    expect_equal(placeholder_rows(s, editor, range(1, 18), "collapse-all-enter", [1, 7, 10, 14]), [1, 7, 10, 14],
                 "the lines drawn with a placeholder box")
    for line in (8, 9, 11, 12, 15, 16):
        expect(not shown(editor, line), f"line {line} stays hidden in its collapsed block")
    expect(shown(editor, 17), "the class's closing brace shows")
    # Undo keeps them so.
    s.key("ctrl+z")
    journey.wait_for(lambda: editor.text() == JAVA, "the text back", describe=app.describe)
    journey.journey_pause(0.5)
    expect_equal(placeholder_rows(s, editor, range(1, 17), "collapse-all-enter-undo", [1, 6, 9, 13]),
                 [1, 6, 9, 13],
                 "the lines drawn with a placeholder box after undo")
    for line in (7, 8, 10, 11, 14, 15):
        expect(not shown(editor, line), f"after undo line {line} stays hidden in its collapsed block")

    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)



@case
def a_long_file_opens_folded(s):
    """A Java file of 1,500 methods opens with each of them folded, from the first screen to the end
    of the file (the collapse runs over several idle calls), and the status bar says the colouring
    completed."""
    journey.write(s.path("home", ".config", "talvor", "settings.xml"), SETTINGS)
    methods = 1500
    text = "import java.util.List;\n\npublic class Long {\n" + "".join(
        f"    int m{i}() {{\n        return {i};\n    }}\n\n" for i in range(methods)) + "}\n"
    app = s.start(journey.write(s.path("work", "Long.java"), text))
    editor = app.editor()
    journey.wait_for(lambda: "Initializing style... Completed" in app.status_texts(),
                     "the status bar to say the colouring completed", describe=lambda: repr(app.status_texts()))
    # Method i's header is line 4 + 4 i, its body the line after.
    journey.wait_for(lambda: not shown(editor, 5), "the first method to fold", describe=app.describe)
    for i in (0, 1, 2):
        expect(shown(editor, 4 + 4 * i) and not shown(editor, 5 + 4 * i), f"method {i} shows folded")
    last = 4 + 4 * (methods - 1)
    app.go_to_line(last)
    journey.wait_for(lambda: shown(editor, last), "the last method's header in view", describe=app.describe)
    expect(not shown(editor, last + 1), "the last method is folded too")
    expect(shown(editor, last + 3), "the blank line after it shows")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
