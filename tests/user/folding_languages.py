#!/usr/bin/python3
"""Collapsed blocks in the markup and script editors as a new user meets them: a key typed after a
box, Delete at a collapsed element, End on the last block of a script, the caret stepping over a
closing tag; and the text after a box drawn as the editor draws text. Each is judged by the saved
file and by what the screen shows."""
import journey
from journey import case, expect, expect_equal
from fold_steps import collapse, go_to, offset_in, shown


def dark(pixel):
    return sum(pixel) < 360


def ink(s, box, name):
    """Dark pixels (glyphs) inside a screen box (x, y, w, h)."""
    x, y, w, h = box
    if w <= 0 or h <= 0:
        return 0
    picture = s.screenshot(name, (x, y, w, h))
    return sum(1 for py in range(h) for px in range(w) if dark(picture.pixel(px, py)))


def drawn(s, editor, offset, name):
    """Whether the character at the offset is drawn: it has a place on the screen, and ink there."""
    box = editor.character_extents(offset)
    return box[2] > 0 and box[3] > 0 and ink(s, box, name) > 3


def start(s, name, text):
    path = journey.write(s.path("work", name), text)
    app = s.start(path)
    editor = app.editor()
    journey.wait_for(lambda: editor.text() == text, f"{name}'s text", describe=app.describe)
    return app, editor, path


# The placeholder box's frame, as the editors' set-up colours it.
PLACEHOLDER = (128, 128, 128)


def box_of(s, editor, fold_start, name):
    """The placeholder box standing at the block's fold start: (x, y, w, h) on the screen, once its
    frame is drawn there."""
    def seen():
        box = editor.character_extents(fold_start)
        if box[2] <= 8 or box[3] <= 0:
            return None
        picture = s.screenshot(name, box)
        frame = sum(1 for py in range(picture.height) for px in range(picture.width)
                    if journey.frame_grey(picture.pixel(px, py), PLACEHOLDER))
        return box if frame > 10 else None

    return journey.wait_for(seen, f"the box at offset {fold_start}", timeout=10)


