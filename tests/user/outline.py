#!/usr/bin/python3
"""The outline and the package pane as a person meets them: following typing, jumps and Back, the
class view's toolbar, the switch to the project tree, getters and setters from a field's row."""
import os
import subprocess

import journey
from journey import case, expect, expect_equal


def show_outline(app):
    """Chooses the Outline tab; answers the main window, where its rows are found."""
    frame = app.main_window()
    tab = frame.wait("page tab", "Outline")
    if not tab.selected:
        tab.click()
        journey.wait_for(lambda: tab.selected, "the Outline tab to be chosen", describe=app.describe)
    return frame


def editor_of(app):
    """The editor of the active document (the largest editable text), clicked into."""
    frame = app.main_window()
    text = journey.wait_for(
        lambda: max((n for n in frame.find_all("text") if n.has("editable")), key=lambda n: n.extents()[3],
                    default=None),
        "the editor", describe=app.describe)
    text.click()
    return app.editor()


def type_method_after_main(s, app, main, method):
    """Clicks into the editor, rests the pointer beside the `main` row (so no hover tip reads the
    text meanwhile) and types the method after main's closing brace (line 10); answers the editor."""
    editor = editor_of(app)
    x, y, w, h = main.extents()
    s.point_at(x + w + 40, y)
    s.key("ctrl+Home")
    for _ in range(9):
        s.key("Down")
    s.key("End", "Return")
    s.type(method)
    return editor


@case
def outline_follows_typing_and_its_jumps_go_back(s):
    app = s.start()
    outline = show_outline(app)
    outline.wait("tree item", "Hello")
    main = outline.wait("tree item", "main(String[])")
    editor = type_method_after_main(s, app, main, "public int zeta() { return 1; }")
    outline.wait("tree item", "zeta()", timeout=5)

    # A jump from the class view is a place Back returns to.
    s.key("ctrl+End")
    left = editor.caret_line()[0]
    main.click(count=2)
    journey.wait_for(lambda: editor.caret_line()[0] == 5, "the caret on main's line", describe=app.describe)
    expect("main" in editor.current_line_text(), f"the caret's line declares main: {editor.current_line_text()!r}")
    journey.wait_for(lambda: main.selected, "the outline to select main, the member at the caret",
                     describe=app.describe)
    back = app.main_window().wait("push button", "Navigate Backward")
    # A person's pointer comes to the button first; the tool bar brings its states up to date then.
    s.point_at(*back.center())
    journey.wait_for(lambda: back.enabled, "Navigate Backward to be offered", timeout=10, describe=app.describe)
    back.click()
    journey.wait_for(lambda: editor.caret_line()[0] == left, f"Back to return the caret to line {left}",
                     describe=app.describe)
    # The typed method is not kept.
    app.menu("File", "Exit")
    app.dialog("Save Files").wait("push button", "Discard All").click()
    app.wait_exit()
    s.check_stderr(app)


