#!/usr/bin/python3
"""A project's own settings as a person changes them: its run profiles, its output folder and a web
profile's directory index."""
import os
import re
import subprocess
import time
import urllib.parse

import journey
from journey import case, expect, expect_equal


def tree_row(frame, name):
    return journey.wait_for(lambda: frame.find("tree item", name), f"the tree row {name!r}", timeout=60,
                            describe=lambda: frame.dump())


@case
def output_folder_and_run_profiles(s):
    app = s.start()
    frame = app.main_window()
    hello = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello")

    # The built-in profile can be deleted neither by its button nor by its menu.
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    run_row = journey.wait_for(
        lambda: next((n for n in profiles.find_all(("table cell", "list item")) if n.name == "Run"), None),
        "the row of the built-in profile", describe=lambda: profiles.dump())
    run_row.click()
    expect(not profiles.wait("push button", "Delete").enabled, "the Delete button is greyed for Run")
    run_row.click(button=3)
    menu = app.context_menu()
    delete = menu.wait("menu item", "Delete")
    expect(not delete.enabled, "the menu's Delete is greyed for the built-in profile")
    s.key("Escape")
    profiles.wait("push button", "Close").click()
    journey.wait_for(lambda: not any(w.name == "Run Profiles" for w in app.windows()), "Run Profiles to close",
                     describe=app.describe)

    # The output folder, typed into the project's properties.
    tree_row(frame, "Project Hello").click(button=3)
    app.context_menu().wait("menu item", "Properties").click()
    properties = app.window(name=re.compile("Propert"), role=("dialog", "frame"))
    output = properties.edit_by_label("Output Path")
    wanted = os.path.join(hello, "build")
    output.click()
    s.key("ctrl+a", "BackSpace")
    s.type(wanted)
    journey.wait_for(lambda: output.text() == wanted, "the output path typed", timeout=10,
                     describe=lambda: repr(output.text()))
    # The list of source folders has its own menu under the right button.
    journey.wait_for(lambda: properties.find(("tree item", "list item", "page tab"), "Source"),
                     "the Source page's entry", describe=properties.dump).click()
    row = journey.wait_for(lambda: properties.find(("list item", "table cell"), match=lambda n: "src" in n.name),
                           "the row of the source folder", describe=properties.dump)
    row.click(button=3)
    menu = app.context_menu()
    for entry in ("Add", "New", "Browse", "Copy"):
        menu.wait("menu item", entry)
    for entry in ("Browse", "Copy"):
        expect(menu.wait("menu item", entry).enabled, f"{entry} is offered for the clicked row")
    s.key("Escape")
    journey.wait_for(lambda: not journey._safe(lambda: menu.showing, False), "the list's menu to close",
                     describe=app.describe)
    # Below the last row: the selection goes, and with it Browse and Copy.
    lx, ly, lw, lh = row.parent().extents()
    rx, ry, rw, rh = row.extents()
    below = ry + 2 * rh + rh // 2
    expect(below < ly + lh - 2, f"the list has room below its row ({row.parent().extents()}, {row.extents()})")
    s.click_at(rx + 20, below, button=3)
    menu = app.context_menu()
    for entry in ("Browse", "Copy"):
        expect(not menu.wait("menu item", entry).enabled,
               f"{entry} is greyed with no row selected: " + app._menu_dump(menu))
    expect(menu.wait("menu item", "Add").enabled, "Add is always offered")
    s.key("Escape")
    journey.wait_for(lambda: not journey._safe(lambda: menu.showing, False), "the list's menu to close",
                     describe=app.describe)
    expect(not row.selected, "the row is no longer selected")
    title = properties.name  # asked before it closes: a closed window answers no more
    properties.wait("push button", "OK").click()
    journey.wait_for(lambda: not any(w.name == title for w in app.windows()),
                     "the properties to close", describe=app.describe)
    expect('outputpath="./build"' in journey.read(os.path.join(hello, "Hello.cpj")), "the project file names the folder")

    app.menu("Build", "Build Project")
    journey.wait_for(lambda: ">Build Process Completed" in app.output_pane("Build").text(),
                     "the build to complete", timeout=180, describe=app.describe)
    # The output folder holds the classes in its "classes" folder.
    expect(os.path.isfile(os.path.join(wanted, "classes", "Hello.class")),
           "the build wrote its classes to the new folder")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


@case
def a_missing_directory_index_is_named_in_its_sentence(s):
    workspace = journey.write_workspace(s.path("Shop"), "Shop", {}, ["web/index.jsp"],
                                        web_pages={"index.jsp": "<html><body>shop</body></html>\n"})
    app = s.start(workspace)
    journey.wait_for(lambda: app.title().startswith("index.jsp"), "index.jsp in front", timeout=60,
                     describe=lambda: f"the title is {app.title()!r}")
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    # The built-in profile is not changed: a new one is.
    profiles.wait("push button", "Add").click()
    editor = journey.wait_for(
        lambda: next((w for w in app.windows() if w.find("label", "Directory Index") is not None), None),
        "the profile's editor", describe=app.describe)
    name = editor.edit_by_label("Name:")
    name.click()
    s.key("ctrl+a", "BackSpace")
    s.type("Other")
    index = editor.edit_by_label("Directory Index")
    index.click()
    s.key("ctrl+a", "BackSpace")
    s.type("missing.jsp")
    journey.wait_for(lambda: index.text() == "missing.jsp", "the index typed", timeout=10,
                     describe=lambda: repr(index.text()))
    editor.wait("push button", "OK").click()

    def refusal():
        for window in app.windows():
            if window.find("push button", "OK") is not None and window.find("push button", "Cancel") is None:
                shown = journey.Question(window)
                if "missing.jsp" in shown.text():
                    return shown
        return None

    box = journey.wait_for(refusal, "the refusal naming missing.jsp", describe=app.describe)
    expect(box.says("Directory index file not exist: missing.jsp"),
           f"the sentence names the file after a colon: {box.text()!r}")
    expect(".:" not in box.text(), f"no full stop before the colon: {box.text()!r}")
    box.press("OK")
    editor.wait("push button", "Cancel").click()
    profiles.wait("push button", "Close").click()
    journey.wait_for(lambda: not any(w.name == "Run Profiles" for w in app.windows()), "Run Profiles to close",
                     describe=app.describe)
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


