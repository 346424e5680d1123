#!/usr/bin/python3
"""What a screen reader hears while the keys move in the program's other lists, trees, tables, tab
strips, tool bars and texts: the Options pages and File Association's table, the profile lists, the New
Project templates, New Class's interfaces, the outline, package and class trees, the bookmarks, the
Properties pane, the pane groups' tab strips, a tool bar and the Outputs' text. Each move a person sees
must be told, naming the row, tab, tool or entry the keys are now on; a check toggled by Space (or a
tool's by a click) must be told as checked or cleared."""
import os
import re

import journey
from journey import case, expect
from journey.listening import Ear, named, role_of
from journey import reading
from journey.reading import focused, front_tab

HELPER = """package demo;

public class Helper {
    private int count;

    public static int compute() {
        return 42;
    }

    public static int first() {
        return 1;
    }

    public static int second() {
        return 2;
    }
}
"""

LISTENER = """package demo;

public interface Listener {
    void heard();
}
"""

TOOL = """package demo.util;

public class Tool {
    void use() {
    }
}
"""

# Roles of the objects that hold the rows, tabs or entries a key moves between.
HOLDERS = ("tree", "tree table", "table", "list", "list box", "page tab list")


def open_demo(s):
    return reading.open_demo(s, {"demo/Helper.java": HELPER, "demo/Listener.java": LISTENER,
                                 "demo/util/Tool.java": TOOL}, "demo/Helper.java")


def selected_in(holder, roles):
    """The name of the one selected row, tab or entry under `holder` (a table's row by its first named
    cell), or None."""
    names = []
    for node in holder.walk():
        if node.role in roles and node.selected and node.name and node.name not in names:
            names.append(node.name)
            if node.role == "table cell":
                break
    return names[0] if len(names) == 1 else None


def told_moves(s, ear, what, keys, chosen, faults, timeout=8, selects=True, lands=None):
    """Presses each key, waits until `chosen` reads the row (tab, entry) moved to, and notes a fault
    where the reader heard nothing naming it as the one the keys are on (focused, or its holder's
    active descendant) or, where the keys select, nothing telling the selection changed. With `lands`
    (a name per key), a key that moves elsewhere than its name is a fault too."""
    for index, key in enumerate(keys):
        before = chosen()
        ear.clear()
        s.key(key)
        now = journey.wait_for(lambda: (lambda n: n if n not in (None, before) else None)(chosen()),
                               f"{key} to move in {what} from {before!r}")
        if lands is not None and now != lands[index]:
            faults.append(f"{what}: {key} from {before!r} moved to {now!r}, not to {lands[index]!r}")
        on = ear.find(lambda kind, d, source, data: (kind == "object:active-descendant-changed" and named(data) == now)
                      or (kind == "object:state-changed:focused" and d == 1 and named(source) == now), timeout)
        selection = ear.find(lambda kind, d, source, data: (kind == "object:selection-changed" and
                                                            role_of(source) in HOLDERS) or
                             (kind == "object:state-changed:selected" and d == 1 and named(source) == now),
                             timeout if on else 1) if selects else True
        print(f"{what}, {key} to {now!r}: heard\n  {ear.summary()}")
        if on is None or selection is None:
            missing = " and ".join(m for m, ok in (("the one the keys are on", on), ("the selection", selection))
                                   if ok is None)
            faults.append(f"{what}: {key} moved to {now!r}, untold: {missing}; heard: {ear.summary()}")


def judge(faults):
    expect(not faults, "every move is told:\n  " + "\n  ".join(faults))