def click_box(s, box, half):
    x, y, w, h = box
    s.click_at(x + (w // 4 if half == "left" else 3 * w // 4), y + h // 2)


def wait_caret(editor, offset, what):
    journey.wait_for(lambda: editor.caret() == offset, what, describe=lambda: f"caret at {editor.caret_line()}")


XML = """<?xml version="1.0"?>
<config>
  <server name="one">
    <port>8080</port>
    <host>a</host>
    </server>
  <server name="two">
    <port>9090</port>
  </server>
</config>
"""


@case
def xml_typing_after_a_box_and_the_caret_over_its_closing_tag(s):
    """A key typed right after a collapsed element's box goes in before its closing tag, and the
    element opens to show it; Right from the box's start stops before the closing tag."""
    app, editor, path = start(s, "servers.xml", XML)
    collapse(s, app, editor, 3)
    fold_start = offset_in(XML, 3, ">", after=True)
    closing = offset_in(XML, 6, "</server>")
    box = box_of(s, editor, fold_start, "xml-box")
    # The caret at the box's start, then Right: before the closing tag, drawn right after the box.
    click_box(s, box, "left")
    wait_caret(editor, fold_start, "the caret at the element's fold start")
    s.key("Right")
    wait_caret(editor, closing, "the caret before </server>, not past it")
    expect(not shown(editor, 4), "the element stays collapsed")

    click_box(s, box_of(s, editor, fold_start, "xml-box-again"), "right")
    wait_caret(editor, closing, "the caret after the box")
    s.type("Z")
    typed = XML.replace("    </server>\n  <server name=\"two\">", "    Z</server>\n  <server name=\"two\">")
    journey.wait_for(lambda: editor.text() == typed, "Z before the closing tag", describe=lambda: repr(editor.text()))
    # Z is where the screen shows it: the element opened to take it.
    journey.wait_for(lambda: drawn(s, editor, closing, "xml-z"), "the Z drawn", describe=app.describe)
    expect(shown(editor, 4), "the element's lines are shown with the Z")
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == typed, "the file saved", describe=lambda: journey.read(path))
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


HTML = """<html>
<body>
<div>
text
</div>
<a href="y">
link</a>
<ol>
<li>one</li>
</ol>
</body>
</html>
"""


@case
def html_typing_after_the_boxes_of_a_div_and_a_link(s):
    app, editor, path = start(s, "page.html", HTML)
    text = HTML
    for line, letter, opening in ((3, "Z", "<div>"), (6, "W", "<a href=\"y\">")):
        collapse(s, app, editor, line)
        fold_start = offset_in(text, line, opening, after=True)
        click_box(s, box_of(s, editor, fold_start, f"box-{line}"), "right")
        closing = offset_in(text, line + 2 if line == 3 else line + 1, "</")
        wait_caret(editor, closing, f"the caret after the box of line {line}")
        s.type(letter)
        text = text[:closing] + letter + text[closing:]
        journey.wait_for(lambda: editor.text() == text, f"{letter} before the closing tag",
                         describe=lambda: repr(editor.text()))
        journey.wait_for(lambda: drawn(s, editor, closing, f"typed-{letter}"), f"the {letter} drawn",
                         describe=app.describe)
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == text, "the file saved", describe=lambda: journey.read(path))
    expect("\nZ</div>" in text and "\nlinkW</a>" in text, f"the letters before the closing tags: {text!r}")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def delete_at_a_collapsed_element_keeps_its_closing_tag(s):
    """Delete at a collapsed element's start takes what the box stands for and no more: the closing
    tag stays whole. Delete right after a box takes the closing tag's "<", which the screen shows
    going, with the element opened."""
    app, editor, path = start(s, "page.html", HTML)
    collapse(s, app, editor, 8)
    fold_start = offset_in(HTML, 8, "<ol>", after=True)
    click_box(s, box_of(s, editor, fold_start, "ol-box"), "left")
    wait_caret(editor, fold_start, "the caret at the list's fold start")
    s.key("Delete")
    text = HTML.replace("<ol>\n<li>one</li>\n</ol>", "<ol></ol>")
    journey.wait_for(lambda: editor.text() == text, "the list's items to go", describe=lambda: repr(editor.text()))
    journey.wait_for(lambda: "Deleted a collapsed block of 3 lines" in app.status_texts(),
                     "the status bar to say what went", describe=lambda: repr(app.status_texts()))
    journey.wait_for(lambda: drawn(s, editor, fold_start, "ol-closing"), "</ol> drawn after <ol>",
                     describe=app.describe)

    collapse(s, app, editor, 6)
    fold_start = offset_in(text, 6, "<a href=\"y\">", after=True)
    closing = offset_in(text, 7, "</a>")
    click_box(s, box_of(s, editor, fold_start, "a-box"), "right")
    wait_caret(editor, closing, "the caret after the link's box")
    s.key("Delete")
    text = text[:closing] + text[closing + 1:]
    journey.wait_for(lambda: editor.text() == text, "the closing tag's < to go, and no more",
                     describe=lambda: repr(editor.text()))
    journey.wait_for(lambda: shown(editor, 7) and drawn(s, editor, offset_in(text, 7, "link"), "link-shown"),
                     "the link's text shown", describe=app.describe)
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == text, "the file saved", describe=lambda: journey.read(path))
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def delete_a_collapsed_server_element_and_the_next_keeps_its_tail(s):
    app, editor, path = start(s, "servers.xml", XML)
    collapse(s, app, editor, 7)
    collapse(s, app, editor, 3)
    fold_start = offset_in(XML, 3, ">", after=True)
    click_box(s, box_of(s, editor, fold_start, "one-box"), "left")
    wait_caret(editor, fold_start, "the caret at the element's fold start")
    s.key("Delete")
    text = XML.replace('<server name="one">\n    <port>8080</port>\n    <host>a</host>\n    </server>',
                       '<server name="one"></server>')
    journey.wait_for(lambda: editor.text() == text, "the element's content to go", describe=lambda: repr(editor.text()))
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == text, "the file saved", describe=lambda: journey.read(path))
    # The second element, still collapsed, is drawn with its closing tag after its box.
    second = offset_in(text, 4, "</server>")
    header_top = editor.line_extents(4)[1]
    journey.wait_for(lambda: editor.character_extents(second)[1] == header_top and drawn(s, editor, second, "two-tail"),
                     "the second element's </server> drawn after its box", describe=app.describe)
    expect(not shown(editor, 5), "the second element stays collapsed")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


