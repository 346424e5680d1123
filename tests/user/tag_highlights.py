#!/usr/bin/python3
"""The matching tags of an HTML page as a person sees them after choosing their colours in Tools >
Options > Syntax with the colour chooser: the band and the letters of the tag in the chosen colours
once Apply is pressed, a selection on the tag shown as the selection, and typing into the page while
the tags are highlighted."""
import journey
from journey import case, expect, expect_equal

# The caret goes into the end tag on line 3; its start tag on line 1 stays clear of the caret line's
# band and of the Options dialog.
PAGE = "<div>\n<p>one</p>\n</div>\n"
BACK = (0x30, 0xD0, 0x50)
FORE = (0xB0, 0x10, 0x90)


def near(pixel, colour, tolerance=8):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def pixels(s, box, colour, name, tolerance=8):
    """Pixels of the colour (within the tolerance) inside a screen box (x, y, w, h)."""
    x, y, w, h = box
    if w <= 0 or h <= 0:
        return 0
    picture = s.screenshot(name, box)
    return sum(1 for py in range(picture.height) for px in range(picture.width)
               if near(picture.pixel(px, py), colour, tolerance))


def selection_blue(s, box, name):
    """Pixels of the editor's selection, a strong blue, inside a screen box."""
    picture = s.screenshot(name, box)
    return sum(1 for py in range(picture.height) for px in range(picture.width)
               if picture.pixel(px, py)[2] > 150 and picture.pixel(px, py)[0] < 90)


# The caret line's translucent band tints what lies under it a little.
ON_CARET_LINE = 30


def span(editor, start, end):
    """The screen box of the characters [start, end) on one line."""
    x, y, _, h = editor.character_extents(start)
    right, _, width, _ = editor.character_extents(end - 1)
    return x, y, right + width - x, h


def choose_colour(s, app, dialog, button, colour):
    """Clicks the colour button, types the colour's hex name into the chooser's custom editor, and
    selects it."""
    dialog.wait("push button", button).click()
    chooser = app.dialog("Pick a Color")
    chooser.wait("push button", "Custom color").click()
    name = chooser.wait("text", "Color Name")
    name.click()
    s.key("ctrl+a")
    hex_name = "#%02X%02X%02X" % colour
    s.type(hex_name)
    s.key("Return")
    journey.wait_for(lambda: name.text().upper() == hex_name, f"the chooser to hold {hex_name}",
                     describe=lambda: repr(name.text()))
    chooser.wait("push button", "Select").click()
    app.wait_closed("Pick a Color")


@case
def matching_tags_take_the_colours_chosen_in_options(s):
    root = s.path("work", "Site")
    cws = journey.write_workspace(root, "Site", {"page.html": PAGE}, ["src/page.html"])
    app = s.start(cws)
    journey.wait_for(lambda: "page.html" in app.document_tabs(), "page.html open", timeout=60,
                     describe=app.describe)
    editor = app.focus_editor()
    journey.wait_for(lambda: editor.text() == PAGE, "the page's text", describe=lambda: repr(editor.text()))
    start_tag = (0, 4)  # "<div"
    end_tag = (PAGE.index("</div>"), PAGE.index("</div>") + 5)  # "</div"
    editor.click_text("</div>", into=3)
    journey.wait_for(lambda: editor.caret() == end_tag[0] + 3, "the caret in the end tag",
                     describe=lambda: f"caret at {editor.caret()}")
    expect(pixels(s, span(editor, *start_tag), BACK, "before") == 0, "no tag is in the colour yet")

    app.menu("Tools", "Options...")
    dialog = app.dialog("Options")
    tree = dialog.wait(("tree", "tree table"))
    tree.wait(("tree item", "table cell"), "Syntax").click()
    # The style list's last rows lie below its view: a person picks Matching Tags by keys.
    dialog.wait("table cell", "Default").click()
    s.key("End", "Up")
    journey.wait_for(lambda: dialog.find("table cell", "Matching Tags", match=lambda n: n.selected) is not None,
                     "Matching Tags chosen", describe=dialog.dump)
    choose_colour(s, app, dialog, "Background Color", BACK)
    choose_colour(s, app, dialog, "Foreground Color", FORE)
    dialog.wait("push button", "Apply").click()

    # Applied: the start tag's band and letters in the chosen colours, the text between untouched.
    box = span(editor, *start_tag)
    journey.wait_for(lambda: pixels(s, box, BACK, "applied-band") > box[2] * box[3] // 3,
                     "the start tag's band in the chosen colour", timeout=10)
    expect(pixels(s, box, FORE, "applied-letters") > 0, "the start tag's letters in the chosen colour")
    between = span(editor, PAGE.index("<p>"), PAGE.index("</p>") + 4)
    expect(pixels(s, between, BACK, "applied-between") == 0 and pixels(s, between, FORE, "applied-between") == 0,
           "the text between the tags keeps its own colours")
    dialog.wait("push button", "OK").click()
    app.wait_closed("Options")
    s.screenshot("page-after-ok", app.main_window().extents())
    expect(pixels(s, box, BACK, "ok-band") > box[2] * box[3] // 3, "the band stays after OK")

    # "iv" of the start tag selected with Shift and the arrows: it shows as the selection, the band
    # and the chosen letters around it.
    editor.click_text("<div>", into=2)
    journey.wait_for(lambda: editor.caret() == 2, "the caret after <d", describe=lambda: f"caret at {editor.caret()}")
    s.key("shift+Right", "shift+Right")
    journey.wait_for(lambda: editor.selection() == (2, 4), "iv selected", describe=lambda: repr(editor.selection()))
    selected = span(editor, 2, 4)
    journey.wait_for(lambda: selection_blue(s, selected, "selected") > selected[2] * selected[3] // 2,
                     "the selection drawn on the tag", timeout=10)
    s.screenshot("tag-selected", editor.extents())
    expect(pixels(s, selected, BACK, "selected-band", ON_CARET_LINE) == 0, "no band over the selection")
    expect(pixels(s, span(editor, 0, 2), BACK, "selected-rest", ON_CARET_LINE) > 0,
           "the band on the rest of the tag")
    end_box = span(editor, *end_tag)
    expect(pixels(s, end_box, BACK, "selected-end") > end_box[2] * end_box[3] // 3, "the end tag's band")

    # Typing into the page while its tags are highlighted: the key goes in and the program goes on.
    s.key("Left")
    s.type("q")
    journey.wait_for(lambda: editor.text() == "<dqiv>" + PAGE[5:], "the typed letter in the page",
                     describe=lambda: repr(editor.text()))
    s.key("ctrl+z")
    journey.wait_for(lambda: editor.text() == PAGE, "the letter undone", describe=lambda: repr(editor.text()))
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