def take_keys_at(s, row, across=0.25):
    """Clicks the row's text as a person does (`across` its width, a row of cells in its first), so the
    keys are in its list; waits until it is chosen."""
    x, y, w, h = row.extents()
    # A tree's row by its text, clear of its branch's button.
    s.click_at(x + min(24, w // 2) if row.role == "tree item" else x + int(w * across), y + h // 2)
    journey.wait_for(lambda: row.selected, f"{row!r} chosen by the click")


@case
def options_pages_and_file_association(s):
    """Options: Down and Up in the page tree; on File Association, Down and Up in the table of types
    and Space on a row's check, told as checked and cleared again."""
    app = open_demo(s)
    app.menu("Tools", "Options...")
    options = app.dialog("Options")
    tree = options.wait(("tree", "tree table"))
    ear = Ear(app.pids())
    faults = []
    try:
        take_keys_at(s, tree.wait("tree item", "General"))
        told_moves(s, ear, "the Options page tree", ("Down", "Down", "Up"),
                   lambda: selected_in(tree, ("tree item",)), faults)
        row = tree.wait("tree item", "File Association")
        take_keys_at(s, row)
        first = options.wait("table cell", "Java Source Code")
        table = first.parent()
        take_keys_at(s, first)
        told_moves(s, ear, "File Association's table", ("Down", "Up"),
                   lambda: selected_in(table, ("table cell",)), faults)
        # Space on the row the keys are on toggles its check: told on the check, and told again back.
        check = table.children()[[c.name for c in table.children()].index("Java Source Code")]
        for _ in range(2):
            was = check.checked
            ear.clear()
            s.key("space")
            journey.wait_for(lambda: check.checked != was, "Space to toggle Java Source Code's check",
                             describe=options.dump)
            heard = ear.find(lambda kind, d, source, data: kind == "object:state-changed:checked" and
                             d == (0 if was else 1) and named(source) == "Java Source Code", 8)
            print(f"File Association's check, Space: heard\n  {ear.summary()}")
            if heard is None:
                faults.append(f"File Association's check: Space {'cleared' if was else 'set'} it, untold; "
                              f"heard: {ear.summary()}")
    finally:
        ear.close()
    s.key("Escape")
    app.wait_closed("Options")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    judge(faults)


PROFILES = """    <target name="runprofiles">
        <runprofile name="First" mainclass="demo.Helper" mainclassparameter="" javaexe="[$JAVAHOME]/bin/java" classpath="" isCustomEdit="0" customcommand="" />
        <runprofile name="Second" mainclass="demo.Helper" mainclassparameter="" javaexe="[$JAVAHOME]/bin/java" classpath="" isCustomEdit="0" customcommand="" />
    </target>
</project>
"""
SERVERS = """<settings>
    <servers>
        <server type="1" name="Alpha" homepath="/opt/alpha" port="8080" cmdStartup="[$HOME]/bin/catalina.sh run" cmdShutdown="[$HOME]/bin/shutdown.sh" />
        <server type="1" name="Beta" homepath="/opt/beta" port="8081" cmdStartup="[$HOME]/bin/catalina.sh run" cmdShutdown="[$HOME]/bin/shutdown.sh" />
    </servers>
</settings>
"""


@case
def profile_lists(s):
    """The JDK, run and server profile lists: Up and Down move the chosen profile (the JDK list has a
    copy of its profile made from its menu by the keys; the project names two run profiles, the
    settings two servers)."""
    journey.write(os.path.join(s.config, "talvor", "settings.xml"), SERVERS)
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"demo/Helper.java": HELPER}, ["src/demo/Helper.java"])
    project = s.path("work", "Demo", "Demo.cpj")
    journey.write(project, journey.read(project).replace("</project>\n", PROFILES))
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Helper.java", "Helper.java in front", describe=app.describe)
    faults = []
    for menu, title, copies in ((("Tools", "JDK Profiles..."), "JDK Profiles", 1), (("Run", "Profiles..."), "Run Profiles", 0),
                                (("Tools", "Server Profiles..."), "Server Profiles", 0)):
        app.menu(*menu)
        dialog = app.dialog(re.compile(title))
        name = dialog.name
        rows = dialog.wait("list")
        take_keys_at(s, rows.wait("list item"))
        for _ in range(copies):
            count = len(rows.find_all("list item"))
            s.key("shift+F10")
            journey.wait_for(lambda: app.context_menu(), "the list's menu").wait("menu item", "Duplicate").click()
            journey.wait_for(lambda: len(rows.find_all("list item")) > count, "a copy of the profile",
                             describe=dialog.dump)
        expect(len(rows.find_all("list item")) >= 2, f"{title} lists two profiles or more: {dialog.dump()}")
        ear = Ear(app.pids())
        try:
            chosen = lambda: selected_in(rows, ("list item",))
            keys = ("Up", "Down") if rows.find_all("list item")[-1].selected else ("Down", "Up")
            told_moves(s, ear, f"the {title} list", keys, chosen, faults)
        finally:
            ear.close()
        s.key("Escape")
        app.wait_closed(name)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    judge(faults)


# Keys in the New Project wizard's templates, one above the other, from the first, and the template
# each leads to: one step each way by the arrows, whichever way they point, to the ends by Home and End.
TEMPLATE_KEYS = (("Right", "Java Application"), ("Right", "Applet Application"), ("Left", "Java Application"),
                 ("Down", "Applet Application"), ("End", "Web Application"), ("Home", "Empty Project"),
                 ("Down", "Java Application"), ("Up", "Empty Project"), ("Right", "Java Application"))