SCRIPT = "var a = 1;\n\nfunction f(x) {\nreturn x;\n}\n"


@case
def javascript_end_or_the_box_then_a_key_on_the_last_block(s):
    """The collapsed block last in a script: End, then a key, goes after its "}" where the screen shows
    the caret; a click on the box's right half does the same."""
    app, editor, path = start(s, "lib.js", SCRIPT)
    collapse(s, app, editor, 3)
    end = offset_in(SCRIPT, 5, "}", after=True)
    go_to(app, editor, 3)
    s.key("End")
    wait_caret(editor, end, "the caret after the block's }")
    s.type("Q")
    typed = SCRIPT.replace("}\n", "}Q\n")
    journey.wait_for(lambda: editor.text() == typed, "Q after the }", describe=lambda: repr(editor.text()))
    journey.wait_for(lambda: drawn(s, editor, end, "q") and editor.character_extents(end)[1] == editor.line_extents(3)[1],
                     "the Q drawn on the collapsed row", describe=app.describe)
    expect(not shown(editor, 4), "the block stays collapsed")
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == typed, "the file saved", describe=lambda: journey.read(path))
    s.key("ctrl+z")
    journey.wait_for(lambda: editor.text() == SCRIPT, "the Q undone", describe=lambda: repr(editor.text()))
    fold_start = offset_in(SCRIPT, 3, "{")
    click_box(s, box_of(s, editor, fold_start, "js-box"), "right")
    wait_caret(editor, end, "the caret after the box")
    s.type("R")
    typed = SCRIPT.replace("}\n", "}R\n")
    journey.wait_for(lambda: editor.text() == typed, "R after the }", describe=lambda: repr(editor.text()))
    journey.wait_for(lambda: drawn(s, editor, end, "r"), "the R drawn", describe=app.describe)
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == typed, "the file saved", describe=lambda: journey.read(path))
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


def column_ink(s, box, name):
    """The dark pixels of each pixel column in a screen box, left to right."""
    x, y, w, h = box
    picture = s.screenshot(name, box)
    return [sum(1 for py in range(h) if dark(picture.pixel(px, py))) for px in range(w)]


def same_drawing(s, editor, tail, elsewhere, length, name):
    """The `length` characters from offset `tail` (after a box) drawn as the same characters from
    offset `elsewhere` (on a line the editor draws itself): the columns of ink alike, within a pixel."""
    first = editor.character_extents(tail)
    other = editor.character_extents(elsewhere)
    width = editor.character_extents(elsewhere + length)[0] - other[0]
    expect(width > 0, f"the reference text has a width on the screen ({other})")
    height = min(first[3], other[3])
    ours = column_ink(s, (first[0], first[1], width + 6, height), f"{name}-tail")
    theirs = column_ink(s, (other[0], other[1], width + 6, height), f"{name}-reference")
    # Glyph edges may shade a little otherwise; a font or a spacing of its own moves every glyph.
    differing = sum(1 for a, b in zip(ours, theirs) if abs(a - b) > 2)
    expect(differing <= len(ours) // 20, f"{name}: the tail is drawn as the editor draws the same text "
                           f"({differing} of {len(ours)} columns differ; tail {ours}, text {theirs})")


JAVA = """class Quick {
    int area() {
        return 1;
    }uick(1); // area
    int b = uick(1); // area
}
"""

PAGE = """<body>
<div>
text
</div>V
<p>
more
</div>V
</body>
"""


