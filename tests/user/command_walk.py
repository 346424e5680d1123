#!/usr/bin/python3
"""The command windows met by keyboard alone and read as a screen reader reads them: each opened by its
keys, read as a dialog (a message box as an alert with its question), walked round by Tab and by
Shift+Tab (every stop named, each label tied to its own field, no blank stop, no trap), with a default
button, Enter in a field that keeps what was typed, and the keys back where they were once it closes."""
import os
import re

import journey
from journey import case, expect
from journey.core import JourneyFailure
from journey import reading
from journey.reading import BLANK, DEMO_MAIN, focused, identity, spoken_name, walk

def open_demo(s):
    """The demo project open; answers the program and the project's folder."""
    return reading.open_demo(s), s.path("work", "Demo")


def new_window(app, before):
    """The window that opened since `before` (the accessible objects of the windows then)."""
    return journey.wait_for(lambda: next((w for w in app.windows() if w.acc not in before and
                                          w.find("menu bar") is None), None), "a window to open",
                            describe=app.describe)


def opened_by(s, app, *keys):
    before = [w.acc for w in app.windows()]
    s.key(*keys)
    return new_window(app, before)


def shown_entry(app, name):
    """The showing menu entry named `name` (a string, or a pattern searched in the name)."""
    for window in app.windows():
        for node in window.walk():
            if node.role in ("menu item", "check menu item", "radio menu item", "menu") and (
                    node.name == name if isinstance(name, str) else name.search(node.name)):
                return node
    return None


def choose_by_keys(s, app, *entries):
    """In the menu the keys opened, Down to each entry in turn (Right into a submenu), Return on the
    last: a menu walked as a keyboard user walks it."""
    for i, name in enumerate(entries):
        entry = journey.wait_for(lambda: shown_entry(app, name), f"the menu entry {name!r}", timeout=10,
                                 describe=app.describe)
        for _ in range(40):
            if entry.has("selected"):
                break
            s.key("Down")
            journey.journey_pause(0.15)
        else:
            raise JourneyFailure(f"Down never reaches the menu entry {name!r}")
        s.key("Right" if i < len(entries) - 1 else "Return")


def in_tree(node):
    return node is not None and node.role in ("tree", "tree item", "tree table")


def project_tree_by_keys(s, app):
    """View > Project Manager by keys (shown already, the entry hides it first): the pane takes the keys."""
    frame = app.main_window()
    for _ in range(2):
        s.key("alt+v")
        choose_by_keys(s, app, "Project Manager")
        try:
            return journey.wait_for(lambda: (lambda n: n if in_tree(n) else None)(focused(frame)),
                                    "the project tree to take the keys", timeout=5)
        except JourneyFailure:
            continue
    raise JourneyFailure("View > Project Manager does not give the keys to the project tree:\n" + app.describe())


def to_row(s, app, pattern):
    """Down the project tree until the row the keys are on reads like `pattern`."""
    frame = app.main_window()
    for _ in range(12):
        now = focused(frame)
        if now is not None and now.role == "tree item" and pattern.search(now.name):
            return now
        s.key("Down")
        journey.journey_pause(0.3)
    raise JourneyFailure(f"Down never reaches a row reading {pattern.pattern!r}: {focused(frame)!r}")


def row_menu_by_keys(s, app, row, entry):
    """The row's context menu by Shift+F10, the entry chosen by keys."""
    before = [w.acc for w in app.windows()]
    s.key("shift+F10")
    choose_by_keys(s, app, entry)
    return new_window(app, before)


def tab_to(s, window, node):
    """Tab until the keys are on the node (a field's text, or the field holding it)."""
    for _ in range(40):
        now = focused(window)
        if now is not None and (now.acc == node.acc or journey._safe(lambda: now.parent().acc, None) == node.acc):
            return
        s.key("Tab")
        journey.journey_pause(0.2)
    raise JourneyFailure(f"Tab never reaches {node!r}")


def press_by_keys(s, window, button):
    """The button reached by Tab and pressed by Space."""
    tab_to(s, window, button)
    s.key("space")


def has_default(window):
    return any(b.has("is default") for b in window.find_all("push button"))


def meet(s, window, what, problems, role="dialog"):
    """A window read and walked both ways; what a reader or a keyboard user meets there is added to
    `problems`."""
    if window.role != role:
        problems.append(f"{what}: read as a {window.role}, not a {role}")
    for backwards in (False, True):
        try:
            walk(s, window, what + (" by Shift+Tab" if backwards else " by Tab"), backwards=backwards)
        except JourneyFailure as failure:
            problems.append(str(failure))
    if not has_default(window):
        problems.append(f"{what}: no button is the default (Enter presses nothing)")