def open_row(s, app, row):
    """Selects the tree row (clicked on its text's start: a long one runs past the pane's edge) and
    opens it with the Right key."""
    def selected():
        if row.selected:
            return True
        row.click(at=(24, row.extents()[3] // 2))
        journey.journey_pause(0.6)  # longer than a double-click
        return row.selected

    journey.wait_for(selected, f"{row.name!r} selected", timeout=20, describe=app.describe)
    s.key("Right")
    journey.wait_for(lambda: row.has("expanded"), f"{row.name!r} to open", describe=app.describe)


def open_properties(app, frame, project="Project Hello"):
    tree_row(frame, project).click(button=3)
    app.context_menu().wait("menu item", "Properties").click()
    return app.dialog("Project Properties")


def message_box(app, besides=("Project Properties", "Run Profiles", "Run Profile", "Select the folder")):
    """The message box open now (not one of the dialogs named), or None."""
    for window in app.windows():
        if window.name not in besides and window.role in ("alert", "dialog", "frame") and \
                window.find("menu bar") is None and window.find("push button") is not None and \
                window.find("label") is not None:
            return journey.Question(window)
    return None


def told_once(app, words):
    """The message box saying the words; pressed away, no second box follows."""
    box = journey.wait_for(lambda: (lambda b: b if b is not None and b.says(words) else None)(message_box(app)),
                           f"a message saying {words!r}", describe=app.describe)
    text = box.text()
    box.press("OK")
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        second = journey._safe(lambda: message_box(app), None)
        expect(second is None, f"a second message after {text!r}: {second and second.text()!r}")
        journey.journey_pause(0.2)
    return text


@case
def properties_unchanged_and_a_new_path(s):
    """OK and Apply with nothing changed keep the tree; a new path carries the output folder along."""
    app = s.start()
    frame = app.main_window()
    hello = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello")
    open_row(s, app, tree_row(frame, f"Source {hello}/src"))
    tree_row(frame, "Hello.java")
    # Apply and OK with nothing changed: the project is shown again as it was.
    properties = open_properties(app, frame)
    properties.wait("push button", "Apply").click()
    properties.wait("push button", "OK").click()
    journey.window_closed(app, "Project Properties")
    source = tree_row(frame, f"Source {hello}/src")
    if not source.has("expanded"):
        open_row(s, app, source)
    journey.wait_for(lambda: "Hello.java" in {c.name for c in source.children()},
                     "Hello.java under the Source row again", timeout=30,
                     describe=lambda: repr([c.name for c in source.children()]))

    # A new path: the output folder keeps its place below it.
    properties = open_properties(app, frame)
    elsewhere = s.path("Elsewhere", "Hello")
    journey.replace_text(s, properties.edit_by_label("Path"), elsewhere)
    output = properties.edit_by_label("Output Path")
    journey.wait_for(lambda: output.text() == elsewhere + "/output", "the output path to follow the path",
                     timeout=10, describe=lambda: repr(output.text()))
    properties.wait("push button", "OK").click()
    journey.window_closed(app, "Project Properties")
    project_file = journey.read(os.path.join(hello, "Hello.cpj"))
    expect(f'outputpath="{elsewhere}/output"' in project_file, f"the project's output follows:\n{project_file}")
    expect(os.path.isdir(os.path.join(elsewhere, "output")), "the new output folder was made")
    tree_row(frame, f"Output {elsewhere}/output")
    app.exit({"Save": "No"})
    s.check_stderr(app)


@case
def refusals_are_told_once_and_change_nothing(s):
    app = s.start()
    frame = app.main_window()
    hello = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello")
    project_file = os.path.join(hello, "Hello.cpj")
    tree_row(frame, f"Output {hello}/output")

    # A folder where none can be made: the message says so, and does not call /proc missing.
    properties = open_properties(app, frame)
    journey.replace_text(s, properties.edit_by_label("Output Path"), "/proc/nope/out")
    properties.wait("push button", "OK").click()
    text = told_once(app, "/proc/nope/out")
    expect("/proc: No such file or directory" not in text and "no folder can be made" in text,
           f"the message says why the folder cannot be made: {text!r}")
    expect(any(w.name == "Project Properties" for w in app.windows()), "the properties stay open")
    properties.wait("push button", "Cancel").click()
    journey.window_closed(app, "Project Properties")

    # A project file that may not be written: refused before anything changes.
    before = journey.read(project_file)
    os.chmod(project_file, 0o444)
    properties = open_properties(app, frame)
    journey.replace_text(s, properties.edit_by_label("Output Path"), "./elsewhere")
    properties.wait("push button", "OK").click()
    text = told_once(app, "read-only")
    expect("Hello.cpj" in text, f"the message names the file: {text!r}")
    properties.wait("push button", "Cancel").click()
    journey.window_closed(app, "Project Properties")
    expect(frame.find("tree item", f"Output {hello}/output") is not None and
           frame.find("tree item", re.compile(r"^Output .*elsewhere")) is None,
           "the tree shows the project as its file has it")

    # The run profiles' save: one message, with the reason.
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    journey.wait_for(
        lambda: next((n for n in profiles.find_all(("table cell", "list item")) if n.name == "Run"), None),
        "the row of the built-in profile", describe=lambda: profiles.dump()).click(button=3)
    app.context_menu().wait("menu item", "Duplicate").click()
    profiles.wait("push button", "Close").click()
    text = told_once(app, "read-only")
    expect("Hello.cpj" in text, f"the message names the file: {text!r}")
    journey.window_closed(app, "Run Profiles")
    expect(journey.read(project_file) == before, "the project file is as it was")
    os.chmod(project_file, 0o644)

    # The refused profile is not forgotten: the exit asks about the project, and Yes writes it.
    asked = []

    def save_project(question):
        asked.append(question)
        return "Yes"

    expect_equal(app.exit({"Save Project Hello?": save_project, "Save": "No"}), 0, "the exit status")
    expect(asked, "the exit asks whether to save the project")
    expect("Run - Copy(1)" in journey.read(project_file),
           f"Yes wrote the duplicated profile:\n{journey.read(project_file)}")
    s.check_stderr(app)


@case
def a_custom_command_runs_in_a_folder_with_a_blank(s):
    """The command a profile offers for Custom Edit runs as offered, also from "TALVOR Pro"."""
    app = s.start()
    hello = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello")
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    profiles.wait("push button", "Add").click()
    editor = app.dialog("Run Profile")
    journey.replace_text(s, editor.edit_by_label("Name:"), "Custom")
    journey.replace_text(s, editor.edit_by_label("Main Class:"), "Hello")
    editor.wait("page tab", "Command").click()
    editor.wait(("check box", "toggle button"), "Custom Edit").click()
    command = journey.wait_for(lambda: editor.find("text", match=lambda t: "-classpath" in t.text()),
                               "the offered command", describe=editor.dump)
    offered = command.text()
    expect(f'-classpath "{hello}/output/classes' in offered and "'" not in offered,
           f"the class folder is quoted once: {offered!r}")
    editor.wait("push button", "OK").click()
    journey.window_closed(app, "Run Profile")
    journey.wait_for(
        lambda: next((n for n in profiles.find_all(("table cell", "list item")) if n.name == "Custom"), None),
        "the new profile's row", describe=lambda: profiles.dump()).click(button=3)
    app.context_menu().wait("menu item", "Set As Default").click()
    profiles.wait("push button", "Close").click()
    journey.window_closed(app, "Run Profiles")

    app.menu("Run", "Execute")
    deadline = time.monotonic() + 240
    while "Hello, world!" not in app.output_pane("Run").text() and time.monotonic() < deadline:
        question = journey._safe(lambda: message_box(app), None)
        if question is not None:
            shown = question.text()
            expect("Rebuild?" in shown or "command of its own" in shown, f"an unforeseen question: {shown!r}")
            question.press("Yes")
        journey.journey_pause(0.5)
    run = app.output_pane("Run").text()
    expect("Hello, world!" in run and "Could not find or load main class" not in run,
           f"the custom command ran the class:\n{run}")
    app.exit({"Save": "No"})
    s.check_stderr(app)


SHOP = """<?xml version="1.0" encoding="UTF-8" ?>
<project version="010100" type="0">
    <target name="compile_project">
        <javac outputpath="./output">
            <src path="./src" />
            <src path="./extra" />
        </javac>
    </target>
    <target name="proj">
    </target>
</project>
"""


def choose_folder(s, app, path):
    """Answers the folder chooser with the folder typed as its location."""
    chooser = app.dialog("Select the folder")
    chooser.wait("push button", "Cancel")
    chooser.wait("table", "Files")
    journey.journey_pause(1)
    s.key("ctrl+l")
    box = journey.wait_for(lambda: chooser.find("text", match=lambda n: n.has("focused")), "the location box",
                           describe=chooser.dump)
    # A chooser over a modal dialog: the click gives it the keyboard as well.
    box.click()
    journey.journey_pause(0.5)
    s.type(path)
    journey.wait_for(lambda: box.text().startswith(path), "the typed path", describe=chooser.dump)
    # The chooser completes a folder with a single subfolder in place: that completion goes.
    s.key("Delete")
    journey.wait_for(lambda: box.text() == path, "the completion gone", timeout=10, describe=lambda: repr(box.text()))
    open_button = chooser.wait("push button", "Open")
    journey.wait_for(lambda: open_button.enabled, "Open to be enabled", timeout=10, describe=chooser.dump)
    open_button.click()
    journey.window_closed(app, "Select the folder")


def list_rows(dialog):
    return [n.name for n in dialog.find_all(("list item", "table cell")) if n.name.startswith("./")]


@case
def source_roots_kept_apart_and_removed(s):
    """Add refuses a listed root and a folder inside one; a root removed takes its packages along."""
    root = s.path("work", "Shop")
    journey.write(os.path.join(root, "src", "shop", "Main.java"), "package shop;\npublic class Main {}\n")
    journey.write(os.path.join(root, "extra", "aa", "Extra.java"), "package aa;\npublic class Extra {}\n")
    os.makedirs(os.path.join(root, "extra", "aa", "deep"))
    journey.write(os.path.join(root, "Shop.cpj"), SHOP)
    app = s.start(journey.write_workspace_of(root, "Shop", ["Shop.cpj"]))
    frame = app.main_window()
    properties = open_properties(app, frame, "Project Shop")
    journey.wait_for(lambda: properties.find(("tree item", "list item", "page tab"), "Source"),
                     "the Source page's entry", describe=properties.dump).click()
    journey.wait_for(lambda: list_rows(properties) == ["./src", "./extra"], "the project's two roots listed",
                     describe=lambda: repr(list_rows(properties)))
    # A listed root, and a folder inside one, are refused: their files would get two package names.
    for chosen in (os.path.join(root, "extra"), os.path.join(root, "extra", "aa", "deep")):
        properties.wait("push button", "Add").click()
        choose_folder(s, app, chosen)
        told_once(app, "intersect")
        expect(list_rows(properties) == ["./src", "./extra"], f"{chosen} was not added: {list_rows(properties)}")

    # A root excluded: its package leaves with it.
    next(n for n in properties.find_all(("list item", "table cell")) if n.name == "./extra").click()
    properties.wait("push button", "Exclude").click()
    journey.wait_for(lambda: list_rows(properties) == ["./src"], "the root excluded from the list",
                     describe=lambda: repr(list_rows(properties)))
    properties.wait("push button", "OK").click()
    journey.window_closed(app, "Project Properties")
    tree_row(frame, "Project Shop").click(button=3)
    app.context_menu().wait("menu item", "Create New Class").click()
    wizard = app.dialog("New Class")
    wizard.wait("push button", "Browse Packages").click()
    browser = app.dialog("Package Browser")
    journey.wait_for(lambda: browser.find("tree item", "shop") is not None, "the project's package listed",
                     timeout=60, describe=browser.dump)
    listed = [n.name for n in browser.find_all("tree item")]
    expect("aa" not in listed, f"the excluded root's package is not offered: {listed}")
    browser.wait("push button", "Cancel").click()
    journey.window_closed(app, "Package Browser")
    wizard.wait("push button", "Cancel").click()
    journey.window_closed(app, "New Class")
    app.exit({"Save": "No"})
    s.check_stderr(app)


@case
def a_path_typed_through_a_missing_folder_leaves_standard_error_clean(s):
    """In the Source page's folder chooser a person types the path of a folder that is not there yet,
    then the one that is: the root is added and the chooser reported nothing on standard error."""
    root = s.path("work", "Shop")
    journey.write(os.path.join(root, "src", "shop", "Main.java"), "package shop;\npublic class Main {}\n")
    journey.write(os.path.join(root, "extra", "aa", "Extra.java"), "package aa;\npublic class Extra {}\n")
    os.makedirs(os.path.join(root, "more"))
    journey.write(os.path.join(root, "Shop.cpj"), SHOP)
    app = s.start(journey.write_workspace_of(root, "Shop", ["Shop.cpj"]))
    frame = app.main_window()
    properties = open_properties(app, frame, "Project Shop")
    journey.wait_for(lambda: properties.find(("tree item", "list item", "page tab"), "Source"),
                     "the Source page's entry", describe=properties.dump).click()
    journey.wait_for(lambda: list_rows(properties) == ["./src", "./extra"], "the project's two roots listed",
                     describe=lambda: repr(list_rows(properties)))
    properties.wait("push button", "Add").click()
    chooser = app.dialog("Select the folder")
    chooser.wait("push button", "Cancel")
    chooser.wait("table", "Files")
    journey.journey_pause(1)
    s.key("ctrl+l")
    box = journey.wait_for(lambda: chooser.find("text", match=lambda n: n.has("focused")), "the location box",
                           describe=chooser.dump)
    box.click()
    missing = os.path.join(root, "not", "there", "yet")
    s.type(missing)
    journey.wait_for(lambda: box.text().startswith(missing), "the typed path", describe=chooser.dump)
    journey.journey_pause(1)
    s.check_stderr(app)
    # The person thinks better of it: the folder that is there.
    chooser.wait("push button", "Cancel").click()
    journey.window_closed(app, "Select the folder")
    properties.wait("push button", "Add").click()
    choose_folder(s, app, os.path.join(root, "more"))
    def more_listed():
        return any(n.name.endswith(os.sep + "more") for n in properties.find_all(("list item", "table cell")))

    journey.wait_for(more_listed, "the new root listed", describe=properties.dump)
    properties.wait("push button", "Cancel").click()
    journey.window_closed(app, "Project Properties")
    app.exit({"Save": "No"})
    s.check_stderr(app)


BANNER = "package show;\n\npublic class Banner extends java.applet.Applet {\n}\n"
BOARD = "package show;\n\npublic class Board extends java.applet.Applet {\n    int cells = data.Glyphs.g9(9);\n}\n"
CLOCK = "package util;\n\npublic class Clock {\n}\n"
READING_SOURCES = "Reading the project's sources ..."


def glyphs(count):
    """A generated class of `count` small methods, 75 bytes each: its file keeps the project's first
    background parse busy for a while."""
    methods = "".join(f"    public static int g{i}(int x) {{\n        return x * {i} + {i % 7};\n    }}\n\n"
                      for i in range(count))
    return f"package data;\n\npublic class Glyphs {{\n{methods}}}\n"


def labels(dialog):
    return [n.name for n in dialog.find_all("label") if n.name]


def combo_entries(combo):
    return [c.name for c in combo.walk(only_showing=False) if c.role == "menu item"]


def beside(dialog, role, anchor):
    """The control of the role on the anchor's line, right of it."""
    ax, ay, aw, ah = anchor.extents()
    return min((n for n in dialog.find_all(role) if n.extents()[0] > ax and abs(n.center()[1] - (ay + ah // 2)) < ah),
               key=lambda n: n.extents()[0])


def choose_in_combo(s, app, combo, entry):
    """Opens the combo's list by its arrow and clicks the entry, as a person does."""
    app.choose_in_list(combo, entry, shown=lambda: combo.find("text").text())


@case
def applet_classes_listed_while_the_sources_are_read(s):
    """An applet profile made while the project's sources are still read: its class list offers at once
    what is read (the class path's class) and says the sources are read under it; once they are, the
    project's applets are offered too, and the class chosen, the name typed, its caret and the keyboard
    stay where the person left them. The applet chosen then goes into the profile."""
    root = s.path("work", "Show")
    path = journey.write_workspace(root, "Show", {"show/Banner.java": BANNER, "show/Board.java": BOARD,
                                                  "data/Glyphs.java": glyphs(100000)},
                                   ["src/show/Board.java"], classpath=("./lib",), applet=True)
    clock = journey.write(os.path.join(root, "clock", "util", "Clock.java"), CLOCK)
    built = subprocess.run(["javac", "-d", os.path.join(root, "lib"), clock], capture_output=True, text=True,
                           timeout=180)
    expect(built.returncode == 0, f"javac built the class path's class: {built.stderr}")
    # The Release program reads the generated file before a dialog opens; the sanitizer build, when
    # there is one, reads it for long enough to look at the list meanwhile.
    app = s.start(path, program=os.environ.get("TALVOR_SANITIZED_PROGRAM"))
    journey.wait_for(lambda: app.active_document_tab() == "Board.java", "Board.java in front", describe=app.describe)
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    profiles.wait("push button", "Add").click()
    editor = app.dialog("Run Profile")
    use_class = editor.wait("radio button", "Applet Class:")
    use_class.click()
    journey.wait_for(lambda: use_class.checked, "Applet Class chosen", timeout=10, describe=editor.dump)
    classes = beside(editor, "combo box", use_class)

    # At once: what the index holds, and why that is not all.
    listed = journey.wait_for(lambda: (lambda e: e if "util.Clock" in e else None)(combo_entries(classes)),
                              "the class path's class listed", describe=classes.dump)
    note = editor.find("label", READING_SOURCES)
    if note is None:
        journey.journey_pause(1)
        expect("show.Board" not in combo_entries(classes),
               f"the sources were read before the list was looked at (the generated file read too fast): {listed}")
    expect(note is not None, f"the list {listed} says the project's sources are still read: {labels(editor)}")
    s.screenshot("applet-classes-while-reading", editor.extents())
    choose_in_combo(s, app, classes, "util.Clock")
    # The person names the profile and moves the caret while the sources are read.
    name = editor.edit_by_label("Name:")
    journey.replace_text(s, name, "Board page")
    s.key("End", *["Left"] * len(" page"))
    journey.wait_for(lambda: name.has("focused") and name.caret() == len("Board"), "the caret after 'Board'",
                     timeout=10, describe=lambda: f"{name.caret()} {name.states()}")

    # Once read: the applets are listed; the person's choice, text, caret and keyboard are as they were.
    journey.wait_for(lambda: editor.find("label", READING_SOURCES) is None and "show.Board" in combo_entries(classes),
                     "the project's applets listed once its sources are read", timeout=300,
                     describe=lambda: f"{combo_entries(classes)} {labels(editor)}")
    expect_equal(sorted(combo_entries(classes)), ["data.Glyphs", "show.Banner", "show.Board", "util.Clock"],
                 "the classes listed once read")
    expect_equal(classes.find("text").text(), "util.Clock", "the class chosen while the sources were read")
    expect(name.has("focused"), f"the keyboard stays in the name: {name.states()}")
    expect_equal((name.text(), name.caret()), ("Board page", len("Board")), "the name and its caret")
    s.screenshot("applet-classes-read", editor.extents())
    s.type(" game")
    journey.wait_for(lambda: name.text() == "Board game page", "the keys typed into the name at its caret",
                     timeout=10, describe=lambda: repr(name.text()))
    choose_in_combo(s, app, classes, "show.Board")
    editor.wait("push button", "OK").click()
    journey.window_closed(app, "Run Profile")
    profiles.wait("push button", "Close").click()
    journey.window_closed(app, "Run Profiles")
    saved = journey.read(os.path.join(root, "Show.cpj"))
    profile = re.search(r'<runprofile name="Board game page"[^>]*>', saved)
    expect(profile is not None, f"the profile is saved:\n{saved}")
    for attribute in ('appletUsingAppletClass="1"', 'appletClass="show.Board"'):
        expect(attribute in profile.group(0), f"the profile holds {attribute}: {profile.group(0)}")
    app.exit({"Save": "No"})
    s.check_stderr(app)


def open_profiles(app):
    app.menu("Tools", "JDK Profiles...")
    return app.dialog("JDK Profiles")


def rows(dialog):
    """The names of the list's rows."""
    table = dialog.wait(("table", "list", "tree table"))
    return {c.name for c in table.find_all(("table cell", "list item"), only_showing=False) if c.name}


def select_row(dialog, name):
    dialog.wait(("table cell", "list item"), name).click()
    journey.wait_for(lambda: dialog.find(("table cell", "list item"), name).selected, f"{name!r} selected",
                     timeout=10, describe=dialog.dump)


def refused(app, words):
    box = journey.wait_for(lambda: (lambda b: b if b is not None and b.says(words) else None)(
        message_box(app, besides=("JDK Profiles", "JDK Profile"))), f"a message saying {words!r}",
        describe=app.describe)
    box.press("OK")
    journey.wait_for(lambda: message_box(app, besides=("JDK Profiles", "JDK Profile")) is None,
                     "the message gone", describe=app.describe)


def settings_file(s):
    return journey.read(os.path.join(s.config, "talvor", "settings.xml"))


@case
def a_profile_added_stays_refusals_keep_the_editor_and_the_default_stays(s):
    jdk = s.path("jdks", "mine")
    os.makedirs(os.path.join(jdk, "bin"))
    app = s.start()
    dialog = open_profiles(app)
    first = journey.wait_for(lambda: rows(dialog), "the first run's profile listed", describe=dialog.dump)
    expect_equal(len(first), 1, f"one profile at first: {first}")
    default = next(iter(first))

    # A new profile: a blank name, then a taken one, are refused and the editor keeps what was typed.
    dialog.wait("push button", "Add").click()
    editor = app.dialog("JDK Profile")
    name = editor.edit_by_label("Name")
    home = editor.edit_by_label("Home")
    journey.replace_text(s, home, jdk)
    journey.replace_text(s, name, "   ")
    editor.wait("push button", "OK").click()
    refused(app, "Name cannot be null")
    expect(any(w.name == "JDK Profile" for w in app.windows()), "the editor stays open")
    journey.replace_text(s, name, f" {default} ")
    editor.wait("push button", "OK").click()
    refused(app, "Name already exists")
    expect_equal(home.text(), jdk, "the home kept after the refusals")
    journey.replace_text(s, name, "Mine")
    s.screenshot("jdk-profile-editor", editor.extents())
    editor.wait("push button", "OK").click()
    journey.window_closed(app, "JDK Profile")
    journey.wait_for(lambda: "Mine" in rows(dialog), "the new profile listed", describe=dialog.dump)
    expect(f'name="Mine" homepath="{jdk}"' in settings_file(s), f"settings.xml holds the new profile at once:\n{settings_file(s)}")

    # Edited and cancelled: nothing changes.
    select_row(dialog, "Mine")
    dialog.wait("push button", "Edit").click()
    editor = app.dialog("JDK Profile")
    journey.replace_text(s, editor.edit_by_label("Name"), "Renamed")
    editor.wait("push button", "Cancel").click()
    journey.window_closed(app, "JDK Profile")
    expect_equal(set(rows(dialog)), {default, "Mine"}, "the profiles after Cancel")

    # The default profile is not deleted.
    select_row(dialog, default)
    dialog.wait("push button", "Delete").click()
    refused(app, "Default JDK profile cannot be deleted")
    expect_equal(set(rows(dialog)), {default, "Mine"}, "the profiles after refusing to delete the default")
    s.screenshot("jdk-profiles", dialog.extents())
    dialog.wait("push button", "Close").click()
    journey.window_closed(app, "JDK Profiles")
    app.exit()
    s.check_stderr(app)

    # After a restart both are there; the other one deleted goes for good.
    app = s.start()
    dialog = open_profiles(app)
    journey.wait_for(lambda: rows(dialog) == {default, "Mine"}, "both profiles after a restart",
                     describe=lambda: repr(rows(dialog)))
    select_row(dialog, "Mine")
    dialog.wait("push button", "Edit").click()
    editor = app.dialog("JDK Profile")
    expect_equal((editor.edit_by_label("Name").text(), editor.edit_by_label("Home").text()), ("Mine", jdk),
                 "the profile's name and home after a restart")
    editor.wait("push button", "Cancel").click()
    journey.window_closed(app, "JDK Profile")
    select_row(dialog, "Mine")
    dialog.wait("push button", "Delete").click()
    journey.wait_for(lambda: set(rows(dialog)) == {default}, "Mine deleted", describe=lambda: repr(rows(dialog)))
    dialog.wait("push button", "Close").click()
    journey.window_closed(app, "JDK Profiles")
    app.exit()
    s.check_stderr(app)
    expect('name="Mine"' not in settings_file(s), "settings.xml no longer holds the deleted profile")
    app = s.start()
    dialog = open_profiles(app)
    journey.wait_for(lambda: set(rows(dialog)) == {default}, "only the default after another restart",
                     describe=lambda: repr(rows(dialog)))
    dialog.wait("push button", "Close").click()
    journey.window_closed(app, "JDK Profiles")
    app.exit()
    s.check_stderr(app)


def jdk_page(properties):
    """The JDK page chosen: its drop-down list of profiles, named by the chosen one."""
    journey.wait_for(lambda: properties.find(("tree item", "list item", "page tab"), "JDK"),
                     "the JDK page's entry", describe=properties.dump).click()
    return properties.wait("combo box")


def project_jdk(app, frame):
    """The JDK profile the project's properties show; the dialog left with Cancel."""
    properties = open_properties(app, frame)
    name = jdk_page(properties).name
    properties.wait("push button", "Cancel").click()
    journey.window_closed(app, "Project Properties")
    return name


@case
def a_profile_made_from_the_jdk_page_is_offered_taken_and_kept_across_a_restart(s):
    """The JDK page's Profiles button: a profile added there is offered at once; chosen and OK'd, the
    project keeps it, also after a restart. Cancel after choosing another leaves it."""
    app = s.start()
    frame = app.main_window()
    hello = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello")
    second = s.path("jdks", "second")
    os.makedirs(os.path.join(second, "bin"))
    properties = open_properties(app, frame)
    first = jdk_page(properties).name
    properties.wait("push button", "Profiles").click()
    profiles = app.dialog("JDK Profiles")
    profiles.wait("push button", "Add").click()
    editor = app.dialog("JDK Profile")
    journey.replace_text(s, editor.edit_by_label("Name"), "Second")
    journey.replace_text(s, editor.edit_by_label("Home"), second)
    editor.wait("push button", "OK").click()
    journey.window_closed(app, "JDK Profile")
    profiles.wait("push button", "Close").click()
    journey.window_closed(app, "JDK Profiles")
    combo = jdk_page(properties)
    app.choose_in_list(combo, "Second")
    summary = properties.wait("text", match=lambda n: n.text().startswith("[Second]"))
    expect(second in summary.text(), f"the summary names the home: {summary.text()!r}")
    s.screenshot("jdk-page-second", properties.extents())
    properties.wait("push button", "OK").click()
    journey.window_closed(app, "Project Properties")
    journey.wait_for(lambda: "Second" in journey.read(os.path.join(hello, "Hello.cpj")),
                     "the project file to name the profile",
                     describe=lambda: journey.read(os.path.join(hello, "Hello.cpj")))

    # Another chosen, then Cancel: the project keeps "Second".
    properties = open_properties(app, frame)
    combo = jdk_page(properties)
    expect_equal(combo.chosen, "Second", "the JDK page after OK")
    app.choose_in_list(combo, first)
    properties.wait("push button", "Cancel").click()
    journey.window_closed(app, "Project Properties")
    expect_equal(project_jdk(app, frame), "Second", "the JDK page after Cancel")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)

    app = s.start(os.path.join(hello, "Hello.cws"))
    expect_equal(project_jdk(app, app.main_window()), "Second", "the JDK page after a restart")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


def run_profile_rows(dialog):
    return {n.name for n in dialog.find_all(("table cell", "list item")) if n.name}


@case
def a_run_profile_added_is_refused_without_a_name_and_kept_across_a_restart(s):
    """Run > Profiles...: a profile without a name is refused with its inputs kept; named, it is listed,
    the project file holds it when the list closes, and after a restart its editor shows what was typed."""
    app = s.start()
    app.main_window()
    hello = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello")
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    before = journey.wait_for(lambda: run_profile_rows(profiles), "the project's profiles", describe=profiles.dump)
    profiles.wait("push button", "Add").click()
    editor = app.dialog("Run Profile")
    journey.replace_text(s, editor.edit_by_label("Class Parameter:"), "one two")
    journey.replace_text(s, editor.edit_by_label("Name:"), "  ")
    editor.wait("push button", "OK").click()
    told_once(app, "Please enter run profile name")
    expect(any(w.name == "Run Profile" for w in app.windows()), "the editor stays open")
    expect_equal(editor.edit_by_label("Class Parameter:").text(), "one two", "the arguments kept after the refusal")
    journey.replace_text(s, editor.edit_by_label("Name:"), "Args")
    editor.wait("push button", "OK").click()
    journey.window_closed(app, "Run Profile")
    journey.wait_for(lambda: run_profile_rows(profiles) == before | {"Args"}, "the new profile listed",
                     describe=lambda: repr(run_profile_rows(profiles)))
    profiles.wait("push button", "Close").click()
    journey.window_closed(app, "Run Profiles")
    project = journey.read(os.path.join(hello, "Hello.cpj"))
    expect('name="Args"' in project and 'mainclassparameter="one two"' in project,
           f"the project file holds the new profile once the list closes:\n{project}")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)

    app = s.start(os.path.join(hello, "Hello.cws"))
    app.main_window()
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    journey.wait_for(lambda: run_profile_rows(profiles) == before | {"Args"}, "the profiles after a restart",
                     describe=lambda: repr(run_profile_rows(profiles)))
    profiles.wait(("table cell", "list item"), "Args").click()
    profiles.wait("push button", "Edit").click()
    editor = app.dialog("Run Profile")
    expect_equal((editor.edit_by_label("Name:").text(), editor.edit_by_label("Class Parameter:").text()),
                 ("Args", "one two"), "the profile's name and arguments after a restart")
    s.screenshot("run-profile-after-restart", editor.extents())
    editor.wait("push button", "Cancel").click()
    journey.window_closed(app, "Run Profile")
    profiles.wait("push button", "Close").click()
    journey.window_closed(app, "Run Profiles")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


@case
def a_web_projects_server_is_asked_for_and_an_external_one_kept_across_a_restart(s):
    """The Web Server page of a web project: with no server profile to choose OK says so and the dialog
    stays; an external server's address is taken, written and shown again after a restart."""
    root = s.path("work", "Shop")
    path = journey.write_workspace(root, "Shop", {"shop/Cart.java": "package shop;\n\npublic class Cart {\n}\n"},
                                   ["src/shop/Cart.java"], web_pages={"index.jsp": "<html></html>\n"})
    app = s.start(path)
    frame = app.main_window()

    def web_server_page(properties):
        journey.wait_for(lambda: properties.find(("tree item", "list item", "page tab"), "Web Server"),
                         "the Web Server page's entry", describe=properties.dump).click()
        return properties.wait("radio button", "Server Profile in TALVOR")

    properties = open_properties(app, frame, "Project Shop")
    web_server_page(properties).click()
    combo = properties.wait("combo box")
    expect_equal(combo.chosen, "", "no server profile to choose")
    properties.wait("push button", "OK").click()
    told_once(app, "Please set server profiles")
    expect(any(w.name == "Project Properties" for w in app.windows()), "the dialog stays open")
    properties.wait("radio button", "External Server ").click()
    address = properties.edit_by_label("Domain Address:")
    journey.replace_text(s, address, "http://localhost:8181")
    s.screenshot("web-server-external", properties.extents())
    properties.wait("push button", "OK").click()
    journey.window_closed(app, "Project Properties")
    project = journey.read(os.path.join(root, "Shop.cpj"))
    expect("http://localhost:8181" in project, f"the project file keeps the address:\n{project}")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)

    app = s.start(path)
    frame = app.main_window()
    properties = open_properties(app, frame, "Project Shop")
    web_server_page(properties)
    expect(properties.wait("radio button", "External Server ").checked, "the external server chosen after a restart")
    expect_equal(properties.edit_by_label("Domain Address:").text(), "http://localhost:8181",
                 "the address after a restart")
    properties.wait("push button", "Cancel").click()
    journey.window_closed(app, "Project Properties")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


@case
def the_active_run_profile_can_be_deleted_and_run_takes_its_place(s):
    """Only the built-in "Run" is kept: the profile set as the default goes like any other, a second
    one too, and the project file forgets them."""
    app = s.start()
    project_file = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "Hello.cpj")
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")

    def row(name):
        return journey.wait_for(
            lambda: next((n for n in profiles.find_all(("table cell", "list item")) if n.name == name), None),
            f"the row of {name!r}", describe=lambda: profiles.dump())

    for copy in ("Run - Copy(1)", "Run - Copy(2)"):
        row("Run").click(button=3)
        app.context_menu().wait("menu item", "Duplicate").click()
        row(copy)
    for doomed in ("Run - Copy(2)", "Run - Copy(1)"):
        row(doomed).click(button=3)
        app.context_menu().wait("menu item", "Set As Default").click()
        row(doomed).click()
        delete = profiles.wait("push button", "Delete")
        journey.wait_for(lambda: delete.enabled, f"Delete to be offered for the active profile {doomed!r}",
                         timeout=10, describe=profiles.dump)
        delete.click()
        question = app.question()
        expect(question.says("Are you sure"), f"the question: {question.text()!r}")
        question.press("Yes")
        journey.wait_for(lambda: profiles.find(("table cell", "list item"), doomed) is None,
                         f"{doomed!r} to leave the list", describe=profiles.dump)
    # "Run" stays, and stays protected.
    row("Run").click()
    expect(not profiles.wait("push button", "Delete").enabled, "the Delete button is greyed for Run")
    profiles.wait("push button", "Close").click()
    journey.window_closed(app, "Run Profiles")
    journey.wait_for(lambda: "Copy(" not in journey.read(project_file), "the project file without the copies",
                     describe=lambda: journey.read(project_file))
    app.exit({"Save": "No"})
    s.check_stderr(app)


@case
def browse_on_a_relative_entry_opens_its_folder_in_the_project(s):
    root = s.path("work", "My Pr\u00f6ject")
    os.makedirs(os.path.join(root, "lib classes"), exist_ok=True)
    workspace = journey.write_workspace(root, "Demo", {"Main.java": "class Main {}\n"}, ["src/Main.java"],
                                        classpath=["./lib classes"])
    app = s.start(workspace)
    frame = app.main_window()
    tree_row(frame, "Project Demo").click(button=3)
    app.context_menu().wait("menu item", "Properties").click()
    properties = app.window(name=re.compile("Propert"), role=("dialog", "frame"))
    # Each page's relative entry opens its folder below the project, not below the program's folder.
    for page, entry, folder in (("Source", "src", "src"), ("Classpath", "lib classes", "lib classes")):
        journey.wait_for(lambda: properties.find(("tree item", "list item", "page tab"), page),
                         f"the {page} page's entry", describe=properties.dump).click()
        row = journey.wait_for(lambda: properties.find(("list item", "table cell"),
                                                       match=lambda n: n.name.endswith(entry)),
                               f"the row of {entry!r}", describe=properties.dump)
        expect(not row.name.startswith("/"), f"the entry is relative: {row.name!r}")
        before = len(s.opened())
        row.click(button=3)
        app.context_menu().wait("menu item", "Browse").click()
        wanted = os.path.join(root, folder)
        opened = journey.wait_for(lambda: s.opened()[before:] or None, f"Browse to open {wanted}", timeout=20,
                                  describe=lambda: repr(s.opened()))
        expect_equal([urllib.parse.unquote(line) for line in opened], ["file://" + wanted],
                     f"what Browse opened for {row.name!r}")
    title = properties.name
    properties.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == title for w in app.windows()), "the properties to close",
                     describe=app.describe)
    app.exit({"Save": "No"})
    s.check_stderr(app)