@case
def new_project_templates(s):
    """The New Project wizard's templates, one above the other (opened by Ctrl+Shift+N): the arrows move
    the chosen template one step, Home and End to the ends, each move told."""
    app = open_demo(s)
    app.focus_editor()
    s.key("ctrl+shift+n")
    wizard = app.dialog(re.compile("New Project"))
    templates = wizard.wait("list")
    first = journey.wait_for(lambda: next((n for n in templates.find_all("list item") if n.selected), None),
                             "a template chosen", describe=wizard.dump)
    expect(first.name == "Empty Project", f"Empty Project chosen first, not {first.name!r}")
    take_keys_at(s, first, across=0.5)
    name = wizard.name
    ear = Ear(app.pids())
    faults = []
    try:
        told_moves(s, ear, "the New Project templates", [key for key, _ in TEMPLATE_KEYS],
                   lambda: selected_in(templates, ("list item",)), faults,
                   lands=[template for _, template in TEMPLATE_KEYS])
        # The wizard's header names the template the keys chose.
        journey.wait_for(lambda: wizard.find("label", TEMPLATE_KEYS[-1][1]), "the header to name "
                         f"{TEMPLATE_KEYS[-1][1]}", describe=wizard.dump)
    finally:
        ear.close()
    s.key("Escape")
    app.wait_closed(name)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    judge(faults)


def tree_holding(row):
    at = row.parent()
    while at.role not in ("tree", "tree table"):
        at = at.parent()
    return at


@case
def outline_package_and_class_trees(s):
    """Down and Up in the Outline's class tree, the Package View's tree of packages and the tree of the
    package's classes below it."""
    app = open_demo(s)
    frame = app.main_window()
    faults = []
    ear = Ear(app.pids())
    try:
        front_tab(app, "Outline")
        row = frame.wait("tree item", "Helper")
        outline = tree_holding(row)
        take_keys_at(s, row)
        told_moves(s, ear, "the Outline's tree", ("Down", "Down", "Up"),
                   lambda: selected_in(outline, ("tree item",)), faults)

        app.show_pane("Package View")
        row = journey.wait_for(lambda: next((r for r in frame.find_all("tree item") if r.name == "demo"), None),
                               "the demo package in the package view", describe=app.describe)
        packages = tree_holding(row)
        take_keys_at(s, row)
        told_moves(s, ear, "the Package View's packages", ("Down", "Up"),
                   lambda: selected_in(packages, ("tree item",)), faults)
        row = journey.wait_for(lambda: next((r for r in frame.find_all("tree item") if r.name == "Helper" and
                                             tree_holding(r).acc != packages.acc), None),
                               "Helper among the package's classes", describe=app.describe)
        classes = tree_holding(row)
        take_keys_at(s, row)
        told_moves(s, ear, "the package's classes", ("Down", "Down", "Up"),
                   lambda: selected_in(classes, ("tree item",)), faults)
    finally:
        ear.close()
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    judge(faults)


@case
def bookmarks_and_properties(s):
    """Down and Up in the Bookmarks list with two bookmarks, and in the Properties pane's rows, where End
    and Home go to the last and the first."""
    app = open_demo(s)
    frame = app.main_window()
    front_tab(app, "Bookmarks")
    for line in (3, 6):
        app.focus_editor()
        app.go_to_line(line)
        frame.wait(("push button", "toggle button"), "Add new bookmark").click()
    marks = frame.wait("list", "Bookmarks")
    journey.wait_for(lambda: len(marks.find_all("list item")) == 2, "two bookmarks listed", describe=marks.dump)
    # Each row is read with the file and line the pane shows beside its name.
    read = [r.name for r in marks.find_all("list item")]
    expect(len(read) == 2 and all(re.fullmatch(rf"Bookmarks{n}, File Location /.*/demo/Helper\.java, Line Number {line}",
                                               name) for (n, line), name in zip(((1, 3), (2, 6)), read)),
           f"the bookmarks read with their file and line: {read}")
    faults = []
    ear = Ear(app.pids())
    try:
        take_keys_at(s, marks.wait("list item", journey.whole_row("Bookmarks1")))
        told_moves(s, ear, "the Bookmarks list", ("Down", "Up"), lambda: selected_in(marks, ("list item",)), faults)

        app.menu("View", "Other Windows", "Properties")
        app.page_tab("Properties")
        app.focus_editor()
        row = frame.wait("list item", journey.whole_row("File Name"))
        expect(row.name == "File Name: Helper.java", f"the property read with its value: {row.name!r}")
        properties = row.parent()
        take_keys_at(s, row)
        told_moves(s, ear, "the Properties pane", ("Down", "Down", "Up"),
                   lambda: selected_in(properties, ("list item",)), faults)
        # End and Home go to the last and first row, as in a list.
        rows = [r.name for r in properties.find_all("list item", only_showing=False)]
        told_moves(s, ear, "the Properties pane", ("End", "Home"),
                   lambda: selected_in(properties, ("list item",)), faults, lands=(rows[-1], rows[0]))
    finally:
        ear.close()
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    judge(faults)


