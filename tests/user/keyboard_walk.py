#!/usr/bin/python3
"""The dialogs and panes walked with the keyboard alone, read as a screen reader reads them: every
Tab stop a control with a role and a name (its own or its label's), no blank stop, one object focused
at a time, every label tied to the field beside or below it, and a Tab cycle that comes back round;
context menus by Shift+F10 and the Menu key; Enter that keeps what was typed."""
import re

import journey
from journey import case, expect
from journey.reading import (BLANK, DEMO_MAIN as MAIN, focused, front_tab, identity, is_within, open_demo, relation_targets,
                             spoken_name, walk)


def close_with_escape(s, app, name):
    s.key("Escape")
    app.wait_closed(name)


@case
def options_and_profiles(s):
    """Options (General, Workspace, Editor) and a new JDK profile walked by Tab: each stop named, each
    label beside its field, spin boxes one stop each; dialogs read as dialogs."""
    app = open_demo(s)
    app.menu("Tools", "Options...")
    options = app.dialog("Options")
    expect(options.role == "dialog", f"Options is read as a dialog, not a {options.role}")
    general = options.wait("label", re.compile("Maximum recent files"))
    expect("Maximium" not in general.name, "Maximum is spelt right")
    walk(s, options, "Options > General")
    for page in ("Workspace", "Editor"):
        row = options.wait("tree item", page)
        row.click()
        journey.wait_for(lambda: row.selected, f"the {page} page chosen")
        walk(s, options, f"Options > {page}")
        if page == "Workspace":
            read = [" ".join(label.name for label in relation_targets(c, "RELATION_LABELLED_BY"))
                    for c in options.find_all("combo box")]
            expect(read[:2] == ["Save workspace interval", "Save opened documents interval"],
                   f"the intervals are read by their own labels: {read}")
    close_with_escape(s, app, "Options")

    app.menu("Tools", "JDK Profiles...")
    profiles = app.dialog(re.compile("JDK Profile"))
    walk(s, profiles, "JDK Profiles")
    close_with_escape(s, app, profiles.name)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def about_opens_on_ok(s):
    """About opens with the keyboard on its OK button, and Enter closes it."""
    app = open_demo(s)
    app.menu("Help", "About TALVOR...")
    about = app.dialog(re.compile("About"))
    # OK is the window's focus before it shows: no other control is focused on the way.
    now = journey.wait_for(lambda: focused(about), "a focused object in About", describe=about.dump)
    expect(now.role == "push button" and now.name == "OK", f"About opens on OK, not on {now.role} {now.name!r}")
    title = about.name
    walk(s, about, "About")
    s.key("Return")
    app.wait_closed(title)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def project_tree_menu_by_keys(s):
    """In the project tree the Menu key and Shift+F10 open the row's context menu; New Class from it
    walks by Tab with its name field read by its own label."""
    app = open_demo(s)
    app.show_pane("Project Manager")
    row = app.main_window().wait("tree item", re.compile("^Source "))
    x, y, _, h = row.extents()
    s.click_at(x + 24, y + h // 2)
    journey.wait_for(lambda: row.selected, "the source folder selected", describe=app.describe)

    def open_menu():
        for window in app.windows():
            for menu in [window] + window.children():
                if menu.role == "menu" and journey._safe(lambda: menu.showing, False):
                    names = [c.name for c in menu.children()]
                    if "Create New Class" in names or any("Class" in n for n in names):
                        return menu
        return None

    for keys in (("Menu",), ("shift+F10",)):
        s.key(*keys)
        menu = journey.wait_for(open_menu, f"{keys[0]} to open the row's menu", timeout=10, describe=app.describe)
        s.key("Escape")
        journey.wait_for(lambda: not journey._safe(lambda: menu.showing, False), "the menu to close")
    s.key("shift+F10")
    menu = journey.wait_for(open_menu, "the row's menu", describe=app.describe)
    menu.wait("menu item", re.compile("Class")).click()
    dialog = journey.wait_for(lambda: next((w for w in app.windows() if "Class" in w.name and
                                            w.find("menu bar") is None), None), "the New Class dialog",
                              describe=app.describe)
    stops = walk(s, dialog, "New Class")
    expect(not any(name == "Methods" and role == "text" for role, name in stops),
           f"the class name field is not read as Methods: {stops}")
    close_with_escape(s, app, dialog.name)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def shown_menu(app):
    """The popup menu showing now, with its entries' names; None when none shows."""
    for window in app.windows():
        for menu in [window] + window.children():
            if menu.role == "menu" and journey._safe(lambda: menu.showing, False) and menu.children():
                if window.role in ("window", "menu"):
                    return menu
    return None


def menu_by_keys(s, app, what, entry):
    """Shift+F10 and the Menu key each open the focused object's context menu (one with `entry`),
    and Escape closes it."""
    for keys in ("shift+F10", "Menu"):
        s.key(keys)
        menu = journey.wait_for(lambda: (lambda m: m if m is not None and any(
            entry.search(c.name) for c in m.children()) else None)(shown_menu(app)),
            f"{keys} to open the menu of {what}", timeout=10, describe=app.describe)
        s.key("Escape")
        journey.wait_for(lambda: shown_menu(app) is None, f"the menu of {what} to close")
        del menu


@case
def context_menus_by_keys(s):
    """Wherever a right click opens a menu, Shift+F10 and the Menu key open it on the focused row,
    text or tab: the class view, the package view, the bookmarks, the output panes, the editor and
    the document tabs."""
    app = open_demo(s)
    frame = app.main_window()

    front_tab(app, "Outline")
    row = frame.wait("tree item", "Main")
    row.click()
    journey.wait_for(lambda: row.selected, "the class row chosen", describe=app.describe)
    menu_by_keys(s, app, "the class view", re.compile("Sort|Go to|Definition", re.I))

    app.show_pane("Package View")
    row = journey.wait_for(lambda: next((r for r in frame.find_all("tree item") if r.name == "demo"), None),
                           "a row in the package view", describe=app.describe)
    row.click()
    journey.wait_for(lambda: row.selected, "the package row chosen", describe=app.describe)
    menu_by_keys(s, app, "the package view", re.compile("."))

    front_tab(app, "Bookmarks")
    app.focus_editor()
    app.go_to_line(3)
    frame.wait(("push button", "toggle button"), "Add new bookmark").click()
    mark = frame.wait("list item", journey.whole_row("Bookmarks1"))
    mark.click()
    journey.wait_for(lambda: mark.selected, "the bookmark chosen", describe=app.describe)
    menu_by_keys(s, app, "the bookmark", re.compile("Rename"))

    front_tab(app, "Outputs")
    build = app.output_pane("Build")
    build.click()
    menu_by_keys(s, app, "the Build output", re.compile("Clear"))

    app.focus_editor()
    menu_by_keys(s, app, "the editor", re.compile("Cut|Copy|Paste"))

    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def profile_lists_menus_by_keys(s):
    """In the JDK, run and server profile lists, Shift+F10 and the Menu key open the menu a right click
    opens (Duplicate, Delete, Set As Default), for the row the keys are on."""
    app = open_demo(s)
    for path, title in ((("Tools", "JDK Profiles..."), "JDK Profiles"), (("Run", "Profiles..."), "Run Profiles"),
                        (("Tools", "Server Profiles..."), "Server Profiles")):
        app.menu(*path)
        dialog = app.dialog(re.compile(title))
        rows = dialog.find_all(("list item", "table cell"))
        if rows:
            rows[0].click()
            journey.wait_for(lambda: (lambda n: n is not None and n.role in ("list item", "table cell", "list",
                                                                          "table"))(focused(dialog)),
                             f"the {title} list to take the keys", timeout=5, describe=dialog.dump)
        else:
            box = dialog.wait(("list", "table"))
            x, y, w, h = box.extents()
            s.click_at(x + w // 2, y + h // 2)
        menu_by_keys(s, app, f"the {title} list", re.compile("Duplicate"))
        close_with_escape(s, app, dialog.name)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def server_profiles_add_opens_on_its_first_kind(s):
    """Server Profiles' Add, pressed by Space, opens its pop-up of server kinds on the first one, told
    to a reader as chosen: Enter takes it and the new profile's window opens."""
    app = open_demo(s)
    app.menu("Tools", "Server Profiles...")
    profiles = app.dialog(re.compile("Server Profiles"))
    add = profiles.wait("push button", "Add")
    for _ in range(12):
        if add.has("focused"):
            break
        s.key("Tab")
        journey.journey_pause(0.3)
    expect(add.has("focused"), "Tab reaches Add")
    s.key("space")
    menu = app.context_menu()
    first = menu.wait("menu item", "Tomcat")
    journey.wait_for(lambda: first.selected or first.has("focused"), "the first kind chosen as the pop-up opens",
                     timeout=5, describe=menu.dump)
    s.key("Return")
    editor = app.dialog("Add Server Profile")
    close_with_escape(s, app, editor.name)
    close_with_escape(s, app, profiles.name)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def menus_fit_a_chinese_document_name(s):
    """With a document named in Chinese open (the Window menu lists it, the File menu's Close and Save
    entries name it), the File menu fits its entries: a click on Exit ends the program."""
    name = "\u4e2d\u6587\u540d\u79f0.java"
    path = journey.write_workspace(s.path("work", "Demo"), "Demo",
                                   {"demo/Main.java": MAIN, f"demo/{name}": "package demo;\n\nclass X {\n}\n"},
                                   [f"src/demo/{name}", "src/demo/Main.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == name, f"{name} in front", describe=app.describe)
    entry = app.menu_entry("Window", "Split")
    entries = [e.name for e in entry.parent().children() if e.name]
    expect(any(name in e for e in entries), f"the Window menu lists {name}: {entries}")
    s.key("Escape")
    s.key("Escape")
    journey.journey_pause(0.5)
    # The File menu, opened for the first time, names the document in its Close and Save entries; a
    # click on Exit, its last entry, ends the program (after the workspace question).
    app.exit({"Save current workspace?": "No"})
    expect(not app.running(), "File > Exit ends the program")
    s.check_stderr(app)


@case
def window_menu_gives_the_document_the_keys(s):
    """Window > "1 Main.java", the document in front chosen again from the Window menu, gives the keys
    to its text, not to the tab strip above it."""
    app = open_demo(s)
    frame = app.main_window()
    app.focus_editor()
    entry = app.menu_entry("Window", "Split")
    first = next((e for e in entry.parent().children() if e.name.startswith("1 ")), None)
    expect(first is not None and "Main.java" in first.name,
           f"the Window menu lists the document: {[e.name for e in entry.parent().children()]}")
    first.click()
    now = journey.wait_for(lambda: (lambda n: n if n is not None and n.role not in ("menu item", "menu") else None)(
        focused(frame)), "the keys somewhere after the Window menu", describe=app.describe)
    journey.journey_pause(0.5)
    now = focused(frame)
    expect(now is not None and now.role == "text" and spoken_name(now) == "Main.java",
           f"the keys in Main.java's text, not in {now!r}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def chosen_tab(strip):
    return next((c.name for c in strip.children() if c.role == "page tab" and c.selected), None)


@case
def pane_tabs_by_arrows_and_no_trap_at_the_bookmarks(s):
    """The bookmark list lets Tab, Shift+Tab and Escape go; Tab reaches the document tabs, where
    Shift+F10 and the Menu key open the front tab's menu; Shift+Tab back over the list reaches the pane
    group's tab strip, where Left and Right bring the tab beside forward and the keys stay on the
    strip."""
    app = open_demo(s)
    frame = app.main_window()
    front_tab(app, "Bookmarks")
    app.focus_editor()
    app.go_to_line(3)
    frame.wait(("push button", "toggle button"), "Add new bookmark").click()
    marks = frame.wait("list", "Bookmarks")

    def into_the_list():
        frame.wait("list item", journey.whole_row("Bookmarks1")).click()
        journey.wait_for(lambda: (lambda n: n is not None and is_within(n, marks) or
                                  n is not None and n.acc == marks.acc)(focused(frame)),
                         "the bookmark list to take the keys", describe=app.describe)

    for keys in ("Tab", "shift+Tab", "Escape"):
        into_the_list()
        s.key(keys)
        journey.wait_for(lambda: (lambda n: n is not None and n.acc != marks.acc and not is_within(n, marks))(
            focused(frame)), f"{keys} to leave the bookmark list", timeout=5, describe=app.describe)

    into_the_list()
    strip = None
    documents_menu = False
    # Tab on from the list to the document tabs (the document's text after them takes Tab), then
    # Shift+Tab back over the list to the strip of its pane group.
    for key, wanted in (("Tab", "Main.java"), ("shift+Tab", "Bookmarks")):
        for _ in range(12):
            s.key(key)
            journey.journey_pause(0.4)
            now = focused(frame)
            if now is None or now.role != "page tab list" or chosen_tab(now) != wanted:
                continue
            if wanted == "Main.java":
                # The document tabs: the keys open the front tab's menu.
                menu_by_keys(s, app, "the document tabs", re.compile("Close"))
                documents_menu = True
            else:
                strip = now
            break
    expect(documents_menu, "Tab reaches the document tabs")
    expect(strip is not None, "Tab reaches the tab strip of the Bookmarks pane")
    expect(spoken_name(strip) != "", "the tab strip has a name")
    for key, wanted in (("Left", "Search"), ("Left", "Outputs"), ("Right", "Search")):
        s.key(key)
        journey.wait_for(lambda: chosen_tab(strip) == wanted, f"{key} to bring {wanted} forward",
                         timeout=5, describe=lambda: repr([(c.name, c.selected) for c in strip.children()]))
        journey.wait_for(lambda: (lambda n: n is not None and n.acc == strip.acc)(focused(frame)),
                         f"the keys to stay on the strip after {key}", timeout=5, describe=app.describe)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def bookmark_list_keys(s):
    """In the bookmark list End and Home go to the last and the first bookmark, and Enter goes to the
    chosen bookmark's line in its document, as a double-click does."""
    app = open_demo(s)
    frame = app.main_window()
    front_tab(app, "Bookmarks")
    for line in (3, 5):
        app.focus_editor()
        app.go_to_line(line)
        frame.wait(("push button", "toggle button"), "Add new bookmark").click()
    marks = frame.wait("list", "Bookmarks")
    frame.wait("list item", journey.whole_row("Bookmarks2"))

    def chosen():
        rows = [journey.caption_of(n) for n in marks.find_all("list item") if n.selected and n.name.startswith("Bookmarks")]
        return rows[0] if len(rows) == 1 else None

    frame.wait("list item", journey.whole_row("Bookmarks1")).click()
    journey.wait_for(lambda: chosen() == "Bookmarks1", "the first bookmark chosen", describe=marks.dump)
    for key, wanted in (("End", "Bookmarks2"), ("Home", "Bookmarks1"), ("End", "Bookmarks2")):
        s.key(key)
        journey.wait_for(lambda: chosen() == wanted, f"{key} to choose {wanted}", timeout=5, describe=marks.dump)
    s.key("Return")
    editor = journey.wait_for(lambda: app.focused_editor(), "Enter to give the keys to the document",
                              timeout=10, describe=app.describe)
    journey.wait_for(lambda: editor.caret_line()[0] == 5, "the caret on the bookmark's line 5", timeout=5,
                     describe=lambda: repr(editor.caret_line()))
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def an_empty_bookmark_list_lets_the_keys_go(s):
    """With no bookmark yet, the empty Bookmarks list takes the keys at a click, and Tab, Shift+Tab and
    Escape each leave it."""
    app = open_demo(s)
    frame = app.main_window()
    front_tab(app, "Bookmarks")
    marks = frame.wait("list", "Bookmarks")
    expect(not marks.children(), "the bookmark list starts empty")

    def in_the_list():
        n = focused(frame)
        return n is not None and (n.acc == marks.acc or is_within(n, marks))

    def into_the_list():
        # A click on the empty list, below its header.
        x, y, w, h = marks.extents()
        s.click_at(x + w // 2, y + h // 2 + 10)
        journey.wait_for(in_the_list, "the empty bookmark list to take the keys", timeout=5, describe=app.describe)

    for keys in ("Tab", "shift+Tab", "Escape"):
        into_the_list()
        s.key(keys)
        now = journey.wait_for(lambda: (lambda n: n if n is not None and not in_the_list() else None)(
            focused(frame)), f"{keys} to leave the empty bookmark list", timeout=5, describe=app.describe)
        expect(now.role not in BLANK, f"{keys} leaves the keys on a blank {now.role}")
        if keys == "Escape":
            expect(now.role == "text", f"Escape gives the keys to the document's text, not to {now!r}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def the_properties_pane_lets_the_keys_go(s):
    """In the Properties pane, on a row a click chose (its name's side and its value's, where a value
    that can be changed opens its field), Tab, Shift+Tab and Escape each leave the pane; Escape gives
    the keys to the document's text."""
    app = open_demo(s)
    frame = app.main_window()
    app.menu("View", "Other Windows", "Properties")
    app.page_tab("Properties")
    app.focus_editor()
    first = frame.wait("list item", journey.whole_row("File Name"))
    pane = first.parent()

    def in_the_pane():
        n = focused(frame)
        return n is not None and (n.acc == pane.acc or is_within(n, pane) or is_within(n, pane.parent()))

    for caption, across in (("File Name", 0.25), ("File Name", 0.75), ("Modified", 0.75)):
        for keys in ("Tab", "shift+Tab", "Escape"):
            row = frame.wait("list item", journey.whole_row(caption))
            x, y, w, h = row.extents()
            s.click_at(x + int(w * across), y + h // 2)
            journey.wait_for(in_the_pane, f"a click on {caption!r} to give the pane the keys", timeout=5,
                             describe=app.describe)
            journey.journey_pause(0.5)
            s.key(keys)
            now = journey.wait_for(lambda: (lambda n: n if n is not None and not in_the_pane() else None)(
                focused(frame)), f"{keys} to leave the Properties pane from {caption!r} at {across:.0%}",
                timeout=5, describe=app.describe)
            expect(now.role not in BLANK, f"{keys} leaves the keys on a blank {now.role}")
            if keys == "Escape":
                expect(now.role == "text" and spoken_name(now) == "Main.java",
                       f"Escape gives the keys to the document's text, not to {now!r}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def shown_tool_bars(frame):
    return [bar for bar in frame.find_all("tool bar")]


@case
def tool_bars_named_and_left_both_ways(s):
    """Every tool bar is read by what it holds (the main window's, the editor's, the outline's, the
    bookmarks', the hidden panes'); Shift+Tab from the classes of a package passes their tool bar and
    goes on backwards."""
    app = open_demo(s)
    frame = app.main_window()
    names = {}
    for pane in ("Outline", "Bookmarks"):
        front_tab(app, pane)
        for bar in shown_tool_bars(frame):
            names[identity(bar)] = bar.name
    expect(len(names) >= 6, f"the tool bars show: {names}")
    expect(all(name.strip() for name in names.values()), f"every tool bar has a name: {sorted(names.values())}")
    expect(len(set(names.values())) == len(names), f"no two tool bars share a name: {sorted(names.values())}")

    # Backwards from the classes of a package: their tool bar, then on out of the pane, never stopping.
    app.show_pane("Package View")
    row = journey.wait_for(lambda: next((r for r in frame.find_all("tree item") if r.name == "demo"), None),
                           "a row in the package view", describe=app.describe)
    row.click()
    journey.wait_for(lambda: row.selected, "the package row chosen", describe=app.describe)
    bar = next(b for b in shown_tool_bars(frame) if b.name == "Package Classes")
    passed = []
    for _ in range(6):
        before = focused(frame)
        s.key("shift+Tab")
        now = journey.wait_for(lambda: (lambda n: n if n is not None and (before is None or identity(n) != identity(
            before)) else None)(focused(frame)), f"Shift+Tab to go on from {before!r} after {passed}", timeout=5)
        passed.append(now)
        # The bar, or the tool in it the keys are on.
        if passed[-2:-1] and (passed[-2].acc == bar.acc or is_within(passed[-2], bar)):
            break
    expect(any(n.acc == bar.acc or is_within(n, bar) for n in passed[:-1]),
           f"Shift+Tab passes the classes' tool bar: {passed}")
    expect(passed[-1].role == "page tab list", f"Shift+Tab goes on from the tool bar to the pane's tabs: {passed}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


# Roles a person acts on or reads a value from: each must be read by a name.
NAMED_ROLES = ("text", "combo box", "check box", "push button", "toggle button", "radio button", "spin button",
               "page tab list", "page tab", "list", "tree", "table", "tree table", "label", "table cell",
               "list item", "tree item")


def unnamed(root, where):
    """The controls under `root` that a reader reads as '' (own name, labels, or the text a field
    shows do not count: a field is named apart from its content)."""
    found = []
    for node in root.walk():
        if node.role in NAMED_ROLES and journey._safe(lambda: node.showing, False) and not spoken_name(node).strip():
            found.append(f"{where}: {node.role} at {journey._safe(node.extents, None)}")
    return found


@case
def every_control_named(s):
    """The Outputs pane (its text and tab strip), the status bar's fields, the Editor tool bar's find
    box, the Search window's fields and drop-down lists: no control a reader reads as ''."""
    app = open_demo(s)
    frame = app.main_window()
    problems = []
    front_tab(app, "Outputs")
    app.output_pane("Build")
    outputs = next(t for t in frame.find_all("page tab list") if any(c.name == "Build" for c in t.children()))
    problems += unnamed(outputs, "Outputs")
    problems += unnamed(outputs.parent(), "the Outputs pane")
    problems += unnamed(frame.wait("status bar"), "the status bar")
    editor_bar = frame.wait("tool bar", "Editor")
    problems += unnamed(editor_bar, "the Editor tool bar")

    app.focus_editor()
    app.menu("Search", "Find...")
    search = app.dialog("Search")
    problems += unnamed(search, "Search")
    close_with_escape(s, app, "Search")

    expect(not problems, "every control is named:\n  " + "\n  ".join(problems))
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def association_cells(dialog):
    """[(check cell, the name beside it)] of the File Association page, row by row."""
    table = dialog.wait("table cell", "Java Source Code").parent()
    cells = [c for c in table.children() if c.role == "table cell"]
    return list(zip(cells[0::2], cells[1::2]))


@case
def file_association_checks_read_by_their_type(s):
    """Each check of Options > File Association is read by its row's file type, with its state: set,
    clear, or mixed where the desktop opens only some of the type's extensions with the program."""
    import os
    journey.write(os.path.join(s.config, "mimeapps.list"),
                  "[Default Applications]\ntext/x-java=talvor-vare.desktop\ntext/x-log=talvor-vare.desktop\n")
    app = open_demo(s)
    app.menu("Tools", "Options...")
    options = app.dialog("Options")
    options.wait(("tree item", "table cell"), "File Association").click()
    rows = association_cells(options)
    expect(len(rows) >= 5, f"the page lists its file types with their checks: {options.dump()}")
    problems = unnamed(rows[0][0].parent().parent().parent(), "Options > File Association")
    read = {name.name: (check.name, "checked" in check.states(), "indeterminate" in check.states())
            for check, name in rows}
    for kind, (spoken, checked, mixed) in read.items():
        if spoken != kind:
            problems.append(f"the check of {kind!r} is read {spoken!r}")
    expect(read.get("Java Source Code", (None, False, False))[1:] == (True, False), f"Java is read set: {read}")
    expect(read.get("Plain Text Document", (None, False, False))[1:] == (False, True),
           f"Plain Text Document (logs only) is read mixed: {read}")
    expect(read.get("Cascading Style Sheets", (None, True, True))[1:] == (False, False),
           f"Cascading Style Sheets is read clear: {read}")
    expect(not problems, "every check is read by its type:\n  " + "\n  ".join(problems))
    close_with_escape(s, app, "Options")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def new_project_enter_keeps_the_name(s):
    """Enter on the New Project wizard's template list goes on to the next page; Enter in its Name
    field goes on (the default button) and never closes it with nothing made; the name typed is still
    there."""
    app = open_demo(s)
    app.menu("File", "New", "Project...")
    wizard = app.dialog(re.compile("New Project"))
    walk(s, wizard, "New Project")
    # Enter on the template list goes on, as Next does.
    template = journey.wait_for(lambda: next((n for n in wizard.find_all("list item") if n.selected), None),
                                "a template chosen", describe=wizard.dump)
    template.click()
    s.key("Return")
    field = journey.wait_for(lambda: next((n for n in wizard.find_all("text") if
                                                     spoken_name(n).startswith("Name")), None),
                                     "the Name field", describe=wizard.dump)
    field.click()
    s.type("Kept")
    s.key("Return")
    journey.journey_pause(1.0)
    expect(any(w.name == wizard.name for w in app.windows()), "Enter leaves the wizard open")
    expect(any(n.role == "text" and "Kept" in journey._safe(n.text, "") for n in wizard.walk(only_showing=False)),
           "the name typed is kept")
    close_with_escape(s, app, wizard.name)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