@case
def the_run_profiles_menu_opens_by_right_click_and_by_keys(s):
    """The Run Profiles list's menu, by a right click and by the keyboard (Menu, Shift+F10), used and
    dismissed in turn, the dialog closed by keyboard after each: Duplicate from the keyboard's menu
    adds the copy, and the error stream stays clean."""
    app = s.start()

    def rows(profiles):
        return [n.name for n in profiles.find_all(("table cell", "list item")) if n.name.startswith("Run")]

    for round, how in enumerate(("right click", "Menu", "shift+F10")):
        app.menu("Run", "Profiles...")
        profiles = app.dialog("Run Profiles")
        run_row = journey.wait_for(
            lambda: next((n for n in profiles.find_all(("table cell", "list item")) if n.name == "Run"), None),
            "the row of the built-in profile", describe=lambda: profiles.dump())
        before = rows(profiles)
        if how == "right click":
            run_row.click(button=3)
        else:
            run_row.click()
            journey.wait_for(lambda: run_row.selected, "the Run row chosen", describe=lambda: profiles.dump())
            s.key(how)
        menu = app.context_menu()
        entries = [c.name for c in menu.children() if c.role == "menu item"]
        expect_equal(entries, ["Duplicate", "Delete", "Set As Default"], "the list's menu")
        if how == "right click":
            s.key("Escape")
            journey.wait_for(lambda: not journey._safe(lambda: menu.showing, False), "the menu to close",
                             describe=app.describe)
        else:
            # Opened by keyboard, its first entry is taken by keyboard too.
            s.key("Down", "Return")
            journey.wait_for(lambda: len(rows(profiles)) == len(before) + 1, "the duplicated profile listed",
                             describe=lambda: profiles.dump())
        # The dialog ended by keyboard: Escape, as its Close.
        s.key("Escape")
        journey.window_closed(app, "Run Profiles")
        s.check_stderr(app)
    app.exit({"Save current workspace?": "No", "Save Project Hello?": "No", "Save": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