@case
def search_results_read(s):
    """Find All in the Search window: the results arrive in the Search pane as a text a reader reads,
    named by what it holds, told as the lines come in, with the match among its text; Tab and
    Shift+Tab leave it."""
    app = open_demo(s)
    app.focus_editor()
    dialog = journey.search_for(s, app, "compute")
    ear = Ear(app.pids())
    try:
        ear.clear()
        dialog.wait("push button", "Find All").click()
        heard = ear.wait(lambda kind, d, source, data: kind == "object:text-changed:insert" and
                         "int compute()" in (journey._safe(lambda: source.queryText().getText(0, -1), "") or ""),
                         "the results told as they arrive")
        told = named(heard[2])
    finally:
        ear.close()
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()
    expect(told == "Search results", f"the results are read as the Search results, not {told!r}")
    frame = app.main_window()
    results = frame.wait("text", "Search results")
    expect("public static int compute()" in results.text(), f"the match among the results: {results.text()!r}")
    results.click()
    for key in ("Tab", "shift+Tab"):
        results.click()
        journey.wait_for(lambda: results.has("focused"), "the results to take the keys", describe=app.describe)
        s.key(key)
        journey.wait_for(lambda: not results.has("focused"), f"{key} to leave the results", timeout=5,
                         describe=app.describe)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def chosen_tab(strip):
    return next((c.name for c in strip.children() if c.role == "page tab" and c.selected), None)


@case
def pane_tab_strips_and_outputs(s):
    """Left and Right on a pane group's tab strip and on the Outputs' strip bring the tab beside
    forward, told by its name; the caret moved in the Outputs' text is told where it is."""
    app = open_demo(s)
    frame = app.main_window()
    faults = []
    app.show_pane("Project Manager")
    row = frame.wait("tree item", "Project Demo")
    take_keys_at(s, row)
    strip = None
    for _ in range(12):
        s.key("Tab")
        journey.journey_pause(0.4)
        now = focused(frame)
        if now is not None and now.role == "page tab list" and chosen_tab(now) == "Project Manager":
            strip = now
            break
    expect(strip is not None, "Tab reaches the tab strip of the Project Manager")
    ear = Ear(app.pids())
    try:
        told_moves(s, ear, "the left pane group's tab strip", ("Right", "Right", "Left"), lambda: chosen_tab(strip),
                   faults)
        front_tab(app, "Outputs")
        app.build_project()
        text = app.output_pane("Build")
        text.click()
        for key in ("ctrl+Home", "Down", "End"):
            before = text.caret()
            ear.clear()
            s.key(key)
            journey.wait_for(lambda: text.caret() != before, f"{key} to move the Outputs' caret")
            at = text.caret()
            heard = ear.find(lambda kind, d, source, data: kind == "object:text-caret-moved" and d == at, 8)
            print(f"the Outputs' text, {key} to {at}: heard\n  {ear.summary()}")
            if heard is None:
                faults.append(f"the Outputs' text: {key} moved the caret to {at}, untold; heard: {ear.summary()}")
    finally:
        ear.close()
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    judge(faults)


