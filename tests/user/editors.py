#!/usr/bin/python3
"""Editing a text file as a new user does: the go-to-line dialog, Enter, the Edit menu, the status bar
and the find box, the indentation Enter gives in a file indented with blanks, Save As into a project,
and a page's script in its colours."""
import os
import re
import subprocess

import journey
from journey import case, expect, expect_equal

NOTES = "first\nblock {\n    inner\n    }\nlast\n"


def band_lines(s, editor, lines, name):
    """The 1-based lines whose row, at the text area's right end, is not the colour of the empty area
    below the text: the lines a line band is drawn on."""
    x, y, w, h = editor.extents()
    picture = s.screenshot(name, (x, y, w, h))
    column = w - 30
    empty = picture.pixel(column, h - 5)
    found = []
    for line in lines:
        _, top, _, height = editor.line_extents(line)
        if height > 0 and picture.pixel(column, top - y + height // 2) != empty:
            found.append(line)
    return found


def menu_keys(s, app, *path):
    """The key a menu entry shows beside its text, as the toolkit names it ("<Primary>u"; "" for none);
    the menus are closed again."""
    entry = app.menu_entry(*path)
    expect(entry.enabled, f"{' > '.join(path)} is enabled")
    action = entry.acc.queryAction()
    binding = action.getKeyBinding(0) if action.nActions > 0 else ""
    for _ in path:
        s.key("Escape")
    journey.journey_pause()
    # "mnemonic;sequence;accelerator"
    return binding.split(";")[-1]


def margin_menu_entry(s, app, editor, name):
    """Whether the entry of the menu a right-click in the editor's left margin shows is enabled; the
    menu is closed again."""
    x, _, _, _ = editor.extents()
    _, top, _, height = editor.line_extents(1)
    s.click_at(x + 3, top + height // 2, button=3)
    entry = app.context_menu().wait("menu item", name)
    enabled = entry.enabled
    s.key("Escape")
    journey.journey_pause()
    return enabled


@case
def go_to_line_then_typing_keeps_the_text(s):
    path = journey.write(s.path("work", "notes.txt"), NOTES)
    app = s.start(path)
    editor = app.editor()

    # Line 4 holds "    }". End and Enter there must not take the brace with them, and the new line
    # keeps the indentation of the line before it; the keys go to the text without a click.
    app.go_to_line(4)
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
    # F3 with a text that is not there says so.
    s.key("ctrl+i")
    s.type("absent")
    s.key("F3")
    question = app.question()
    expect(question.says("No more match found"), f"the message says what happened: {question.text()!r}")
    question.press("OK")
    # Escape closes the Replace dialog too.
    s.key("ctrl+h")
    replace = app.dialog("Search")
    s.key("Escape")
    journey.wait_for(lambda: not replace.showing, "the Replace dialog to close", describe=app.describe)

    # Upper Case over three lines: the current-line band is drawn on the caret's line only.
    app.go_to_line(2)
    s.key("Home", "shift+Down", "shift+Down", "shift+End")
    s.key("ctrl+u")
    journey.wait_for(lambda: "BLOCK {\n    INNER\n    }" in editor.text(), "the lines in upper case",
                     describe=lambda: editor.text())
    journey.journey_pause(0.5)
    expect_equal(band_lines(s, editor, range(1, 7), "upper-case"), [editor.caret_line()[0]],
                 "the lines drawn with the current-line band")

    # The Format menu shows only keys that do what it says (with lines selected, its entries are
    # on): Ctrl+I goes to the find box, so Increase Indent shows no key; Ctrl+Shift+I is Decrease
    # Indent's.
    expect_equal(menu_keys(s, app, "Edit", "Format", "Increase Indent"), "", "the key Increase Indent shows")
    expect_equal(menu_keys(s, app, "Edit", "Format", "Decrease Indent"), "<Primary><Shift>i",
                 "the key Decrease Indent shows")

    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    expect_equal(journey.read(path), NOTES, "the file on disk (not saved)")
    s.check_stderr(app)


INDENTED = "package demo;\n\nclass Indented {\n    void f() {\n        int x;\n    }\n}\n"


@case
def decrease_indent_then_a_key_keeps_the_line(s):
    """The editor tool bar's Decrease Indent and Increase Indent, with no selection, leave the caret as
    Shift+Tab and Tab do: the next key types into the line, which stays."""
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"demo/Indented.java": INDENTED},
                                   ["src/demo/Indented.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Indented.java", "Indented.java in front",
                     describe=app.describe)
    app.document_text().click()
    editor = app.editor()
    app.go_to_line(5)
    s.key("Home")
    app.main_window().wait("push button", "Decrease indent").click()
    journey.wait_for(lambda: editor.text().split("\n")[4] != "        int x;", "the line outdented",
                     describe=lambda: repr(editor.text()))
    expect_equal(editor.selected_text(), "", "the selection after Decrease Indent")
    s.type("z")
    journey.wait_for(lambda: "z" in editor.text(), "the typed letter in the text", describe=app.describe)
    lines = editor.text().split("\n")
    expect(re.fullmatch(r" {0,7}zint x;", lines[4]) is not None, f"the line outdented, z at its text: {lines}")
    expect_equal(lines[:4] + lines[5:], INDENTED.split("\n")[:4] + INDENTED.split("\n")[5:], "the other lines")
    app.main_window().wait("push button", "Increase indent").click()
    journey.wait_for(lambda: editor.text().split("\n")[4] != lines[4], "the line indented",
                     describe=lambda: repr(editor.text()))
    expect_equal(editor.selected_text(), "", "the selection after Increase Indent")
    s.type("y")
    journey.wait_for(lambda: "y" in editor.text(), "the second letter in the text", describe=app.describe)
    indented = editor.text().split("\n")
    expect(re.fullmatch(r"[ \t]+yzint x;", indented[4]) is not None and len(indented) == len(lines),
           f"the line indented, y after its indentation: {indented}")
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


# A Java file indented with blanks; the settings keep their default (tab characters).
SPACES = "class Spaces {\n    void f() {\n        int x;\n    }\n}\n"


@case
def indentation_and_the_status_across_tabs(s):
    notes = journey.write(s.path("work", "notes.txt"), NOTES)
    java = journey.write(s.path("work", "Spaces.java"), SPACES)
    app = s.start(notes, java)
    journey.wait_for(lambda: "Spaces.java" in app.document_tabs(), "the Spaces.java tab", describe=app.describe)

    # Enter in a file indented with blanks indents the new line with blanks, as the file does.
    editor = app.editor()
    app.go_to_line(3)
    s.key("End", "Return")
    s.type("y")
    journey.wait_for(lambda: "y" in editor.text(), "the typed letter in the text", describe=app.describe)
    expect("\t" not in editor.text(), f"no tab character in the text: {editor.text()!r}")
    expect("        int x;\n        y\n" in editor.text(), f"the new line's indentation: {editor.text()!r}")

    # What the find box found in one file is not said over another.
    s.key("ctrl+i")
    s.type("}")
    journey.wait_for(lambda: "Incremental Search string found" in app.status_texts(),
                     "the status bar to say the text was found", describe=lambda: repr(app.status_texts()))
    tab = app.page_tab("notes.txt")
    tab.click()
    journey.wait_for(lambda: tab.selected, "the notes.txt tab to be chosen", describe=app.describe)
    journey.wait_for(lambda: "Incremental Search string found" not in app.status_texts(),
                     "the found message to leave the status bar", describe=lambda: repr(app.status_texts()))

    # Spaces.java, changed here, changes on disk while the user is in another program: back in this one
    # the question over the notes.txt tab says which file it means.
    changed = SPACES + "// changed elsewhere\n"
    journey.write(java, changed)
    elsewhere = subprocess.Popen(["xmessage", "-center", "another program"], env=s.env)
    try:
        journey.journey_pause(1.5)
    finally:
        elsewhere.terminate()
        elsewhere.wait()
    x, y, w, h = app.main_window().extents()
    s.click_at(x + w // 2, y + h // 3)
    question = app.question()
    expect(question.says(java), f"the question names the file: {question.text()!r}")
    question.press("No")

    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    expect_equal(journey.read(java), changed, "the file on disk (as changed elsewhere)")
    s.check_stderr(app)





@case
def save_as_into_a_project_folder_shows_it_in_the_tree(s):
    root = s.path("work", "App")
    journey.write(os.path.join(root, "App.cpj"), journey.project_xml())
    workspace = journey.write_workspace_of(root, "App", ["App.cpj"])
    journey.write(os.path.join(root, "src", "web", "Handler.java"), "package web;\nclass Handler {}\n")
    notes = journey.write(s.path("work", "notes.txt"), NOTES)
    app = s.start(workspace, notes)
    app.page_tab("notes.txt")
    frame = app.main_window()
    frame.wait("tree item", "notes.txt")  # under External Files
    expect(frame.find("tree item", "web") is None, "the source folder is closed")

    # A file outside every project takes no bookmark: the margin's menu offers it greyed.
    editor = app.editor()
    expect_equal(margin_menu_entry(s, app, editor, "Toggle Bookmark"), False,
                 "Toggle Bookmark enabled in the margin menu of a file outside every project")

    # Save As into the project's source folder: the tree opens that folder and shows the file.
    app.menu("File", "Save notes.txt as")
    chooser = app.dialog("Save notes.txt as")
    target = os.path.join(root, "src", "web", "Notes.txt")
    journey.type_into_chooser(s, chooser, target)
    s.key("Return")
    journey.wait_for(lambda: not chooser.showing, "the file chooser to close", describe=app.describe)
    journey.wait_for(lambda: os.path.isfile(target), "the saved file", describe=app.describe)
    expect_equal(journey.read(target), NOTES, "the saved text")
    item = journey.wait_for(lambda: frame.find("tree item", "Notes.txt"), "Notes.txt shown in the project tree",
                            describe=app.describe)
    expect(item.showing, "the saved file's tree row is in view")
    # Now a file of the project, it takes bookmarks.
    expect_equal(margin_menu_entry(s, app, app.editor(), "Toggle Bookmark"), True,
                 "Toggle Bookmark enabled in the margin menu of a file of the project")

    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


PAGE = """<html>
<body>
<script>
// a comment of the script
var greeting = "a string of the script";
function greet(x) { if (x) return x; }
</script>
</body>
</html>
"""


@case
def a_pages_script_shows_in_its_colours(s):
    """The JavaScript of a .jsp page is coloured as in a .html page: its comment green, its string
    purple, its keywords navy (the shared styles' comment, string and keyword colours)."""
    html = journey.write(s.path("work", "page.html"), PAGE)
    jsp = journey.write(s.path("work", "page.jsp"), PAGE)
    app = s.start(html, jsp)
    green, purple = (0x00, 0x80, 0x00), (0x80, 0x00, 0x80)
    counts = {}
    for name in ("page.html", "page.jsp"):
        app.page_tab(name).click()
        journey.wait_for(lambda: app.active_document_tab() == name, f"{name} in front", describe=app.describe)
        editor = app.document_text()
        journey.wait_for(lambda: "a string of the script" in editor.text(), f"{name}'s text", describe=app.describe)
        journey.journey_pause(1.0)  # styled and drawn
        x, y, w, _ = editor.extents()
        lines = []
        for line in (4, 5):
            _, top, _, height = editor.line_extents(line)
            lines.append((x, top, w, height))
        picture = s.screenshot(name.replace(".", "-"), (x, lines[0][1], w, lines[1][1] + lines[1][3] - lines[0][1]))
        comment = (0, 0, w, lines[0][3])
        string = (0, lines[1][1] - lines[0][1], w, lines[1][3])
        counts[name] = (picture.count(green, comment), picture.count(purple, string), picture.path)
        # The script's keywords in the keyword colour, navy: "var" and "function" as "if" and "return".
        text = editor.text()
        for word in ("var", "function", "if", "return"):
            at = text.index(word + " ", text.index("<script>"))
            x0, y0, w0, h0 = editor.character_extents(at)
            words = s.screenshot(f"{name.replace('.', '-')}-{word}", (x0, y0, max(1, w0 * len(word)), max(1, h0)))
            navy = sum(1 for py in range(words.height) for px in range(words.width)
                       if (lambda p: p[2] >= 100 and p[2] - max(p[0], p[1]) >= 60)(words.pixel(px, py)))
            counts[(name, word)] = (navy, words.path)
    for name, found in counts.items():
        if isinstance(name, tuple):
            navy, path = found
            expect(navy > 10, f"{name[0]}: the script's keyword {name[1]!r} is drawn navy ({navy} pixels; {path})")
            continue
        comment, string, path = found
        expect(comment > 20, f"{name}: the script's comment is green ({comment} pixels; {path})")
        expect(string > 20, f"{name}: the script's string is purple ({string} pixels; {path})")
    app.menu("File", "Exit")
    expect_equal(app.wait_exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def go_to_line_after_a_long_line_shows_the_lines_start(s):
    """Go To Line to the line after one of 400 characters: the view shows that line from its start,
    with the caret, as the lines after it."""
    text = "x = " + "abcdefghij" * 40 + ";\nshort line\nanother\n"
    path = journey.write(s.path("work", "long.txt"), text)
    app = s.start(path)
    editor = app.editor()
    journey.wait_for(lambda: editor.text() == text, "the text", describe=app.describe)
    x, y, w, h = editor.extents()
    for line in (2, 3, 2):
        app.go_to_line(line)
        journey.wait_for(lambda: editor.caret_line() == (line, 1), f"the caret at line {line}",
                         describe=lambda: f"caret at {editor.caret_line()}")
        journey.journey_pause(0.3)
        left, top, width, height = editor.line_extents(line)
        expect(width > 0 and x <= left < x + 100, f"line {line}'s first character drawn at the view's left "
                                                  f"({left}, the view from {x})")
        drawn = s.screenshot(f"line-{line}", (left, top, 8 * max(width, 1), max(height, 1)))
        expect(sum(1 for py in range(drawn.height) for px in range(drawn.width) if sum(drawn.pixel(px, py)) < 360) > 10,
               f"line {line}'s text drawn ({drawn.path})")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_java_file_beyond_the_parse_limit_is_edited_as_text(s):
    # 11 MB of small classes: above the 10 MB the README names, so the file is not parsed.
    line = "class C{:07d} {{ int value; int next(int a) {{ return a + value; }} /* filler text */ }}\n"
    count = 11 * 1024 * 1024 // len(line.format(0)) + 1
    path = journey.write(s.path("work", "Large.java"), "".join(line.format(i) for i in range(count)))
    app = s.start(path)
    wanted = "Large.java is larger than 10 MB: it is edited as text, without syntax checks, outline or code assistance."
    journey.wait_for(lambda: wanted in app.status_texts(), "the status bar naming the parse limit",
                     timeout=120, describe=lambda: repr(app.status_texts()))
    # Still an editor: a key goes into the text.
    editor = app.editor()
    editor.click()
    s.key("ctrl+Home")
    s.type("x")
    start = lambda: editor.acc.queryText().getText(0, 20)
    journey.wait_for(lambda: start().startswith("xclass C0"), "the typed letter at the start",
                     describe=lambda: repr(start()))
    expect_equal(app.exit_discarding_changes(timeout=60), 0, "the exit status")


@case
def go_to_line_names_its_range_and_refuses_a_line_outside_it(s):
    """Ctrl+G names the lines there are; 0, one past the last and a word are each refused with the
    dialog kept open; a line inside the range moves the caret there."""
    source = journey.write(s.path("work", "Five.java"), "class Five {\n    int a;\n    int b;\n    int c;\n}")
    app = s.start(source)
    journey.wait_for(lambda: "Five.java" in app.document_tabs(), "Five.java open", describe=app.describe)
    editor = app.focus_editor()
    s.key("ctrl+g")
    dialog = app.dialog("Goto")
    expect(dialog.find("label", "Please enter line number:(1 - 5)") is not None,
           f"the prompt names the range: {dialog.dump()}")
    for typed in ("0", "6", "two"):
        edit = dialog.wait("text")
        edit.click()
        s.key("ctrl+a")
        s.type(typed)
        journey.wait_for(lambda: edit.text() == typed, f"{typed!r} typed", describe=lambda: repr(edit.text()))
        s.key("Return")
        question = journey.wait_for(
            lambda: next((journey.Question(w) for w in app.windows() if w.name != "Goto" and
                          w.role in ("alert", "dialog", "frame") and w.find("menu bar") is None and
                          w.find("push button") is not None), None), f"the refusal of {typed!r}",
            describe=app.describe)
        expect("1" in question.text() and "5" in question.text(),
               f"the refusal of {typed!r} names the range: {question.text()!r}")
        question.press("OK")
        journey.journey_pause(0.5)
        expect(any(w.name == "Goto" for w in app.windows()), f"the dialog stays after {typed!r}")
    edit = dialog.wait("text")
    edit.click()
    s.key("ctrl+a")
    s.type("4")
    s.key("Return")
    journey.wait_for(lambda: not any(w.name == "Goto" for w in app.windows()), "the Goto dialog to close",
                     describe=app.describe)
    journey.wait_for(lambda: editor.caret_line()[0] == 4, "the caret on line 4",
                     describe=lambda: repr(editor.caret_line()))
    app.exit()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
