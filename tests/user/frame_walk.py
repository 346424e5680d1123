#!/usr/bin/python3
"""The main window walked with the keyboard alone: from the document's text (Ctrl+Tab leaves a text
that takes Tab; plain Tab leaves a read-only one), Tab goes round every shown part of the window and
back to the text, and Shift+Tab goes round the same stops the other way. Every stop is read by a role
and a name, none is a blank panel, Tab leaves each, and each pane group's tab strip leads into the
pane in front; the project tree keeps the keyboard's row in view, also as Page Down and Page Up move it."""
import journey
from journey import case, expect
from journey.core import JourneyFailure
from journey.listening import Ear
from journey.reading import (BLANK, DEMO_MAIN, focused, front_tab, identity, is_within, open_demo, spoken_name,
                             unnamed_told)


def show_from_view_menu(app, *path):
    if not app.menu_state(*path)[1]:
        app.menu(*path)


def describe(node):
    return f"{node.role} {spoken_name(node)!r}"


def walk_frame(s, app, backwards=False, max_stops=40):
    """From the document's text round the main window's Tab stops and back to the text: answers the
    stops in order (the text last) and fails on a blank or unnamed stop, a stop Tab cannot leave, or
    a cycle that does not come back."""
    frame = app.main_window()
    text = app.focus_editor()
    home = identity(text)
    key = "shift+Tab" if backwards else "Tab"
    problems = []
    stops = []
    before = home
    s.key("ctrl+shift+Tab" if backwards else "ctrl+Tab")
    for _ in range(max_stops):
        try:
            node = journey.wait_for(lambda: (lambda n: n if n is not None and identity(n) != before else None)(
                focused(frame)), "the focus to move", timeout=4)
        except JourneyFailure:
            now = focused(frame)
            problems.append(f"{key} does not leave {describe(now) if now is not None else 'the window'}")
            break
        if identity(node) == home:
            stops.append(node)
            break
        # A tool bar takes the keys on one of its tools: the stop is the bar, read by its name.
        holder = journey._safe(node.parent, None)
        stops.append(holder if holder is not None and holder.role == "tool bar" else node)
        name = spoken_name(node)
        if node.role in BLANK:
            problems.append(f"a blank Tab stop: {node.role} {name!r} at {node.extents()}")
        elif not name.strip():
            problems.append(f"a Tab stop without a name: {node.role} at {node.extents()}")
        before = identity(node)
        # A text that takes input takes Tab as a character (the document's, a console's): Ctrl+Tab
        # leaves it. A read-only text takes no character: plain Tab leaves it.
        s.key(("ctrl+" + key) if node.role == "text" and node.has("editable") else key)
    else:
        problems.append(f"{key} does not come back to the document's text after {max_stops} stops")
    return stops, problems


# The panes docked in groups, each group's tabs a strip.
PANES = ("Project Manager", "Outline", "Package View", "Ant View", "Properties", "Outputs", "Search", "Bookmarks")


def group_of(strip):
    """The pane group a tab strip heads: the strip and its pages share their parent."""
    return strip.parent()


def check_frame_cycle(s, app, wanted):
    """Walks the main window both ways from the text; `wanted` are (role, name) stops each walk must
    pass. Each pane group's strip is followed by a stop in its pane, Shift+Tab passes the stops of Tab
    in the reverse order, and no focus or active descendant is told on an object without a name."""
    ear = Ear(app.pids())
    try:
        ear.clear()
        forward, problems = walk_frame(s, app)
        backward, back_problems = walk_frame(s, app, backwards=True)
        problems += back_problems
        # What a reader hears on the way, not only where the keys land: nothing told without a name.
        ear.pump(0.5)
        problems += [f"a reader hears nothing of {told}" for told in unnamed_told(s, ear.heard)]
    finally:
        ear.close()
    read = [describe(n) for n in forward]
    back_read = [describe(n) for n in backward]
    print("Tab:", read)
    print("Shift+Tab:", back_read)
    for role, name in wanted:
        if not any(n.role == role and spoken_name(n) == name for n in forward):
            problems.append(f"Tab does not reach {role} {name!r}")
    for i, node in enumerate(forward[:-1]):
        if node.role == "page tab list" and any(c.name in PANES for c in node.children()):
            after = forward[i + 1]
            if not is_within(after, group_of(node)):
                problems.append(f"Tab from the tab strip {spoken_name(node)!r} goes to {describe(after)}, "
                                f"not into the pane in front")
    if forward and backward and problems == []:
        # The same stops the other way: Shift+Tab from a pane's first stop goes back to its strip.
        if [identity(n) for n in forward[:-1]] != [identity(n) for n in reversed(backward[:-1])]:
            problems.append(f"Shift+Tab passes other stops than Tab, or in another order:\n    Tab: {read}\n"
                            f"    Shift+Tab: {back_read}")
    expect(not problems, "the main window by keys:\n  " + "\n  ".join(problems) + f"\nTab: {read}\nShift+Tab: {back_read}")
    return read


