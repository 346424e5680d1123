#!/usr/bin/python3
"""Folding as a person uses it: the fold box in the margin, the placeholder of a collapsed block, the
folds a Java file opens with, Delete on a collapsed block and its undo, Collapse All."""
import time

import journey
from journey import case, expect, expect_equal
from fold_steps import collapse, go_to, offset_in, shown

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


def fold_box(s, editor, line, colour):
    """The middle of the fold box drawn in the margin beside the line, found by its colour: OPEN_BOX
    beside an expanded header, CLOSED_BOX beside a collapsed one."""
    x, y, w, h = editor.extents()
    text_left, top, _, height = editor.line_extents(line)

    def drawn():
        picture = s.screenshot(f"margin-{line}", (x, top, text_left - x, height))
        return [(px, py) for py in range(picture.height) for px in range(picture.width)
                if picture.pixel(px, py) == colour]

    # Read until it shows: the control paints after a fold or a move of the pointer.
    points = journey.wait_for(drawn, f"a fold box of {colour} beside line {line}", timeout=5)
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
            # A frame's edge: a run of one grey (tinted where a line band is drawn over it).
            run = 0
            for column in range(left - x, w):
                pixel = picture.pixel(column, row)
                same = run > 0 and pixel == picture.pixel(column - 1, row)
                run = run + 1 if journey.frame_grey(pixel, PLACEHOLDER) and (same or run == 0) else (1 if journey.frame_grey(pixel, PLACEHOLDER) else 0)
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

    # A second click shows it again. (While the pointer rests on the margin the block's box is drawn
    # in the hover colour: it moves into the text first.)
    s.point_at(*editor.center())
    s.click_at(*fold_box(s, editor, 1, CLOSED_BOX))
    journey.wait_for(lambda: shown(editor, 2), "the rule's body to show", describe=app.describe)
    expect_equal(editor.line_extents(5)[1], below, "the last rule's row")
    expect_equal(editor.text(), CSS, "the text")

    # A click in the fold margin beside a line of the rule's body, not its header, folds nothing.
    s.point_at(*editor.center())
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


FOLD = """package demo;

import java.util.ArrayList;
import java.util.List;

public class Fold {
    private final List<String> names = new ArrayList<String>();

    private final Runnable task = new Runnable() {
        public void run() {
            names.clear();
        }
    };

    /** First. */
    public int method(int a) {
        int b = a * 2;
        return b + 1;
    }

    /** Second. */
    public int second(int a) {
        int c = a - 1;
        return c;
    }

    /** Third. */
    public int third(int a) {
        return a;
    }
}
"""

# Nothing folds when the file opens: the journeys fold what they need.
NO_FOLDS = SETTINGS.replace('foldMethods="1"', 'foldMethods="0"').replace('foldImports="1"', 'foldImports="0"')


def dark(pixel):
    return sum(pixel) < 300


def open_fold(s):
    journey.write(s.path("home", ".config", "talvor", "settings.xml"), NO_FOLDS)
    path = journey.write(s.path("work", "Fold.java"), FOLD)
    app = s.start(path)
    editor = app.editor()
    journey.wait_for(lambda: "Initializing style... Completed" in app.status_texts(),
                     "the status bar to say the colouring completed", describe=lambda: repr(app.status_texts()))
    return app, editor, path