@case
def the_text_after_a_box_is_drawn_in_the_editors_font(s):
    journey.write(s.path("home", ".config", "talvor", "settings.xml"), """<settings>
    <options version="010100">
        <editor>
            <folding foldMethods="0" foldInnerClasses="0" foldImports="0" foldJavadocs="0" foldComments="0" />
        </editor>
    </options>
</settings>
""")
    java = journey.write(s.path("work", "Quick.java"), JAVA)
    page = journey.write(s.path("work", "tail.html"), PAGE)
    app = s.start(java, page)
    for name, text, header, tail, reference in (
            ("Quick.java", JAVA, 2, offset_in(JAVA, 4, "}", after=True), offset_in(JAVA, 5, "uick")),
            ("tail.html", PAGE, 2, offset_in(PAGE, 4, "</div>"), offset_in(PAGE, 7, "</div>"))):
        app.page_tab(name).click()
        journey.wait_for(lambda: app.active_document_tab() == name, f"{name} in front", describe=app.describe)
        editor = app.document_text()
        journey.wait_for(lambda: editor.text() == text, f"{name}'s text", describe=app.describe)
        # A loaded machine may take a click before the tab's editor is ready: a person clicks again.
        for attempt in range(3):
            editor.click_text(text.split("\n")[0][:3])
            try:
                journey.wait_for(lambda: app.focused_editor() is not None, "the focus in the editor", timeout=10,
                                 describe=app.describe)
                break
            except journey.JourneyFailure:
                if attempt == 2:
                    raise
        collapse(s, app, editor, header)
        journey.wait_for(lambda: editor.character_extents(tail)[1] == editor.line_extents(header)[1],
                         "the tail on the collapsed row", describe=app.describe)
        journey.journey_pause(0.5)
        length = len(text[tail:text.index("\n", tail)])
        same_drawing(s, editor, tail, reference, length, name.replace(".", "-"))
    app.menu("File", "Exit")
    expect_equal(app.wait_exit(), 0, "the exit status")
    s.check_stderr(app)


W_HTML = """<body>
<div>
x
</div><!-- end div -->
</body>
"""


def on_row(s, editor, offset, header, name):
    """Whether the character at the offset is drawn on the header's row: there, and inked."""
    return editor.character_extents(offset)[1] == editor.line_extents(header)[1] and drawn(s, editor, offset, name)


@case
def delete_at_a_collapsed_div_keeps_the_comment_after_it(s):
    """A collapsed element whose last line goes on after its closing tag: the row shows that text
    after the box, and Delete at the box takes the element's content alone; the closing tag and the
    comment stay, on the screen and in the saved file."""
    app, editor, path = start(s, "w.html", W_HTML)
    collapse(s, app, editor, 2)
    fold_start = offset_in(W_HTML, 2, "<div>", after=True)
    comment = offset_in(W_HTML, 4, "end div")
    journey.wait_for(lambda: on_row(s, editor, comment, 2, "w-comment"), "the comment drawn after the box",
                     describe=app.describe)
    click_box(s, box_of(s, editor, fold_start, "w-box"), "left")
    wait_caret(editor, fold_start, "the caret at the element's fold start")
    s.key("Delete")
    text = "<body>\n<div></div><!-- end div -->\n</body>\n"
    journey.wait_for(lambda: editor.text() == text, "the element's content to go, and no more",
                     describe=lambda: repr(editor.text()))
    closing = text.index("</div>")
    journey.wait_for(lambda: on_row(s, editor, closing, 2, "w-closing") and
                     on_row(s, editor, text.index("end div"), 2, "w-comment-after"),
                     "</div> and the comment drawn on the row of <div>", describe=app.describe)
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == text, "the file saved", describe=lambda: journey.read(path))
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


RULES = """p {
  color: red;
} q { color: blue; }
a { margin: 0; }
"""


@case
def css_end_then_a_key_after_a_collapsed_rule(s):
    """A collapsed rule whose last line holds another rule: the row shows that rule after the box,
    End goes to its end and a key typed lands there, drawn where the file holds it."""
    app, editor, path = start(s, "rules.css", RULES)
    collapse(s, app, editor, 1)
    rule = offset_in(RULES, 3, "q {")
    journey.wait_for(lambda: on_row(s, editor, rule, 1, "css-rule"), "the rule q drawn after the box",
                     describe=app.describe)
    go_to(app, editor, 1)
    s.key("End")
    end = RULES.index("\n", rule)
    wait_caret(editor, end, "the caret at the end of the rule q")
    s.type("J")
    text = RULES.replace("} q { color: blue; }\n", "} q { color: blue; }J\n")
    journey.wait_for(lambda: editor.text() == text, "J after the rule q", describe=lambda: repr(editor.text()))
    journey.wait_for(lambda: on_row(s, editor, end, 1, "css-j"), "the J drawn at the row's end", describe=app.describe)
    expect(not shown(editor, 2), "the rule p stays collapsed")
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == text, "the file saved", describe=lambda: journey.read(path))
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
