#!/usr/bin/python3
"""The docked panes as a person reaches them: their group tabs, the Ant view's runs, the tag view."""
import os
import re
import time

import journey
from journey import case, expect, expect_equal, reading

BUILD_XML = """<?xml version="1.0" encoding="UTF-8"?>
<project name="Demo" default="hello">
    <target name="hello">
        <echo message="hello from the ant view"/>
    </target>
</project>
"""


@case
def clicking_a_pane_group_tab_shows_its_pane(s):
    app = s.start()
    frame = app.main_window()
    outline = frame.wait("page tab", "Outline")
    expect(not outline.selected, "the Outline tab is not chosen at first")
    outline.click()
    journey.wait_for(lambda: outline.selected, "the Outline tab to be chosen", describe=app.describe)
    # The outline of the open Hello.java: its class.
    frame.wait("tree item", "Hello")
    frame.wait("page tab", "Search").click()
    journey.wait_for(lambda: frame.find("page tab", "Search").selected, "the Search tab to be chosen",
                     describe=app.describe)
    # The bookmark pane's headers read whole: no column cuts its title.
    bookmarks = frame.wait("page tab", "Bookmarks")
    bookmarks.click()
    journey.wait_for(lambda: bookmarks.selected, "the Bookmarks tab to be chosen", describe=app.describe)
    journey.journey_pause(0.5)
    tx, ty, _, _ = bookmarks.extents()

    def grid_below_the_tab():
        below = [n for n in frame.find_all("scroll pane")
                 if n.extents()[1] > ty and n.extents()[0] <= tx < n.extents()[0] + n.extents()[2]]
        return min(below, key=lambda n: n.extents()[1], default=None)

    grid = journey.wait_for(grid_below_the_tab, "the bookmark grid", describe=app.describe)
    x, y, w, h = grid.extents()
    # The last column lies past the pane's right edge: the wheel sideways brings it into view.
    for _ in range(10):
        s.click_at(x + w // 2, y + h // 2, button=7)
    journey.journey_pause(0.5)
    picture = s.screenshot("bookmark-headers", (x, y, w, min(h, 40)))
    header = [row for row in range(picture.height) if picture.pixel(w // 2, row) == HEADER]
    expect(header, "the grid's header row in its grey")
    top, bottom = min(header), max(header)
    titles = _header_titles(picture, top, bottom)
    expect(len(titles) >= 2, f"titles drawn in the header: {titles}")
    for left, right, first, last in titles:
        expect(first - left >= 3 and right - last >= 3,
               f"a title drawn whole inside its column (columns {left}..{right}, ink {first}..{last})")
    app.exit()
    s.check_stderr(app)


@case
def keys_after_a_click_on_a_pane_tab_reach_the_pane(s):
    """A click on a pane's tab, the text having had the keys, gives the pane the keys: Home and Down
    choose the project tree's rows though none was chosen, then the outline's after its tab's click;
    the text stays as it was."""
    app = s.start()
    frame = app.main_window()
    text = app.document_text()
    before = text.text()
    for tab_name, rows in (("Project Manager", ("Workspace Hello", "Project Hello")),
                           ("Outline", ("Hello", "main(String[])"))):
        text.click()
        journey.wait_for(lambda: text.has("focused"), "the text to have the keys", describe=app.describe)
        tab = frame.wait("page tab", tab_name)
        tab.click()
        journey.wait_for(lambda: tab.selected, f"the {tab_name} tab to be chosen", describe=app.describe)
        first, second = (frame.wait("tree item", name) for name in rows)
        if tab_name == "Project Manager":
            expect(not first.selected and not second.selected, "no row of the project tree is chosen at first")
        for key, row in (("Home", first), ("Down", second)):
            s.key(key)
            journey.wait_for(lambda: row.selected, f"{key} choosing the row {row.name!r}", timeout=10,
                             describe=app.describe)
        expect(not first.selected, f"Down moved the choice off the row {first.name!r}")
        s.screenshot("keys-after-a-click-on-the-" + tab_name.replace(" ", "-") + "-tab")
    expect_equal(text.text(), before, "the text after the keys")
    app.exit()
    s.check_stderr(app)


def property_value(pane, caption):
    """The value a row of the Properties pane shows beside its caption (rows are named by it)."""
    row = pane.find("list item", journey.whole_row(caption))
    return row.description if row is not None else None


def show_properties_of_hello(app):
    """View > Other Windows > Properties, then the sample's Hello.java in front; answers the main window."""
    app.menu("View", "Other Windows", "Properties")
    app.page_tab("Properties")
    frame = app.main_window()
    app.focus_editor()
    journey.wait_for(lambda: property_value(frame, "File Name") == "Hello.java",
                     "the Properties pane to show Hello.java", describe=app.describe)
    return frame


@case
def the_properties_modified_row_follows_typing_and_saving(s):
    app = s.start()
    pane = show_properties_of_hello(app)
    expect_equal(property_value(pane, "Modified"), "No", "Modified before any edit")
    # A chosen row is told in the description box below the rows: its caption and its help.
    x, y, w, h = pane.find("list item", journey.whole_row("File Name")).extents()
    s.click_at(x + w // 4, y + h // 2)

    def described():
        for caption in pane.find_all("label", "File Name"):
            top = caption.extents()[1]
            if top > y + h and any(top < n.extents()[1] < top + 4 * h
                                   for n in pane.find_all("label", "Specifies the name of the file.")):
                return True
        return False

    journey.wait_for(described, "the description box to tell the File Name row", describe=app.describe)
    app.focus_editor()
    s.key("ctrl+End")
    s.type("x")
    journey.wait_for(lambda: property_value(pane, "Modified") == "Yes", "Modified to read Yes after a keystroke",
                     describe=app.describe)
    s.key("ctrl+s")
    journey.wait_for(lambda: property_value(pane, "Modified") == "No", "Modified to read No after Ctrl+S",
                     describe=app.describe)
    app.exit()
    s.check_stderr(app)


@case
def a_rename_refused_in_the_properties_pane_is_told_once_and_keeps_the_name(s):
    app = s.start()
    hello = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "src", "Hello.java")
    app.menu("View", "Other Windows", "Properties")
    app.page_tab("Properties")
    frame = app.main_window()
    source = journey.wait_for(lambda: next((n for n in frame.find_all("tree item")
                                            if n.name.startswith("Source ")), None),
                              "the Source row", timeout=60, describe=app.describe)
    # A click on the row's text start (the whole path runs past the pane), then Right opens it.
    _, _, _, h = source.extents()
    source.click(at=(24, h // 2))
    journey.wait_for(lambda: source.selected, "the Source row selected", describe=app.describe)
    s.key("Right")
    # The row is clicked until it shows chosen: a tree still being filled may take the first click
    # for a row that is then replaced, and a person clicks again.
    deadline = time.monotonic() + 60
    while True:
        row = frame.wait("tree item", "Hello.java", timeout=60)
        _, _, _, h = row.extents()
        row.click(at=(24, h // 2))
        try:
            journey.wait_for(lambda: frame.find("tree item", "Hello.java", match=lambda n: n.selected),
                             "the Hello.java row chosen", timeout=10, describe=app.describe)
            break
        except journey.JourneyFailure:
            if time.monotonic() > deadline:
                raise
    journey.wait_for(lambda: property_value(frame, "File Name") == "Hello.java",
                     "the Properties pane to show Hello.java", timeout=60, describe=app.describe)
    x, y, w, h = frame.find("list item", journey.whole_row("File Name")).extents()
    s.click_at(x + w * 3 // 4, y + h // 2)
    journey.journey_pause(0.8)
    s.key("ctrl+a")
    s.type("bad/name")
    s.key("Return")
    box = app.question()
    expect(box.says("may not hold"), f"the refusal says why: {box.text()!r}")

    def refused_shown():
        return [n for n in frame.walk() if n.role == "text" and journey._safe(n.text, "") == "bad/name"]

    expect(not refused_shown(), "the refused name is not shown while the refusal is told")
    box.press("OK")
    journey.journey_pause(2.0)
    expect(app._open_question() is None, "the refusal is told once")
    expect_equal(property_value(frame, "File Name"), "Hello.java", "the File Name row after the refusal")
    expect(not refused_shown(), "the refused name is gone from the pane")
    expect(os.path.isfile(hello), "Hello.java keeps its name on disk")
    app.exit()
    s.check_stderr(app)


def described(frame):
    """What the Properties pane's description box tells: the help texts shown under the rows (every
    row's help starts "Specifies"), and the captions shown there beside them."""
    helps = {n.name for n in frame.find_all("label") if n.name.startswith("Specifies")}
    captions = {journey.caption_of(n) for n in frame.find_all("list item")} | {"File Path", "File Name", "Project Path"}
    return sorted(helps), sorted({n.name for n in frame.find_all("label") if n.name in captions})


def choose_property_row(s, frame, caption):
    x, y, w, h = frame.find("list item", journey.whole_row(caption)).extents()
    s.click_at(x + w // 4, y + h // 2)


@case
def the_properties_description_follows_the_chosen_row_of_the_item_shown(s):
    app = s.start()
    frame = show_properties_of_hello(app)
    choose_property_row(s, frame, "File Path")
    journey.wait_for(lambda: described(frame) == (["Specifies the path of the file."], ["File Path"]),
                     "the description box to tell the File Path row", describe=lambda: repr(described(frame)))

    # Another item shown: none of its rows is chosen, so the box tells nothing, until one is.
    project = frame.wait("tree item", "Project Hello", timeout=60)
    _, _, _, h = project.extents()
    project.click(at=(24, h // 2))
    journey.wait_for(lambda: property_value(frame, "Project Name") == "Hello",
                     "the Properties pane to show the project", timeout=60, describe=app.describe)
    journey.journey_pause(1)
    expect_equal(described(frame), ([], []), "the description box beside the project's rows, none chosen")
    choose_property_row(s, frame, "Project Path")
    journey.wait_for(lambda: described(frame) == (["Specifies the path of the project."], ["Project Path"]),
                     "the description box to tell the Project Path row", describe=lambda: repr(described(frame)))

    # No workspace: an empty grid, and an empty box.
    app.menu("File", "Close All")
    journey.wait_for(lambda: frame.find("list item", journey.whole_row("Project Name")) is None, "the grid to empty",
                     timeout=60, describe=app.describe)
    journey.journey_pause(1)
    expect_equal(described(frame), ([], []), "the description box beside the empty grid")
    app.exit()
    s.check_stderr(app)


LEFT_PANES = ("Project Manager", "Outline", "Package View", "Ant View")
BOTTOM_PANES = ("Outputs", "Search", "Bookmarks")


def edge_tabs(app):
    """The side bars' tabs: {pane title: the frame's edge it lies on}, by where each is drawn."""
    frame = app.main_window()
    fx, fy, fw, fh = frame.extents()
    found = {}
    for name in LEFT_PANES + BOTTOM_PANES + ("Properties",):
        for tab in frame.find_all("push button", name):
            x, y, w, h = tab.extents()
            if w <= 0 or h <= 0:
                continue
            # A bottom tab lies flat (wider than high), a left or right one stands.
            edge = ("bottom" if w > h and fy + fh - (y + h) < 90 else "left" if x - fx < 60 else
                    "right" if fx + fw - (x + w) < 60 else "inside")
            found[name] = edge
    return found


@case
def properties_and_maximized_edit_keep_the_panes_as_edge_tabs(s):
    app = s.start()
    frame = app.main_window()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    # The first start: the properties wait as a tab on the right edge.
    journey.wait_for(lambda: edge_tabs(app) == {"Properties": "right"}, "the Properties tab on the right edge",
                     describe=lambda: repr(edge_tabs(app)))
    expect(frame.find("list item", journey.whole_row("File Name")) is None, "the properties are not shown before the tab is clicked")
    # A click slides them out; the focus back in the editor takes them in again, the tab stays.
    app.focus_editor()
    frame.wait("push button", "Properties").click()
    journey.wait_for(lambda: property_value(frame, "File Name") == "Hello.java",
                     "the properties of Hello.java slid out", describe=app.describe)
    s.screenshot("properties-slid-out")
    app.focus_editor()
    journey.wait_for(lambda: frame.find("list item", journey.whole_row("File Name")) is None, "the properties to slide back in",
                     describe=app.describe)
    expect_equal(edge_tabs(app), {"Properties": "right"}, "the edge tabs after the properties slid in")

    # Maximized edit: every open pane becomes a tab on its edge, and each tab brings its pane out.
    app.menu("Window", "Maximized Edit")
    expected = {**{name: "left" for name in LEFT_PANES}, **{name: "bottom" for name in BOTTOM_PANES},
                "Properties": "right"}
    journey.wait_for(lambda: edge_tabs(app) == expected, "every pane as a tab on its edge",
                     describe=lambda: repr(edge_tabs(app)))
    expect(frame.find("page tab", "Project Manager") is None, "no pane group is docked in maximized edit")
    s.screenshot("maximized-edit")
    frame.wait("push button", "Outline").click()
    frame.wait("tree item", "Hello", timeout=60)
    expect(app.menu_state("Window", "Maximized Edit")[1], "the outline slid out, maximized edit stays on")
    app.focus_editor()
    journey.wait_for(lambda: frame.find("tree item", "Hello") is None, "the outline to slide back in",
                     describe=app.describe)

    # Leaving it docks the panes as they were, with the properties back on the right edge.
    app.menu("Window", "Maximized Edit")
    journey.wait_for(lambda: edge_tabs(app) == {"Properties": "right"}, "the panes docked again",
                     describe=lambda: repr(edge_tabs(app)))
    for name in ("Project Manager",) + BOTTOM_PANES:
        frame.wait("page tab", name)
    # Showing the properties from the View menu docks them.
    app.menu("View", "Other Windows", "Properties")
    app.page_tab("Properties")
    journey.wait_for(lambda: edge_tabs(app) == {}, "no edge tab once the properties are docked",
                     describe=lambda: repr(edge_tabs(app)))
    app.exit()
    s.check_stderr(app)


def left_tab_strip(app):
    """The tab strip of the left pane group (the one holding the Outline's tab)."""
    for strip in app.main_window().find_all("page tab list"):
        if any(c.role == "page tab" and c.name == "Outline" for c in strip.children()):
            return strip
    return None


def tab_in_view(app, name):
    """Whether the left group's tab `name` is chosen and drawn whole within its strip."""
    strip = left_tab_strip(app)
    tab = next((c for c in strip.children() if c.role == "page tab" and c.name == name), None) if strip else None
    if tab is None or not tab.selected:
        return False
    sx, _, sw, _ = strip.extents()
    x, _, w, _ = tab.extents()
    return w > 0 and sx <= x and x + w <= sx + sw


def caption_ink(s, app, shot):
    """The width of the text the left group's caption bar (just above its tab strip) shows."""
    x, y, w, _ = left_tab_strip(app).extents()
    box = (x, y - 19, w - 26, 16)  # the close button at the bar's right end left out
    picture = s.screenshot(shot, box)
    ink = [px for px in range(picture.width) if any(max(picture.pixel(px, py)) < 100 for py in range(picture.height))]
    return max(ink) - min(ink) if ink else 0


@case
def the_view_menu_brings_a_pane_tab_into_view_and_the_caption_names_the_shown_page(s):
    app = s.start()
    frame = app.main_window()
    journey.wait_for(lambda: tab_in_view(app, "Project Manager"), "the Project Manager in front", describe=app.describe)
    project_manager = caption_ink(s, app, "caption-project-manager")
    expect(project_manager > 0, "the caption bar shows a name")
    # The outline in front: the caption names it, a shorter word.
    frame.wait("page tab", "Outline").click()
    journey.wait_for(lambda: tab_in_view(app, "Outline"), "the Outline in front", describe=app.describe)
    journey.wait_for(lambda: caption_ink(s, app, "caption-outline") < project_manager * 2 // 3,
                     "the caption to name the Outline", describe=lambda: f"{caption_ink(s, app, 'caption-outline')} "
                                                                        f"against {project_manager}")
    # Closed and shown again from the View menu, a pane's tab comes into view in front, though the
    # strip is too narrow for all four tabs.
    for name in ("Package View", "Project Manager"):
        for _ in range(2):
            app.menu("View", name)
            journey.journey_pause(0.5)
        journey.wait_for(lambda: tab_in_view(app, name), f"the {name} tab in front and in view",
                         describe=lambda: repr([(c.name, c.selected, c.extents())
                                                for c in left_tab_strip(app).children()]))
    journey.wait_for(lambda: abs(caption_ink(s, app, "caption-again") - project_manager) <= 2,
                     "the caption to name the Project Manager again", describe=app.describe)
    app.exit()
    s.check_stderr(app)


MARKED = "public class Marked {\n" + "".join(f"    // line {n}\n" for n in range(2, 10)) + "}\n"


def bookmark_rows(frame):
    """The bookmark grid's rows, top to bottom: (name, line)."""
    rows = [n for n in frame.find_all("list item") if n.name.startswith(("Bookmarks", "Start"))
            and "\t" in (n.description or "")]
    rows.sort(key=lambda n: n.extents()[1])
    return [(journey.caption_of(n), n.description.split("\t")[-1]) for n in rows]


@case
def the_bookmark_panes_buttons_and_menu_act_on_its_rows(s):
    root = s.path("work", "Marks")
    workspace = journey.write_workspace(root, "Marks", {"Marked.java": MARKED}, ["src/Marked.java"])
    app = s.start(workspace)
    frame = app.main_window()
    journey.wait_for(lambda: app.active_document_tab() == "Marked.java", "Marked.java in front", describe=app.describe)
    tab = frame.wait("page tab", "Bookmarks")
    tab.click()
    journey.wait_for(lambda: tab.selected, "the Bookmarks tab to be chosen", describe=app.describe)
    editor = app.focus_editor()

    def tool(name):
        return frame.wait(("push button", "toggle button"), name)

    for line in (3, 6):
        app.focus_editor()
        app.go_to_line(line)
        tool("Add new bookmark").click()
    journey.wait_for(lambda: bookmark_rows(frame) == [("Bookmarks1", "3"), ("Bookmarks2", "6")],
                     "a row for each added bookmark", describe=lambda: repr(bookmark_rows(frame)))
    # The first row moved down: the list's order follows.
    first = frame.wait("list item", journey.whole_row("Bookmarks1"))
    first.click()
    journey.wait_for(lambda: first.selected, "the first row chosen", describe=app.describe)
    tool("Move downward").click()
    journey.wait_for(lambda: bookmark_rows(frame) == [("Bookmarks2", "6"), ("Bookmarks1", "3")],
                     "Bookmarks1 moved below Bookmarks2", describe=lambda: repr(bookmark_rows(frame)))
    tool("Move upward").click()
    journey.wait_for(lambda: bookmark_rows(frame) == [("Bookmarks1", "3"), ("Bookmarks2", "6")],
                     "Bookmarks1 moved up again", describe=lambda: repr(bookmark_rows(frame)))
    # Next and previous walk the list and put the caret on the bookmark's line.
    tool("Go to previous bookmark").click()
    journey.wait_for(lambda: editor.caret_line()[0] == 3, "the previous bookmark's line", describe=lambda: repr(editor.caret_line()))
    tool("Go to next bookmark").click()
    journey.wait_for(lambda: editor.caret_line()[0] == 6, "the next bookmark's line", describe=lambda: repr(editor.caret_line()))
    # A double-click on a row goes to its line.
    frame.wait("list item", journey.whole_row("Bookmarks1")).click(count=2)
    journey.wait_for(lambda: editor.caret_line()[0] == 3, "the double-clicked bookmark's line",
                     describe=lambda: repr(editor.caret_line()))
    # Renamed from its menu; then, after a click on the row's file (the grid scrolls to it), again.
    for old, new in (("Bookmarks1", "Start"), ("Start", "Started")):
        if old == "Start":
            x, y, w, h = frame.wait("list item", journey.whole_row(old)).extents()
            s.click_at(x + w - 20, y + h // 2)
            journey.journey_pause(0.5)
        frame.wait("list item", journey.whole_row(old)).click(button=3)
        app.context_menu().wait(None, "Rename").click()
        journey.journey_pause(0.8)
        s.key("ctrl+a")
        s.type(new)
        s.key("Return")
        journey.wait_for(lambda: bookmark_rows(frame) == [(new, "3"), ("Bookmarks2", "6")], f"the row renamed {new}",
                         describe=lambda: repr(bookmark_rows(frame)))
    s.screenshot("bookmarks-renamed")
    # Deleted with its button: the other row stays.
    start = frame.wait("list item", journey.whole_row("Started"))
    start.click()
    journey.wait_for(lambda: start.selected, "the Started row chosen", describe=app.describe)
    tool("Delete bookmark").click()
    journey.wait_for(lambda: bookmark_rows(frame) == [("Bookmarks2", "6")], "the Started bookmark deleted",
                     describe=lambda: repr(bookmark_rows(frame)))
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def a_new_documents_bookmark_joins_the_workspace_when_saved(s):
    """A new unnamed document takes a bookmark as Comment works there: the margin's menu offers Toggle
    Bookmark, the mark stays with the document (no row yet), and once the document is saved into the
    project's source folder it is the workspace's bookmark of that file at the line it moved to."""
    root = s.path("work", "Marks")
    workspace = journey.write_workspace(root, "Marks", {"Marked.java": MARKED}, ["src/Marked.java"])
    app = s.start(workspace)
    frame = app.main_window()
    journey.wait_for(lambda: app.active_document_tab() == "Marked.java", "Marked.java in front", describe=app.describe)
    s.key("ctrl+n")
    app.dialog("New File", timeout=60).wait("push button", "OK").click()
    untitled = journey.wait_for(lambda: next((t for t in app.document_tabs() if t.startswith("Untitled")), None),
                                "an untitled document's tab", timeout=60, describe=app.describe)
    tab = frame.wait("page tab", "Bookmarks")
    tab.click()
    journey.wait_for(lambda: tab.selected, "the Bookmarks tab to be chosen", describe=app.describe)
    editor = app.focus_editor()
    x, _, _, _ = editor.extents()
    _, top, _, height = editor.line_extents(1)
    s.click_at(x + 3, top + height // 2, button=3)
    entry = app.context_menu().wait("menu item", "Toggle Bookmark")
    expect(entry.enabled, "Toggle Bookmark enabled in the margin menu of a new unnamed document")
    s.key("Escape")
    journey.journey_pause()
    app.focus_editor()
    app.go_to_line(2)
    frame.wait(("push button", "toggle button"), "Add new bookmark").click()
    journey.journey_pause(1.0)
    expect_equal(bookmark_rows(frame), [], "the rows while the document has no name")
    # A line put in above it: the mark follows its line.
    app.focus_editor()
    app.go_to_line(1)
    s.key("Home")
    s.type("// first")
    s.key("Return")
    journey.wait_for(lambda: editor.text().startswith("// first\n"), "the new first line", describe=app.describe)

    app.menu("File", f"Save {untitled.rstrip('*')} as")
    chooser = app.dialog(f"Save {untitled.rstrip('*')} as")
    target = os.path.join(root, "src", "Nötes Two.java")
    chooser.wait("table", "Files")
    journey.journey_pause(1)
    box = journey.wait_for(lambda: chooser.find("text", match=lambda n: n.has("focused")), "the name box",
                           describe=chooser.dump)
    s.key("ctrl+a")
    journey.type_text(s, target)
    journey.wait_for(lambda: box.text().endswith("N\u00f6tes Two.java"), "the typed path", describe=chooser.dump)
    journey.journey_pause(0.5)
    s.key("Return")
    journey.wait_for(lambda: not chooser.showing, "the file chooser to close", describe=app.describe)
    journey.wait_for(lambda: os.path.isfile(target), "the saved file", describe=app.describe)
    journey.wait_for(lambda: bookmark_rows(frame) == [("Bookmarks1", "3")], "the bookmark's row, at its moved line",
                     describe=lambda: repr(bookmark_rows(frame)))
    row = frame.wait("list item", journey.whole_row("Bookmarks1"))
    expect("Nötes Two.java" in (row.description or ""), f"the row names the saved file: {row.description!r}")
    # The saved workspace keeps it.
    app.exit({"Save current workspace?": "Yes"})
    layout = journey.read(workspace[:-len(".cws")] + ".cwi")
    expect("Nötes Two.java" in layout and 'line="3"' in layout, f"the bookmark in the workspace's layout: {layout}")
    s.check_stderr(app)


@case
def a_bookmark_goes_with_its_deleted_line(s):
    """A bookmark follows its line when a line goes in above it; when its own line is deleted it goes
    from the margin, the Bookmarks pane and the saved workspace, and the next line takes none."""
    root = s.path("work", "Marks")
    workspace = journey.write_workspace(root, "Marks", {"Marked.java": MARKED}, ["src/Marked.java"])
    app = s.start(workspace)
    frame = app.main_window()
    journey.wait_for(lambda: app.active_document_tab() == "Marked.java", "Marked.java in front", describe=app.describe)
    tab = frame.wait("page tab", "Bookmarks")
    tab.click()
    journey.wait_for(lambda: tab.selected, "the Bookmarks tab to be chosen", describe=app.describe)
    editor = app.focus_editor()
    for line in (4, 8):
        app.focus_editor()
        app.go_to_line(line)
        frame.wait(("push button", "toggle button"), "Add new bookmark").click()
    journey.wait_for(lambda: bookmark_rows(frame) == [("Bookmarks1", "4"), ("Bookmarks2", "8")],
                     "a row for each added bookmark", describe=lambda: repr(bookmark_rows(frame)))
    # A line put in above both: they follow their lines.
    app.focus_editor()
    app.go_to_line(3)
    s.key("End")
    s.key("Return")
    journey.wait_for(lambda: bookmark_rows(frame) == [("Bookmarks1", "5"), ("Bookmarks2", "9")],
                     "the bookmarks one line down", describe=lambda: repr(bookmark_rows(frame)))
    before = editor.text()
    # The first bookmark's line deleted whole, as a person selects a line.
    app.go_to_line(5)
    s.key("Home")
    s.key("shift+Down")
    s.key("Delete")
    lines = before.split("\n")
    text = "\n".join(lines[:4] + lines[5:])
    expect("line 4" in lines[4], f"line 5 was the original line 4: {lines!r}")
    journey.wait_for(lambda: editor.text() == text, "line 5 deleted", describe=lambda: repr(editor.text()))
    journey.wait_for(lambda: bookmark_rows(frame) == [("Bookmarks2", "8")],
                     "the deleted line's bookmark gone, the other on its line", describe=lambda: repr(bookmark_rows(frame)))
    # The line now at 5 carries no bookmark: Next goes to the other one, from the file's start.
    app.go_to_line(1)
    frame.wait(("push button", "toggle button"), "Go to next bookmark").click()
    journey.wait_for(lambda: editor.caret_line()[0] == 8, "the remaining bookmark's line",
                     describe=lambda: repr(editor.caret_line()))
    app.focus_editor()
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(os.path.join(root, "src", "Marked.java")) == text, "the file saved",
                     describe=app.describe)
    expect_equal(app.exit({"Save current workspace?": "Yes"}), 0, "the exit status")
    saved = journey.read(os.path.join(root, "Marks.cwi"))
    marks = re.findall(r'<bookmark [^>]*line="(\d+)"', saved)
    expect_equal(marks, ["8"], f"the workspace's bookmarks in {saved!r}")
    s.check_stderr(app)


# The grid header's ground, as the bookmark pane paints it.
HEADER = (0xEE, 0xEE, 0xEE)


def _header_titles(picture, top, bottom):
    """(column left, column right, first ink, last ink) of each column of the header with a title: the
    columns are bounded by lines drawn the header's whole height, the titles are the ink between."""
    rows = range(top + 2, bottom - 1)
    dark = [any(max(picture.pixel(px, py)) < 120 for py in rows) for px in range(picture.width)]
    edge = [all(picture.pixel(px, py) != HEADER for py in rows) for px in range(picture.width)]
    titles = []
    left = 0
    for px in range(picture.width + 1):
        if px == picture.width or edge[px]:
            ink = [c for c in range(left, px) if dark[c] and not edge[c]]
            if ink:
                titles.append((left, px, min(ink), max(ink)))
            left = px + 1
    return titles


@case
def an_ant_target_run_brings_the_closed_outputs_up(s):
    root = s.path("work", "Demo")
    workspace = journey.write_workspace(root, "Demo", {"Demo.java": "public class Demo {\n}\n"}, ["src/Demo.java"])
    journey.write(os.path.join(root, "output", "build.xml"), BUILD_XML)
    app = s.start(workspace)
    frame = app.main_window()
    # The Outputs pane closed, the Ant view shown.
    if app.menu_state("View", "Other Windows", "Outputs")[1]:
        app.menu("View", "Other Windows", "Outputs")
    journey.wait_for(lambda: frame.find("page tab", "Build") is None, "the Outputs pane to close",
                     describe=app.describe)
    # Shown already, its entry hides it first; shown, it is chosen in its group.
    if app.menu_state("View", "Ant View")[1]:
        app.menu("View", "Ant View")
    app.menu("View", "Ant View")
    target = frame.wait("tree item", "hello")
    target.click()
    target.click(count=2)
    # The run's output is in front, in its own page.
    ant = frame.wait("page tab", "Ant", timeout=10)
    journey.wait_for(lambda: ant.selected, "the Ant page to be in front", describe=app.describe)
    journey.wait_for(lambda: "hello from the ant view" in app.output_pane("Ant").text(), "the target's echo",
                     timeout=60, describe=lambda: app.output_pane("Ant").text())
    s.screenshot("ant-output")
    app.exit(answers={"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def the_ant_view_takes_the_keys_when_shown_or_its_tab_clicked(s):
    """The Ant View shown from the View menu, and a click on its tab after the keys went to the text or
    to the Build output, each put the keys in its list of targets, not in a tab strip; a target's run
    leaves the view in front with the keys. End and Home then choose the last and the first target."""
    root = s.path("work", "Demo")
    workspace = journey.write_workspace(root, "Demo", {"Demo.java": "public class Demo {\n}\n"}, ["src/Demo.java"])
    journey.write(os.path.join(root, "output", "build.xml"),
                  BUILD_XML.replace("</project>", '    <target name="second"/>\n</project>'))
    app = s.start(workspace)
    frame = app.main_window()

    def keys_in_targets(after):
        targets = frame.wait("tree", "Ant targets")
        first, last = frame.wait("tree item", "hello"), frame.wait("tree item", "second")
        journey.journey_pause(0.5)
        now = journey.wait_for(lambda: reading.focused(frame), "an object with the keys", describe=app.describe)
        expect(now.acc == targets.acc or reading.is_within(now, targets),
               f"the keys in the Ant View's targets after {after}, not in {now!r}")
        for key, row in (("End", last), ("Home", first)):
            s.key(key)
            journey.wait_for(lambda: row.selected, f"{key} choosing {row.name!r} after {after}", timeout=10,
                             describe=app.describe)

    app.show_pane("Ant View")
    keys_in_targets("View > Ant View")
    tab = frame.wait("page tab", "Ant View")
    for where, control in (("the text", app.document_text()), ("the Build output", app.output_pane("Build"))):
        control.click()
        journey.wait_for(lambda: control.has("focused"), f"{where} to have the keys", describe=app.describe)
        tab.click()
        keys_in_targets(f"a click on the tab from {where}")
    # A target run shows its output below, the Ant View staying in front with the keys; a click on
    # its tab then leaves them there.
    frame.wait("tree item", "hello").click(count=2)
    ant = frame.wait("page tab", "Ant", timeout=10)
    journey.wait_for(lambda: ant.selected, "the Ant output in front", describe=app.describe)
    keys_in_targets("a target's run")
    frame.wait("page tab", "Ant View").click()
    keys_in_targets("a click on the tab after a run")
    app.exit(answers={"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def the_ant_views_menu_opens_the_target_and_the_view_follows_the_saved_file(s):
    root = s.path("work", "Demo")
    workspace = journey.write_workspace(root, "Demo", {"Demo.java": "public class Demo {\n}\n"}, ["src/Demo.java"])
    build = os.path.join(root, "output", "build.xml")
    journey.write(build, BUILD_XML)
    app = s.start(workspace)
    frame = app.main_window()
    app.show_pane("Ant View")
    target = frame.wait("tree item", "hello")
    target.click(button=3)
    menu = app.context_menu()
    entries = {c.name: c.enabled for c in menu.children() if c.role == "menu item"}
    expect_equal(entries, {"Run Target": True, "Go To Definition": True, "Refresh": True}, "the target's menu")
    menu.wait(None, "Go To Definition").click()
    journey.wait_for(lambda: app.active_document_tab() == "build.xml", "build.xml opened", describe=app.describe)
    editor = app.editor()
    journey.wait_for(lambda: editor.caret_line() == (3, 1), "the caret at the start of the target's line",
                     describe=lambda: repr(editor.caret_line()))
    app.menu("File", "Close build.xml")
    journey.wait_for(lambda: "build.xml" not in app.document_tabs(), "build.xml to close", describe=app.describe)
    # The file saved with another target: the view shows it when it has the keys again.
    journey.write(build, BUILD_XML.replace("</project>", '    <target name="second"/>\n</project>'))
    journey.journey_pause(1.1)
    os.utime(build)
    frame.wait("tree item", "hello").click()
    frame.wait("tree item", "second", timeout=10)
    # Taken away on disk: Refresh from the menu shows the placeholder.
    os.remove(build)
    frame.wait("tree item", "hello").click(button=3)
    app.context_menu().wait(None, "Refresh").click()
    frame.wait("tree item", "(No valid build.xml found.)", timeout=10)
    expect(frame.find("tree item", "hello") is None, "no target left after the file went")
    app.exit(answers={"Save current workspace?": "No"})
    s.check_stderr(app)


PAGE = """<html>
<body>
    <div>
        <p>one</p>
    </div>
</body>
</html>
"""


@case
def tag_view_jumps_to_the_tag_and_its_keypad_keys_fold_the_tree(s):
    root = s.path("work", "Site")
    workspace = journey.write_workspace(root, "Site", {}, ["web/page.jsp"], web_pages={"page.jsp": PAGE})
    app = s.start(workspace)
    frame = app.main_window()
    editor = app.document_text()
    # The page opened with the workspace shows its tags without being edited first.
    outline = frame.wait("page tab", "Outline")
    outline.click()
    journey.wait_for(lambda: outline.selected, "the Outline tab to be chosen", describe=app.describe)
    tag = frame.wait("tree item", "<p>")
    # A double-click on a tag puts the caret on its "<", in its line and column.
    tag.click(count=2)
    journey.wait_for(lambda: editor.caret_line() == (4, 9), "the caret at the <p> tag (line 4, column 9)",
                     describe=lambda: repr(editor.caret_line()))
    # With Num Lock on, keypad "-" closes the whole tree and keypad "*" opens it all again, whichever
    # row is chosen.
    tag.click()
    journey.wait_for(lambda: tag.selected, "the p row to be chosen", describe=app.describe)
    s.key("Num_Lock")
    s.key("KP_Subtract")
    journey.wait_for(lambda: frame.find("tree item", "<body>") is None, "the tree to close to its first tag",
                     describe=app.describe)
    expect(frame.find("tree item", "<html>") is not None, "the first tag stays in view")
    s.key("KP_Multiply")
    journey.wait_for(lambda: frame.find("tree item", "<p>") is not None, "the whole tree to open",
                     describe=app.describe)
    s.key("Num_Lock")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


def flyout_box(app, frame):
    """The slid-out pane's box: the widest window around the Properties rows that still lies right of the
    editor (the flyout holds the pane's grid, its bar and its help area)."""
    row = frame.find("list item", journey.whole_row("File Name"))
    node, box = row, row.extents()
    while True:
        parent = node.parent()
        if parent is None or parent.role in ("frame", "filler") and parent.parent() is None:
            return box
        x, y, w, h = parent.extents()
        if w <= 0 or w > box[2] + 200 or parent.role == "frame":
            return box
        node, box = parent, (x, y, w, h)


@case
def the_pin_of_a_slid_out_pane_docks_it(s):
    app = s.start()
    frame = app.main_window()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    journey.wait_for(lambda: edge_tabs(app) == {"Properties": "right"}, "the Properties tab on the right edge",
                     describe=lambda: repr(edge_tabs(app)))
    app.focus_editor()
    frame.wait("push button", "Properties").click()
    journey.wait_for(lambda: property_value(frame, "File Name") == "Hello.java",
                     "the properties of Hello.java slid out", describe=app.describe)
    journey.journey_pause(1)
    x, y, w, h = flyout_box(app, frame)
    shot = s.screenshot("properties-slid-out-pin", (x - 4, y - 30, w + 8, 34))
    # The caption's buttons at its right end: the close button last, the pin before it.
    s.click_at(x + w - 30, y - 11)
    journey.wait_for(lambda: edge_tabs(app) == {}, f"the pin to dock the pane ({shot.path})",
                     describe=lambda: repr(edge_tabs(app)))
    app.page_tab("Properties")
    expect_equal(property_value(frame, "File Name"), "Hello.java", "the docked pane shows Hello.java")
    app.exit()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