class Row:
    """What a collapsed header's row shows: its picture, the placeholder box's left and right edges
    (screen x, None without a box) and the row's top and height."""

    def __init__(self, s, editor, line, name):
        x, y, w, h = editor.extents()
        self.text_left, self.top, _, self.height = editor.line_extents(line)
        self.x = x
        self.picture = s.screenshot(name, (x, self.top, w, max(self.height, 1)))
        # The frame's top and bottom edges: runs of one grey, PLACEHOLDER itself or tinted by the
        # current line's band that is drawn over it.
        self.box = None
        for row in range(self.picture.height):
            start = 0
            for px in range(1, self.picture.width + 1):
                if px < self.picture.width and self.picture.pixel(px, row) == self.picture.pixel(start, row):
                    continue
                colour = self.picture.pixel(start, row)
                if px - start >= 10 and journey.frame_grey(colour, PLACEHOLDER):
                    left, right = start + x, px - 1 + x
                    if self.box is None or right - left > self.box[1] - self.box[0]:
                        self.box = (left, right)
                start = px

    def ink(self, left, right):
        """Dark pixels (text, the caret) between two screen x."""
        return sum(1 for row in range(self.picture.height)
                   for px in range(max(0, left - self.x), min(self.picture.width, right - self.x))
                   if dark(self.picture.pixel(px, row)))

    def caret_columns(self, left):
        """The screen x right of `left` whose column is dark over the whole row but for two pixels: a
        caret (a glyph's stroke is shorter than the line)."""
        found = []
        for px in range(max(0, left - self.x), self.picture.width):
            if sum(1 for row in range(self.picture.height) if dark(self.picture.pixel(px, row))) >= self.height - 2:
                found.append(px + self.x)
        return found


def collapsed_row(s, editor, line, name):
    """The row of a collapsed header with its box, its text before the box and the line after it
    hidden, read until it shows so (the control paints after its fold state changed)."""
    def whole():
        row = Row(s, editor, line, name)
        return row if row.box and row.ink(row.text_left, row.box[0]) > 30 and not shown(editor, line + 1) else None

    def describe():
        row = Row(s, editor, line, name)
        text = row.ink(row.text_left, row.box[0]) if row.box else None
        return f"box {row.box}, dark pixels before it {text}, line {line + 1} shown {shown(editor, line + 1)}"

    return journey.wait_for(whole, f"line {line} drawn collapsed: its text, its box", timeout=5, describe=describe)


def caret_after_box(s, editor, line, name):
    """The x of the caret drawn on a collapsed header's row after its box (it blinks: read until seen)."""
    def seen():
        row = Row(s, editor, line, name)
        columns = row.caret_columns(row.box[1] + 1) if row.box else []
        return columns[0] if columns else None

    return journey.wait_for(seen, f"the caret drawn after the box of line {line}", timeout=5)


def tail_drawn_after_box(s, editor, line, name, what):
    """Ink after a collapsed header's box, read until it shows: the text holds a typed key before the
    control paints it."""
    def drawn():
        row = collapsed_row(s, editor, line, name)
        return row.ink(row.box[1] + 1, row.box[1] + 40) > 10

    journey.wait_for(drawn, what, timeout=10)


@case
def delete_a_collapsed_block_among_others_then_save_and_undo(s):
    """Delete at a collapsed block's start takes it; the collapsed blocks below keep their header text
    and their box, and so does the block itself once Ctrl+Z brings it back after a save."""
    app, editor, path = open_fold(s)
    for line in (28, 22, 16):
        collapse(s, app, editor, line)
    go_to(app, editor, 16)
    s.key("End", "Left")
    journey.wait_for(lambda: editor.caret() == offset_in(FOLD, 16, "{"), "the caret at the block's start",
                     describe=lambda: f"caret at {editor.caret_line()}")
    s.key("Delete")
    after = FOLD.replace("(int a) {\n        int b = a * 2;\n        return b + 1;\n    }", "(int a) ")
    journey.wait_for(lambda: editor.text() == after, "the block to go", describe=app.describe)
    for line in (19, 25):
        collapsed_row(s, editor, line, f"after-delete-{line}")
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == after, "the file saved", describe=app.describe)
    s.key("ctrl+z")
    journey.wait_for(lambda: editor.text() == FOLD, "the text back", describe=app.describe)
    for line in (16, 22, 28):
        collapsed_row(s, editor, line, f"after-undo-{line}")
    app.exit_discarding_changes()
    s.check_stderr(app)