@case
def class_view_toolbar_draws_each_button_and_its_checked_state(s):
    app = s.start()
    outline = show_outline(app)
    outline.wait("tree item", "Hello")
    bar = journey.wait_for(
        lambda: next((b for b in outline.find_all("tool bar") if b.find(None, "Show fields") is not None), None),
        "the class view's tool bar", describe=app.describe)
    names = ["Show classified view", "Show only public members", "Show static members", "Show fields",
             "Sort by name", "Sort by source", "Expand all", "Collapse all"]
    tools = {name: bar.wait(("toggle button", "push button"), name) for name in names}
    x, y, w, h = bar.extents()
    picture = s.screenshot("class-view-toolbar", (x, y, w, h))

    def crop(node, shot, origin):
        tx, ty, tw, th = node.extents()
        return tuple(shot.pixel(px - origin[0], py - origin[1]) for py in range(ty, ty + th) for px in range(tx, tx + tw))

    crops = {name: crop(tool, picture, (x, y)) for name, tool in tools.items()}
    expect_equal(len(set(crops.values())), len(names), "the number of different button pictures")
    # Fields are shown at first: the button is checked, and looks it.
    fields = tools["Show fields"]
    expect(fields.checked, "Show fields starts checked")
    fields.click()
    journey.wait_for(lambda: not fields.checked, "Show fields to be unchecked", describe=app.describe)
    # The pointer leaves the button: over it, a button is drawn lit whatever its state.
    s.point_at(x + w // 2, y + h + 80)
    journey.journey_pause(0.5)
    after = s.screenshot("class-view-toolbar-fields-off", (x, y, w, h))
    changed = sum(1 for a, b in zip(crops["Show fields"], crop(fields, after, (x, y))) if a != b)
    expect(changed > 20, f"the checked and unchecked Show fields look different ({changed} pixels differ)")
    app.exit()
    s.check_stderr(app)


@case
def package_pane_follows_typing_and_switches_to_the_project_manager(s):
    app = s.start()
    # The pane is one of the left group's tabs, beyond the strip's width: the View menu brings it
    # forward.
    app.show_pane("Package View")
    frame = app.main_window()
    project = frame.wait("tree item", "Hello")
    # Hello.java declares no package: its row reads as the pane names the unnamed package.
    package = frame.wait("tree item", "(Default Package)", timeout=10)
    # Its class list, below the packages, follows typing in a class of the chosen package.
    package.click()
    main = frame.wait("tree item", "main(String[])")
    type_method_after_main(s, app, main, "public int omega() { return 2; }")
    frame.wait("tree item", "omega()", timeout=10)
    project.click()
    project.click(button=3)
    menu = app.context_menu()
    menu.wait("menu item", "Switch to Project Manager").click()
    manager = frame.wait("page tab", "Project Manager")
    journey.wait_for(lambda: manager.selected, "the Project Manager tab to be chosen", describe=app.describe)
    item = frame.wait("tree item", "Project Hello")
    journey.wait_for(lambda: item.selected, "the project's row to be selected", describe=app.describe)
    # The typed method is not kept.
    app.menu("File", "Exit")
    app.dialog("Save Files").wait("push button", "Discard All").click()
    app.wait_exit()
    s.check_stderr(app)


@case
def package_pane_menus_offer_their_commands_and_new_class_opens_the_wizard(s):
    root = s.path("work", "Panels")
    path = journey.write_workspace(root, "Panels", {"shapes/Panel.java": FILTERED}, ["src/shapes/Panel.java"])
    app = s.start(path)
    app.show_pane("Package View")
    frame = app.main_window()
    # (item, the menu's entries)
    for name, expected in (("Panels", ["New Class", "New Interface", "Refresh", "Switch to Project Manager"]),
                           ("shapes", ["New Class", "New Interface", "Switch to Project Manager"])):
        item = frame.wait("tree item", name, timeout=60)
        item.click()
        journey.wait_for(lambda: item.selected, f"the {name} row chosen", describe=app.describe)
        item.click(button=3)
        menu = app.context_menu()
        entries = [c.name for c in menu.children() if c.role == "menu item"]
        expect_equal(entries, expected, f"the menu of the {name} row")
        if name == "shapes":
            # The package's classes below the packages.
            frame.wait("tree item", "Panel")
            menu.wait(None, "New Class").click()
            wizard = app.dialog("New Class")
            cancel = wizard.wait("push button", "Cancel")
            journey.journey_pause(0.5)
            s.screenshot("package-pane-new-class")
            cancel.click()
            journey.wait_for(lambda: not any(w.name == "New Class" for w in app.windows()),
                             "the New Class dialog to close", describe=app.describe)
        else:
            s.key("Escape")
            journey.wait_for(lambda: not journey._safe(lambda: menu.showing, False), "the menu to close",
                             describe=app.describe)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


OUTER = """package p;

public class Outer {
    int size;

    static class Inner {
        int depth;
    }

    void run() {
    }
}
"""


@case
def package_pane_lists_a_built_class_once(s):
    """A project built before it opens: its nested class is listed once, inside its class, not again
    from the output folder's class file beside it."""
    root = s.path("work", "Demo")
    path = journey.write_workspace(root, "Demo", {"p/Outer.java": OUTER}, ["src/p/Outer.java"])
    built = subprocess.run(["javac", "-d", os.path.join(root, "output", "classes"),
                            os.path.join(root, "src", "p", "Outer.java")], capture_output=True, text=True)
    expect(built.returncode == 0, f"javac built the class: {built.stderr}")
    expect(os.path.exists(os.path.join(root, "output", "classes", "p", "Outer$Inner.class")), "the nested class file")
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Outer.java", "Outer.java in front", describe=app.describe)
    if app.menu_state("View", "Package View")[1]:
        app.menu("View", "Package View")
    app.menu("View", "Package View")
    frame = app.main_window()
    tab = frame.wait("page tab", "Package View", only_showing=False)
    journey.wait_for(lambda: tab.selected, "the Package View tab to be chosen", describe=app.describe)
    package = frame.wait("tree item", "p", timeout=60)
    package.click()
    # The pane: around the package's row, up to where its class list is too.
    frame.wait("tree item", "Outer", timeout=30)
    pane = package.parent()
    while pane.find("tree item", "Outer") is None and pane.parent() is not None:
        pane = pane.parent()
    # The class list settles once the project's classes are read.
    journey.journey_pause(2)
    rows = [n.name for n in pane.find_all("tree item")]
    expect("Inner()" not in rows, f"no class of the output folder's file listed with its constructor: {rows}")
    expect_equal(rows.count("Outer"), 1, f"rows named Outer among {rows}")
    expect(rows.count("Inner") <= 1, f"Inner listed once at most (inside Outer): {rows}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)



# An abstract class whose first method has no body, its field between the methods.
SHAPE = """package shapes;

public abstract class Shape {
    public abstract double area();

    private String label;

    public String describe() {
        return label + ": " + area();
    }
}
"""

SHAPE_WITH_ACCESSORS = SHAPE.replace("""        return label + ": " + area();
    }
""", """        return label + ": " + area();
    }

    public String getLabel() {
        return label;
    }

    public void setLabel(String label) {
        this.label = label;
    }
""")


@case
def getters_and_setters_after_an_abstract_first_method(s):
    """Generate Getters and Setters from the field's row in the class view, on a class whose first
    method is abstract: both accessors go after the first method with a body, and the saved class builds."""
    root = s.path("work", "Shapes")
    path = journey.write_workspace(root, "Shapes", {"shapes/Shape.java": SHAPE}, ["src/shapes/Shape.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Shape.java", "Shape.java in front", describe=app.describe)
    editor = editor_of(app)
    outline = show_outline(app)
    field = outline.wait("tree item", "label", timeout=60)
    field.click()
    journey.wait_for(lambda: field.selected, "the field's row selected", describe=app.describe)
    field.click(button=3)
    entry = app.context_menu().wait("menu item", "Generate Getters and Setters")
    entry.expect_enabled().click()
    journey.wait_for(lambda: "setLabel" in editor.text(), "the accessors in the text", describe=lambda: editor.text())
    text = editor.text()
    expect(text.startswith("package shapes;"), f"the text still begins with its package line:\n{text}")
    describe = text.index("public String describe()")
    getter, setter = text.find("public String getLabel()"), text.find("public void setLabel(String label)")
    expect(describe < getter < setter, f"getter and setter follow describe(), the first method with a body:\n{text}")
    expect(text.rstrip().endswith("}"), f"the class's closing brace still ends the text:\n{text}")
    editor.click_text("public String getLabel()")
    s.screenshot("accessors-generated")

    s.key("ctrl+s")
    saved = os.path.join(root, "src", "shapes", "Shape.java")
    journey.wait_for(lambda: "setLabel" in journey.read(saved), "the file saved", describe=app.describe)
    expect_equal(journey.read(saved), SHAPE_WITH_ACCESSORS, "the saved file")
    build = app.build_project()
    s.screenshot("accessors-built")
    expect(">Build Process Completed" in build and "error" not in build, f"the build completed without errors:\n{build}")
    expect(os.path.exists(os.path.join(root, "output", "classes", "shapes", "Shape.class")), "the class file was written")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


FILTERED = """package shapes;

public class Panel {
    private int width;
    protected int height;
    int depth;
    public static int count;

    public Panel() {
    }

    public int area() {
        return width * height;
    }

    private void reset() {
        width = 0;
    }

    static int total() {
        return count;
    }

    public class Part {
    }
}
"""


def class_view_tool(app, outline, name):
    """The class view's tool bar button of that name."""
    bar = journey.wait_for(
        lambda: next((b for b in outline.find_all("tool bar") if b.find(None, "Show fields") is not None), None),
        "the class view's tool bar", describe=app.describe)
    return bar.wait(("toggle button", "push button"), name)


def rows_shown(outline, names):
    """Which of the names the outline shows as rows."""
    return {name for name in names if outline.find("tree item", name) is not None}


@case
def class_view_filters_and_its_menu_change_the_rows(s):
    root = s.path("work", "Panels")
    path = journey.write_workspace(root, "Panels", {"shapes/Panel.java": FILTERED}, ["src/shapes/Panel.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Panel.java", "Panel.java in front", describe=app.describe)
    outline = show_outline(app)
    members = {"width", "height", "depth", "count", "Panel()", "area()", "reset()", "total()", "Part"}
    journey.wait_for(lambda: rows_shown(outline, members) == members, "every member of Panel as a row",
                     timeout=60, describe=lambda: repr(rows_shown(outline, members)))
    # Each filter takes its rows away and gives them back: (button, the rows it hides).
    for name, hidden in (("Show only public members", {"width", "height", "reset()"}),
                         ("Show static members", {"count", "total()"}),
                         ("Show fields", {"width", "height", "depth", "count"})):
        tool = class_view_tool(app, outline, name)
        tool.click()
        journey.wait_for(lambda: rows_shown(outline, members) == members - hidden, f"{name} off to hide {hidden}",
                         describe=lambda: repr(rows_shown(outline, members)))
        s.screenshot("class-view-" + name.replace(" ", "-"))
        tool.click()
        journey.wait_for(lambda: rows_shown(outline, members) == members, f"{name} again to show every row",
                         describe=lambda: repr(rows_shown(outline, members)))
    # The classified view groups the members under their kinds.
    classified = class_view_tool(app, outline, "Show classified view")
    classified.click()
    groups = {"Inner Classes", "Constructors", "Methods", "Fields"}
    journey.wait_for(lambda: rows_shown(outline, groups) == groups, "the groups of the classified view",
                     describe=lambda: repr(rows_shown(outline, groups | members)))
    # The groups start shut: only the class's rows and its groups show.
    expect_equal(rows_shown(outline, members), set(), "the members hidden in their shut groups")
    s.screenshot("class-view-classified")

    # The class's menu tells the options and changes them as the buttons do.
    panel = outline.wait("tree item", "Panel")
    panel.click()
    journey.wait_for(lambda: panel.selected, "the class row chosen", describe=app.describe)
    panel.click(button=3)
    menu = app.context_menu()
    states = {c.name: c.checked for c in menu.children() if c.role in ("menu item", "check menu item", "radio menu item")}
    roles = {c.name: c.role for c in menu.children()}
    # The sort orders are one choice: radio entries, the chosen one marked.
    expect(roles.get("Sort by Name") == roles.get("Sort by Source") == "radio menu item",
           f"the sort entries are radio entries: {roles}")
    expect(states.get("Sort by Name") and not states.get("Sort by Source"), f"Sort by Name is the marked order: {states}")
    for entry in ("Go To Definition", "Show Only Public Members", "Show Static Members", "Show Fields",
                  "Classified View", "Sort by Name", "Sort by Source", "Switch to Project Manager",
                  "Switch to Package View"):
        expect(entry in states, f"the class's menu offers {entry}: {sorted(states)}")
    expect(states.get("Classified View") and states.get("Show Fields") and not states.get("Show Only Public Members"),
           f"the menu's marks follow the options: {states}")
    menu.wait(None, "Classified View").click()
    journey.wait_for(lambda: not rows_shown(outline, groups), "the groups gone with the classified view",
                     describe=lambda: repr(rows_shown(outline, groups | members)))
    expect(not classified.checked, "the tool bar's button follows the menu")

    # The sort orders from the class's menu: by the declarations' lines, then by name (capitals first).
    def member_order():
        rows = [n for n in outline.find_all("tree item") if n.name in members]
        return [n.name for n in sorted(rows, key=lambda n: n.extents()[1])]

    for entry, order in (("Sort by Source", ["width", "height", "depth", "count", "Panel()", "area()", "reset()",
                                             "total()", "Part"]),
                         ("Sort by Name", ["Panel()", "Part", "area()", "count", "depth", "height", "reset()",
                                           "total()", "width"])):
        outline.wait("tree item", "Panel").click(button=3)
        app.context_menu().wait(None, entry).click()
        journey.wait_for(lambda: member_order() == order, f"the rows in the order of {entry}",
                         describe=lambda: repr(member_order()))
        outline.wait("tree item", "Panel").click(button=3)
        menu = app.context_menu()
        expect(menu.wait(None, entry).checked, f"{entry} marked in the menu once chosen")
        s.key("Escape")
        journey.wait_for(lambda: not journey._safe(lambda: menu.showing, False), "the menu to close",
                         describe=app.describe)

    # A method's menu folds its body in the editor and opens it again.
    editor = app.focus_editor()
    reset = outline.wait("tree item", "reset()")
    reset.click()
    journey.wait_for(lambda: reset.selected, "the reset() row chosen", describe=app.describe)
    reset.click(button=3)
    app.context_menu().wait(None, "Collapse Definition").click()
    s.screenshot("class-view-collapsed-reset")
    # The folded body's line is hidden: the caret moved down from reset's line skips it.
    app.go_to_line(16)
    s.key("Down")
    journey.wait_for(lambda: editor.caret_line()[0] == 19, "Down to skip the folded body of reset()",
                     describe=lambda: repr(editor.caret_line()))
    reset.click(button=3)
    app.context_menu().wait(None, "Expand Definition").click()
    app.go_to_line(16)
    s.key("Down")
    journey.wait_for(lambda: editor.caret_line()[0] == 17, "Down to reach the unfolded body of reset()",
                     describe=lambda: repr(editor.caret_line()))

    # Switch to Package View: the package pane in front, the class chosen in its lower half.
    panel = outline.wait("tree item", "Panel")
    panel.click(button=3)
    app.context_menu().wait(None, "Switch to Package View").click()
    package_tab = app.main_window().wait("page tab", "Package View")
    journey.wait_for(lambda: package_tab.selected, "the Package View in front", describe=app.describe)
    frame = app.main_window()
    journey.wait_for(lambda: frame.find("tree item", "shapes", match=lambda n: n.selected) is not None,
                     "the package shapes chosen in the package tree", describe=app.describe)
    journey.wait_for(lambda: frame.find("tree item", "Panel", match=lambda n: n.selected) is not None,
                     "the class Panel chosen below it", describe=app.describe)
    s.screenshot("class-view-switched-to-package-view")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def the_package_pane_follows_files_and_folders_changed_outside(s):
    root = s.path("work", "Shop Pr\u00f6ject")
    path = journey.write_workspace(root, "Shop", {"shop/Till.java": "package shop;\npublic class Till {}\n",
                                                  "shop/Basket.java": "package shop;\npublic class Basket {}\n",
                                                  "Main.java": "public class Main {}\n"}, ["src/Main.java"])
    app = s.start(path)
    app.show_pane("Package View")
    frame = app.main_window()
    package = frame.wait("tree item", "shop", timeout=60)
    package.click()
    frame.wait("tree item", "Basket", timeout=30)
    frame.wait("tree item", "Till")
    # A class whose file is deleted outside leaves the open package's list at once.
    os.remove(os.path.join(root, "src", "shop", "Basket.java"))
    journey.wait_for(lambda: frame.find("tree item", "Basket") is None, "Basket to leave the class list",
                     timeout=30, describe=app.describe)
    expect(frame.find("tree item", "Till") is not None, "Till stays in the list")
    # A folder renamed outside: its old package goes and the new one is listed, without Refresh; there
    # and back again.
    for old, new in (("shop", "l\u00e4den"), ("l\u00e4den", "shop")):
        os.rename(os.path.join(root, "src", old), os.path.join(root, "src", new))
        journey.wait_for(lambda: frame.find("tree item", new) is not None and frame.find("tree item", old) is None,
                         f"the package {new!r} listed in place of {old!r}", timeout=30, describe=app.describe)
    app.exit({"Save": "No"})
    s.check_stderr(app)


@case
def switch_to_package_view_by_keys_while_a_tool_tip_shows(s):
    """The class view's menu opened by keyboard (Shift+F10, then the Menu key) while the pointer rests
    on a tool button and its tip shows; Switch to Package View hides the class view under the tip:
    the Package View comes in front with the class chosen, and the error stream stays clean."""
    app = s.start()
    frame = app.main_window()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    for round, keys in enumerate(("shift+F10", "Menu")):
        outline = show_outline(app)
        row = outline.wait("tree item", "Hello", timeout=60)
        row.click()
        journey.wait_for(lambda: row.selected, "the Hello row chosen", describe=app.describe)
        x, y, w, h = class_view_tool(app, outline, "Show fields").extents()
        s.point_at(x + w // 2, y + h // 2)
        journey.journey_pause(1.5)  # the tool's tip shows
        s.screenshot(f"tool-tip-{round}")
        s.key(keys)
        menu = app.context_menu()
        entries = [c.name for c in menu.children() if c.role in ("menu item", "check menu item", "radio menu item")]
        expect_equal(entries[-1], "Switch to Package View", "the menu's last entry")
        # Up from the menu's top wraps round to its last entry.
        s.key("Up", "Return")
        package_tab = frame.wait("page tab", "Package View")
        journey.wait_for(lambda: package_tab.selected, "the Package View in front", describe=app.describe)
        journey.wait_for(lambda: frame.find("tree item", "Hello", match=lambda n: n.selected) is not None,
                         "the class Hello chosen in the Package View", describe=app.describe)
        journey.journey_pause(1.0)
        s.check_stderr(app)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