def focus_back(app, before, what, problems):
    """After a window closed: the keys where they were before it opened."""
    frame = app.main_window()
    try:
        journey.wait_for(lambda: (lambda n: n is not None and identity(n) == identity(before))(focused(frame)),
                         "the keys back", timeout=5)
    except JourneyFailure:
        now = focused(frame)
        problems.append(f"{what}: the keys end on {now!r}, not back on {before!r}")


def closed_by(s, app, window, keys, what, before, problems):
    title = window.name
    s.key(keys)
    app.wait_closed(title)
    if before is not None:
        focus_back(app, before, f"{what}, closed by {keys}", problems)


def fail_on(problems):
    expect(not problems, "the windows are met as a reader and a keyboard user meet them:\n  " +
           "\n  ".join(p.replace("\n", "\n    ") for p in problems))


def field_named(window, name):
    return journey.wait_for(lambda: next((n for n in window.find_all("text") if spoken_name(n).startswith(name)),
                                         None), f"the field {name!r}", describe=window.dump)


def type_and_enter(s, app, window, field, typed, what, problems, made=None):
    """Enter in a field after typing: the default button goes on, and what was typed is kept, in the
    field of a window still open or in what was made (`made()` true) when it closed."""
    title = window.name
    tab_to(s, window, field)
    s.key("ctrl+a")
    s.type(typed)
    journey.wait_for(lambda: typed in field.text(), f"{typed!r} typed", describe=window.dump)
    s.key("Return")
    journey.journey_pause(1.5)
    if any(w.name == title for w in app.windows()):
        if not any(n.role == "text" and typed in journey._safe(n.text, "")
                   for n in window.walk(only_showing=False)):
            problems.append(f"{what}: Enter discards {typed!r}")
        if focused(window) is None:
            problems.append(f"{what}: after Enter the keys leave the window, which stays open")
            window.find("push button", "Cancel").click()
    else:
        try:
            journey.wait_for(made or (lambda: False), f"{typed!r} made", timeout=10)
        except JourneyFailure:
            problems.append(f"{what}: Enter closes the window and nothing named {typed!r} is made")


# The Search window's tabs and Go To Line, each opened by its key from the editor: (what, keys, title,
# the tab chosen by Ctrl+Page Down after it opens, the field Enter is tried in).
SEARCH_WINDOWS = (
    ("Find", ("ctrl+f",), "Search", 0, "Find what"),
    ("Replace", ("ctrl+h",), "Search", 0, "Replace with"),
    ("Find Symbol", ("ctrl+f",), "Search", 1, None),
    ("Go To Line", ("ctrl+g",), "Goto", 0, None),
)


@case
def search_windows(s):
    """Find, Replace, Find Symbol (the Search window's tabs) and Go To Line by their keys: read and
    walked both ways; Enter in Find what finds and keeps the text; Escape and Cancel give the keys back
    to the editor's text; after Find All the keys rest on a named object, never on a blank or unnamed
    tab strip."""
    app, _ = open_demo(s)
    problems = []
    for what, keys, title, tab, field in SEARCH_WINDOWS:
        editor = app.focus_editor()
        before = focused(app.main_window())
        window = opened_by(s, app, *keys)
        expect(window.name == title, f"{what} opens {title}, not {window.name!r}")
        for _ in range(tab):
            s.key("ctrl+Page_Down")
        if tab:
            journey.wait_for(lambda: window.find("page tab", what) is not None and
                             window.find("page tab", what).selected, f"the {what} tab", describe=window.dump)
        meet(s, window, what, problems)
        if field is not None:
            box = field_named(window, field)
            type_and_enter(s, app, window, box, "println", f"{what}, Enter in {field}", problems)
        if what == "Go To Line":
            box = journey.wait_for(lambda: window.find("text"), "the line field", describe=window.dump)
            tab_to(s, window, box)
            s.key("ctrl+a")
            s.type("3")
            s.key("Return")
            app.wait_closed(title)
            focus_back(app, before, f"{what}, closed by Enter", problems)
            expect(editor.caret_line()[0] == 3, f"Go To Line 3 moves the caret there: {editor.caret_line()}")
            continue
        if any(w.name == title for w in app.windows()):
            closed_by(s, app, window, "Escape", what, before, problems)

    # Cancel, then Find All of each tab: the keys end on the editor, then on a named object.
    for button, tab in (("Cancel", 0), ("Find All", 0), ("Find All", 1)):
        app.focus_editor()
        before = focused(app.main_window())
        window = opened_by(s, app, "ctrl+f")
        s.key("ctrl+Page_Down" if tab else "ctrl+Page_Up")
        field = field_named(window, "Find what")
        journey.wait_for(lambda: (lambda n: n is not None and n.acc == field.acc)(focused(window)),
                         "the keys in Find what", describe=window.dump)
        s.key("ctrl+a")
        s.type("println")
        press = journey.wait_for(lambda: (lambda b: b if b is not None and b.enabled else None)(
            window.find("push button", button)), f"{button} to be offered", describe=window.dump)
        press_by_keys(s, window, press)
        app.wait_closed("Search")
        if button == "Cancel":
            focus_back(app, before, "Search, Cancel pressed", problems)
        else:
            journey.journey_pause(1.5)
            now = journey.wait_for(lambda: focused(app.main_window()), "a focused object after Find All",
                                   describe=app.describe)
            if now.role in BLANK or not spoken_name(now).strip():
                problems.append(f"after Find All ({'symbols' if tab else 'text'}) the keys end on {now.role} "
                                f"{spoken_name(now)!r}")
    fail_on(problems)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def wizard_pages(s, app, window, what, problems):
    """Each page of a wizard met, then the next by Next (by Tab and Space) while Next is offered."""
    for page in range(1, 8):
        meet(s, window, f"{what}, page {page}", problems)
        ahead = window.find("push button", re.compile("^Next"))
        if ahead is None or not ahead.enabled:
            return page
        heading = [n.name for n in window.find_all("label")]
        press_by_keys(s, window, ahead)
        journey.wait_for(lambda: [n.name for n in window.find_all("label")] != heading, f"{what}'s next page",
                         describe=window.dump)
    return page