@case
def a_click_on_each_half_of_a_box_then_a_key(s):
    """The left half of a box puts the caret at the block's start, the right half after the block's
    end: a key typed there goes in where the screen shows the caret, and the block stays collapsed."""
    app, editor, _ = open_fold(s)
    collapse(s, app, editor, 16)
    row = collapsed_row(s, editor, 16, "click-before")
    left, right = row.box
    middle = row.top + row.height // 2

    s.click_at(left + (right - left) // 4, middle)
    journey.wait_for(lambda: editor.caret() == offset_in(FOLD, 16, "{"), "the caret at the block's start",
                     describe=lambda: f"caret at {editor.caret_line()}")
    s.type("Q")
    journey.wait_for(lambda: editor.text() == FOLD.replace("(int a) {", "(int a) Q{", 1), "Q before the block",
                     describe=lambda: repr(editor.text()))
    journey.wait_for(lambda: collapsed_row(s, editor, 16, "click-left-typed").box[0] > left,
                     "the box to move right for the Q before it", timeout=5)
    s.key("ctrl+z")
    journey.wait_for(lambda: editor.text() == FOLD, "the text back", describe=app.describe)
    row = collapsed_row(s, editor, 16, "click-undone")

    s.click_at(row.box[0] + 3 * (row.box[1] - row.box[0]) // 4, middle)
    journey.wait_for(lambda: editor.caret() == offset_in(FOLD, 19, "}", after=True),
                     "the caret after the block's end", describe=lambda: f"caret at {editor.caret_line()}")
    s.type("Q")
    journey.wait_for(lambda: editor.text() == FOLD.replace("return b + 1;\n    }", "return b + 1;\n    }Q"),
                     "Q after the block", describe=lambda: repr(editor.text()[:400]))
    tail_drawn_after_box(s, editor, 16, "click-right-typed", "the Q drawn after the box")
    caret_after_box(s, editor, 16, "click-right-caret")
    app.exit_discarding_changes()
    s.check_stderr(app)


@case
def end_then_a_key_and_shift_home_on_a_collapsed_header(s):
    """End on a collapsed header goes after the block's tail, shown after the box with the caret; a key
    typed there goes into the tail without opening the block; Shift+Home selects back to the block's
    start."""
    app, editor, _ = open_fold(s)
    collapse(s, app, editor, 9)
    go_to(app, editor, 9)
    s.key("End")
    journey.wait_for(lambda: editor.caret_line() == (13, 7), "the caret after the tail's ';' (line 13, column 7)",
                     describe=lambda: f"caret at {editor.caret_line()}")
    caret_after_box(s, editor, 9, "end-caret")
    s.type("x")
    typed = FOLD.replace("        }\n    };\n", "        }\n    };x\n")
    journey.wait_for(lambda: editor.text() == typed, "x after the tail", describe=lambda: repr(editor.text()[:400]))
    tail_drawn_after_box(s, editor, 9, "end-typed", "the tail ';x' drawn after the box")
    caret_after_box(s, editor, 9, "end-typed-caret")
    s.key("shift+Home")
    start = offset_in(typed, 9, "{")
    journey.wait_for(lambda: editor.caret() == start, "the caret at the block's start",
                     describe=lambda: f"caret at {editor.caret_line()}")
    expect_equal(editor.selection(), (start, offset_in(typed, 13, "};x", after=True)), "the selection")
    app.exit_discarding_changes()
    s.check_stderr(app)


def selection_blue(pixel):
    """The selection's ground the editors' set-up chose (0x11, 0x55, 0xBB), also under the current
    line's translucent band."""
    return pixel[2] >= 150 and pixel[0] <= 90 and pixel[1] <= 150


@case
def a_fold_box_click_keeps_the_selection_out_of_the_block(s):
    """A click on the fold box in the margin folds as Toggle Fold does: a selection reaching into the
    block is kept, ending at the block's start."""
    app, editor, _ = open_fold(s)
    go_to(app, editor, 7)
    s.key("shift+Down", "shift+Down", "shift+Down", "shift+Down")
    start = offset_in(FOLD, 7, "    private")
    journey.wait_for(lambda: editor.selection() == (start, offset_in(FOLD, 11, "    ")),
                     "the selection from line 7 into the task's block", describe=lambda: repr(editor.selection()))
    # The fold margin is the margin's right part, after the line numbers: its box is what is drawn there.
    x, _, _, _ = editor.extents()
    text_left, top, _, height = editor.line_extents(9)
    margin = s.screenshot("fold-margin-9", (x, top, text_left - x, height))
    drawn = [(px, py) for py in range(margin.height) for px in range(margin.width * 3 // 5, margin.width)
             if sum(margin.pixel(px, py)) < 600]
    expect(drawn, f"a fold box beside line 9 ({margin.path})")
    s.click_at(x + (min(p[0] for p in drawn) + max(p[0] for p in drawn)) // 2,
               top + (min(p[1] for p in drawn) + max(p[1] for p in drawn)) // 2)
    journey.wait_for(lambda: not shown(editor, 10), "the task's block to fold", describe=app.describe)
    expect_equal(editor.selection(), (start, offset_in(FOLD, 9, "{")), "the selection, up to the block's start")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def shift_end_and_left_on_a_collapsed_line(s):
    """With `new Runnable() {...};` collapsed: Shift+End selects to the end of the row as drawn and the
    row is drawn selected no further; from End, Left stops between the "}" and the ";"."""
    app, editor, _ = open_fold(s)
    collapse(s, app, editor, 9)
    go_to(app, editor, 9)
    s.key("shift+End")
    row_end = offset_in(FOLD, 13, "};", after=True)
    journey.wait_for(lambda: editor.selection() == (offset_in(FOLD, 9, "    private"), row_end),
                     "the row selected to its end", describe=lambda: repr(editor.selection()))
    journey.journey_pause(0.5)
    x, _, w, _ = editor.extents()
    box = editor.character_extents(offset_in(FOLD, 9, "{"))
    semicolon = editor.character_extents(offset_in(FOLD, 13, ";"))
    expect(box[2] > 8 and semicolon[1] == box[1], f"the box and the tail's ';' on the row ({box}, {semicolon})")
    row = s.screenshot("shift-end", (x, box[1], w, box[3]))

    def selected(left, right):
        return sum(1 for px in range(max(0, left - x), min(row.width, right - x))
                   for py in range(row.height) if selection_blue(row.pixel(px, py)))

    past = semicolon[0] + semicolon[2] + 3  # right of the ";" and the caret after it
    expect(selected(box[0], box[0] + box[2]) > 20, f"the box is drawn selected ({row.path})")
    expect_equal(selected(past, x + w), 0, f"selected pixels right of the row's end ({row.path})")

    s.key("End", "Left")
    wait = offset_in(FOLD, 13, ";")
    journey.wait_for(lambda: editor.caret() == wait, "the caret between } and ;",
                     describe=lambda: f"caret at {editor.caret_line()}")
    caret_after_box(s, editor, 9, "left-from-end")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_reopened_workspace_shows_the_caret_line_in_a_folded_file(s):
    """With methods folded on open, the workspace's caret inside a method keeps its line: the blocks
    that would hide it open, the others fold; after a restart the same."""
    journey.write(s.path("home", ".config", "talvor", "settings.xml"), SETTINGS)
    root = s.path("work", "Fold Pr\u00f6ject")
    workspace = journey.write_workspace(root, "Fold", {"demo/Fold.java": FOLD}, ["src/demo/Fold.java"])
    layout = workspace[:-len(".cws")] + ".cwi"
    # The layout file counts lines from 0: the caret on line 18, "return b + 1;" in the first method.
    journey.write(layout, journey.read(layout).replace("<lineno>1</lineno>", "<lineno>17</lineno>"))
    for start in ("first", "second"):
        app = s.start(workspace)
        editor = app.editor()
        journey.wait_for(lambda: "Initializing style... Completed" in app.status_texts(),
                         "the status bar to say the colouring completed", describe=lambda: repr(app.status_texts()))
        # The second method's body folds: the collapse on open ran.
        journey.wait_for(lambda: not shown(editor, 24), f"the second method to fold ({start} start)",
                         describe=app.describe)
        expect(shown(editor, 17) and shown(editor, 18), f"the caret's method stays open ({start} start)")
        expect_equal(editor.caret_line()[0], 18, f"the caret's line ({start} start)")
        expect(app.exit({"Save": "No"}) == 0, "the exit status")
        s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