@case
def outline_properties_and_bookmarks_by_tab(s):
    """The Outline (its tool bar and tree), the Properties pane docked, and the Bookmarks (tool bar and
    list) in front: Tab and Shift+Tab go round them all from the document's text and back, each
    group's strip leading into its pane, never stopping on the editor frame's blank panel; the editor's
    tool bar is followed by its find box, read as Search, which Tab leaves for the text."""
    app = open_demo(s)
    show_from_view_menu(app, "View", "Other Windows", "Properties")
    front_tab(app, "Bookmarks")
    front_tab(app, "Outline")
    app.main_window().wait("tree item", "Main")
    read = check_frame_cycle(s, app, [("tool bar", "Outline"), ("tree", "Outline"), ("list", "Properties"),
                                      ("tool bar", "Bookmarks"), ("list", "Bookmarks"), ("tool bar", "Editor"),
                                      ("text", "Search"), ("page tab list", "Main.java")])
    expect(read[read.index("tool bar 'Editor'") + 1] == "text 'Search'",
           f"Tab from the editor's tool bar goes to its find box: {read}")
    # Plain Tab and Shift+Tab leave the find box too (it takes no Tab): to the text and to the tool bar.
    frame = app.main_window()
    for key, wanted in (("Tab", "text 'Main.java'"), ("shift+Tab", "tool bar 'Editor'")):
        app.focus_editor()
        s.key("ctrl+i")
        journey.wait_for(lambda: spoken_name(focused(frame)) == "Search", "Ctrl+I to reach the find box",
                         describe=lambda: describe(focused(frame)))
        s.key(key)

        def now():
            node = focused(frame)
            holder = journey._safe(node.parent, None) if node is not None else None
            return describe(holder if holder is not None and holder.role == "tool bar" else node) if node else None

        journey.wait_for(lambda: now() == wanted, f"{key} from the find box to reach {wanted}",
                         describe=lambda: f"the focus on {now()}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def project_manager_and_outputs_by_tab(s):
    """With the Project Manager and the Outputs in front, as the program starts: Tab reaches the
    project tree and the Build output's text from their groups' strips, both ways."""
    app = open_demo(s)
    front_tab(app, "Project Manager")
    front_tab(app, "Outputs")
    read = check_frame_cycle(s, app, [("tree", "Project Manager"), ("text", "Build output")])
    expect(read[-1] == "text 'Main.java'", f"the walk ends on the document's text, read by its name: {read}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def the_project_tree_keeps_the_keyboard_row_in_view(s):
    """Down past the last row the project tree shows, and Up back past its first: the tree scrolls so
    that the keyboard's row stays in view."""
    sources = {"demo/Main.java": DEMO_MAIN}
    for i in range(60):
        sources[f"demo/Part{i:02d}.java"] = f"package demo;\n\nclass Part{i:02d} {{\n}}\n"
    app = open_demo(s, sources)
    front_tab(app, "Project Manager")
    frame = app.main_window()
    workspace = frame.wait("tree item", "Workspace Demo")
    tree = workspace.parent()
    source = journey.wait_for(lambda: next((r for r in tree.find_all("tree item") if r.name.startswith("Source ")),
                                           None), "the source folder's row", describe=tree.dump)
    x, y, _, h = source.extents()
    s.click_at(x + 24, y + h // 2)
    journey.wait_for(lambda: source.selected, "the source folder chosen", describe=app.describe)
    s.key("Right")
    package = journey.wait_for(lambda: tree.find("tree item", "demo"), "the demo package's row", describe=tree.dump)
    package.click()
    journey.wait_for(lambda: package.selected, "the package chosen", describe=app.describe)
    s.key("Right")
    journey.wait_for(lambda: tree.find("tree item", "Part59.java", only_showing=False), "the package open",
                     describe=tree.dump)
    tx, ty, tw, th = tree.extents()

    def chosen():
        return next((r for r in tree.find_all("tree item", only_showing=False) if r.selected), None)

    def in_view(row):
        rx, ry, rw, rh = row.extents()
        return ry >= ty - 1 and ry + rh <= ty + th + 1

    # Down to the last row (the output folder's), then Up to the first (the workspace's).
    for key, last in (("Down", "Output "), ("Up", "Workspace ")):
        s.key(*[key] * 80, delay_ms=20)
        row = journey.wait_for(lambda: (lambda r: r if r is not None and r.name.startswith(last) else None)(chosen()),
                               f"{key} to reach the row {last}...", describe=tree.dump)
        journey.wait_for(lambda: in_view(row), f"the keyboard's row {row.name!r} in view after {key}", timeout=5,
                         describe=lambda: f"row at {row.extents()}, tree at {(tx, ty, tw, th)}")
    # Page Down moves a page of rows at a time, the row kept in view, and stops at the last row; Page
    # Up comes back the same way to the first.
    names = [r.name for r in tree.find_all("tree item", only_showing=False)]
    for key, last in (("Next", "Output "), ("Prior", "Workspace ")):
        for _ in range(30):
            before = chosen().name
            s.key(key)
            row = journey.wait_for(lambda: (lambda r: r if r is not None and r.name != before else None)(chosen()),
                                   f"{key} to move on from {before!r}", timeout=5, describe=tree.dump)
            expect(abs(names.index(row.name) - names.index(before)) > 3 or row.name.startswith(last),
                   f"{key} moves a page: {before!r} to {row.name!r}")
            journey.wait_for(lambda: in_view(row), f"the row {row.name!r} in view after {key}", timeout=5,
                             describe=lambda: f"row at {row.extents()}, tree at {(tx, ty, tw, th)}")
            if row.name.startswith(last):
                break
        expect(chosen().name.startswith(last), f"{key} reaches the row {last}...: on {chosen().name!r}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