# The New Project wizard's kinds with pages of their own: (the template, pages at least).
PROJECT_KINDS = (("Java Application", 5), ("Web Application", 6))


@case
def new_project_pages(s):
    """New Project by its keys (Ctrl+Shift+N), for each kind of template with pages of its own: every
    page read and walked both ways with a default button; Enter on the template list and in the Name
    field goes on and keeps the name; Escape gives the keys back to the editor."""
    app, folder = open_demo(s)
    problems = []
    for template, least in PROJECT_KINDS:
        app.focus_editor()
        before = focused(app.main_window())
        window = opened_by(s, app, "ctrl+shift+n")
        row = window.wait("list item", template)
        for _ in range(12):
            if row.selected:
                break
            s.key("Down")
            journey.journey_pause(0.3)
        expect(row.selected, f"Down reaches {template} in the template list")
        meet(s, window, f"New Project ({template}), templates", problems)
        s.key("Return")
        name = field_named(window, "Name")
        meet(s, window, f"New Project ({template}), page 2", problems)
        type_and_enter(s, app, window, name, "Kept", f"New Project ({template}), Enter in Name", problems)
        pages = wizard_pages(s, app, window, f"New Project ({template}) after its name", problems)
        expect(pages + 2 >= least, f"{template}: {pages + 2} pages, {least} wanted")
        closed_by(s, app, window, "Escape", f"New Project ({template})", before, problems)
    fail_on(problems)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def new_file_package_class_interface(s):
    """New File by Ctrl+N; from the project tree's source folder, by Shift+F10, New Package, New Class
    (both its pages, and the package browser from its package's button) and New Interface: each read
    and walked both ways with a default button; Enter in the name field keeps the name; Escape gives
    the keys back."""
    app, folder = open_demo(s)
    problems = []

    app.focus_editor()
    before = focused(app.main_window())
    window = opened_by(s, app, "ctrl+n")
    wizard_pages(s, app, window, "New File", problems)
    closed_by(s, app, window, "Escape", "New File", before, problems)

    project_tree_by_keys(s, app)
    for what in ("New Package", "New Class", "New Interface"):
        entry = re.compile("^Create " + what)
        row = to_row(s, app, re.compile("^Project "))
        before = focused(app.main_window())
        window = row_menu_by_keys(s, app, row, entry)
        pages = wizard_pages(s, app, window, what, problems)
        if what == "New Class":
            for _ in range(pages - 1):
                press_by_keys(s, window, window.wait("push button", re.compile("Back")))
                journey.journey_pause(0.5)
            browse = window.find("push button", match=lambda n: "ackage" in spoken_name(n) or n.name == "...")
            if browse is None:
                problems.append("New Class: no button to browse the packages")
            else:
                before_windows = [w.acc for w in app.windows()]
                press_by_keys(s, window, browse)
                inner_before = browse
                browser = new_window(app, before_windows)
                meet(s, browser, "the package browser", problems)
                closed = browser.name
                s.key("Escape")
                app.wait_closed(closed)
                try:
                    journey.wait_for(lambda: (lambda n: n is not None and n.acc == inner_before.acc)(
                        focused(window)), "the keys back in New Class", timeout=5)
                except JourneyFailure:
                    problems.append(f"the package browser: the keys end on {focused(window)!r}, not back on "
                                    f"{inner_before!r}")
        closed_by(s, app, window, "Escape", what, before, problems)

    # Enter in New Package's name makes the package named.
    row = to_row(s, app, re.compile("^Project "))
    window = row_menu_by_keys(s, app, row, re.compile("^Create New Package"))
    # A click into the proposed name, then typing, replaces it.
    name = field_named(window, "Package Name")
    name.click()
    journey.journey_pause(0.5)
    s.type("clicked")
    try:
        journey.wait_for(lambda: name.text() == "clicked", "the typed name in place of the proposed one", timeout=5)
    except JourneyFailure:
        problems.append(f"New Package: a click and typing leave {name.text()!r}, not 'clicked'")
    type_and_enter(s, app, window, field_named(window, "Package Name"), "keptpkg", "New Package, Enter in its name",
                   problems, made=lambda: os.path.isdir(os.path.join(folder, "src", "keptpkg")))
    fail_on(problems)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def save_questions(s):
    """The question at closing a changed document (Ctrl+F4) is an alert that says its question as it
    opens; the Save Files list at exit is a dialog whose rows are read by their files: each walked
    both ways with a default button, and Escape gives the keys back to the editor's text."""
    app, folder = open_demo(s)
    problems = []
    editor = app.focus_editor()
    s.type("x")
    journey.wait_for(lambda: app.active_document_tab() == "Main.java*", "the change shown")
    before = focused(app.main_window())
    window = opened_by(s, app, "ctrl+F4")
    meet(s, window, "the save question", problems, role="alert")
    if "Main.java" not in window.description:
        problems.append(f"the save question's description is {window.description!r}, not its question")
    closed_by(s, app, window, "Escape", "the save question", before, problems)

    s.key("alt+f")
    window = None
    before_windows = [w.acc for w in app.windows()]
    choose_by_keys(s, app, "Exit")
    window = new_window(app, before_windows)
    meet(s, window, "Save Files", problems)
    # A reader hears what the window asks, and the list is read by it.
    asks = window.find("label", re.compile("checked files are saved"))
    if asks is None:
        problems.append(f"Save Files: no text says what it asks: {window.dump()}")
    elif spoken_name(window.wait(("table", "tree table"))) != asks.name:
        read = spoken_name(window.wait(("table", "tree table")))
        problems.append(f"Save Files: the list is read {read!r}, not {asks.name!r}")
    # The keys rest on a row's file name, and Space checks and unchecks it.
    name = window.wait("table cell", "Main.java")
    cells = [c for c in name.parent().children() if c.role == "table cell"]
    check = cells[[c.acc for c in cells].index(name.acc) - 1]
    tab_to(s, window, name)
    for wanted in (False, True):
        s.key("space")
        try:
            journey.wait_for(lambda: check.has("checked") == wanted, "Space to check or uncheck", timeout=5)
        except JourneyFailure:
            problems.append(f"Save Files: Space leaves Main.java {'checked' if check.has('checked') else 'clear'}")
    closed_by(s, app, window, "Escape", "Save Files", before, problems)
    fail_on(problems)
    del editor
    app.exit_discarding_changes()
    s.check_stderr(app)