@case
def new_class_interface_checks(s):
    """The New Class wizard's interfaces: Down moves among the packages; Space on an interface's row
    checks it, told on the row as checked, and clears it again, told as cleared."""
    app = open_demo(s)
    frame = app.main_window()
    app.show_pane("Project Manager")
    frame.wait("tree item", "Project Demo").click(button=3)
    app.context_menu().wait("menu item", "Create New Class").click()
    wizard = app.dialog("New Class")
    name = wizard.edit_by_label("Class name")
    name.click()
    s.key("ctrl+a")
    s.type("Made")
    wizard.wait("push button", "Next >").click()
    package = journey.wait_for(lambda: next((n for n in wizard.find_all("tree item") if n.name == "demo"), None),
                               "the package demo offered", timeout=60, describe=wizard.dump)
    tree = tree_holding(package)
    faults = []
    ear = Ear(app.pids())
    try:
        take_keys_at(s, package)
        told_moves(s, ear, "New Class's interfaces", ("Down", "Up"), lambda: selected_in(tree, ("tree item",)),
                   faults)
        s.key("Right")
        row = journey.wait_for(lambda: next((n for n in tree.find_all("tree item") if n.name == "Listener"), None),
                               "the interface Listener under demo", timeout=60, describe=wizard.dump)
        take_keys_at(s, row)
        expect(row.has("checkable") and not row.checked, f"Listener is read as a check, clear: {row.states()}")
        for checked in (True, False):
            ear.clear()
            s.key("space")
            journey.wait_for(lambda: row.checked == checked, f"Space to {'check' if checked else 'clear'} Listener",
                             describe=lambda: repr(row.states()))
            heard = ear.find(lambda kind, d, source, data: kind == "object:state-changed:checked" and
                             d == int(checked) and named(source) == "Listener", 8)
            print(f"New Class's interface check, Space: heard\n  {ear.summary()}")
            if heard is None:
                faults.append(f"New Class's interface check: Space {'checked' if checked else 'cleared'} it, untold; "
                              f"heard: {ear.summary()}")
    finally:
        ear.close()
    s.key("Escape")
    app.wait_closed("New Class")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    judge(faults)


def keyed_tool(bar):
    return next((t.name for t in bar.children() if t.has("focused")), None)


@case
def tool_bar_keys(s):
    """Shift+Tab from the package's classes reaches their tool bar: Right and Left go from tool to
    tool, told by the tool's name, and Space on a check tool toggles it, told as checked or cleared;
    so does a click on it."""
    app = open_demo(s)
    frame = app.main_window()
    app.show_pane("Package View")
    row = journey.wait_for(lambda: next((r for r in frame.find_all("tree item") if r.name == "demo"), None),
                           "the demo package in the package view", describe=app.describe)
    take_keys_at(s, row)
    bar = next(b for b in frame.find_all("tool bar") if b.name == "Package Classes")
    for _ in range(6):
        s.key("shift+Tab")
        journey.journey_pause(0.4)
        now = focused(frame)
        if now is not None and (now.acc == bar.acc or now.parent().acc == bar.acc):
            break
    expect(focused(frame) is not None and bar.acc in (focused(frame).acc, focused(frame).parent().acc),
           f"Shift+Tab reaches the classes' tool bar: {focused(frame)!r}")
    faults = []
    ear = Ear(app.pids())
    try:
        told_moves(s, ear, "the classes' tool bar", ("Right", "Right", "Left"), lambda: keyed_tool(bar), faults,
                   selects=False)
        journey.wait_for(lambda: keyed_tool(bar) is not None, "a tool the keys are on", describe=bar.dump)
        s.screenshot("classes-tool-bar-keyed", bar.extents())
        for _ in range(len(bar.children())):
            tool = next(t for t in bar.children() if t.name == keyed_tool(bar))
            if tool.role == "toggle button":
                break
            s.key("Right")
            journey.wait_for(lambda: keyed_tool(bar) != tool.name, "Right to go on", describe=bar.dump)
        expect(tool.role == "toggle button", f"the classes' tool bar has a check tool: {bar.dump()}")
        # Space toggles it, and a click does as well: each told the same way, set and cleared.
        for how, toggle in (("Space", lambda: s.key("space")), ("a click", tool.click)):
            for _ in range(2):
                was = tool.checked
                ear.clear()
                toggle()
                journey.wait_for(lambda: tool.checked != was, f"{how} to toggle {tool.name!r}", describe=bar.dump)
                heard = ear.find(lambda kind, d, source, data: kind == "object:state-changed:checked" and
                                 d == (0 if was else 1) and named(source) == tool.name, 8)
                print(f"the tool {tool.name!r}, {how}: heard\n  {ear.summary()}")
                if heard is None:
                    faults.append(f"the tool {tool.name!r}: {how} {'cleared' if was else 'set'} it, untold; "
                                  f"heard: {ear.summary()}")
    finally:
        ear.close()
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    judge(faults)


if __name__ == "__main__":
    journey.main()