@case
def project_list_at_compile(s):
    """Build > Compile File, by keys, of a file that two projects share: the list to choose the project
    from is read and walked both ways, Enter on it compiles, and Escape gives the keys back."""
    root = s.path("work", "Two")
    for name in ("a", "b"):
        journey.write(os.path.join(root, f"{name}.cpj"), journey.project_xml())
    journey.write(os.path.join(root, "src", "demo", "Main.java"), DEMO_MAIN)
    workspace = journey.write_workspace_of(root, "two", ["a.cpj", "b.cpj"])
    app = s.start(workspace)
    problems = []
    app.main_window()
    s.key("ctrl+o")
    chooser = app.dialog(re.compile("Open"))
    journey.type_into_chooser(s, chooser, os.path.join(root, "src", "demo", "Main.java"), location=True)
    s.key("Return")
    journey.wait_for(lambda: app.active_document_tab() == "Main.java", "Main.java in front", describe=app.describe)
    app.focus_editor()
    before = focused(app.main_window())
    for close in ("Escape", "Return"):
        s.key("alt+b")
        before_windows = [w.acc for w in app.windows()]
        choose_by_keys(s, app, re.compile("^Compile"))
        window = new_window(app, before_windows)
        if close == "Escape":
            meet(s, window, "the project list", problems)
            closed_by(s, app, window, "Escape", "the project list", before, problems)
        else:
            title = window.name
            s.key("Return")
            app.wait_closed(title)
            output = app.output_pane("Build")
            journey.wait_for(lambda: "Main" in output.text() or "javac" in output.text().lower() or
                             output.text().strip(), "the compile to start", timeout=60, describe=app.describe)
    fail_on(problems)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
