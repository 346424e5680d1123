#!/usr/bin/python3
"""The project tree as a person meets it: a new project's first files, its context menus, and what it
shows after the project's file refused a save."""
import os
import re
import shutil
import time
import urllib.parse

import journey
from journey import case, expect, expect_equal


def tree_item(app, name, timeout=journey.DEFAULT_TIMEOUT):
    """A row of the project tree, found by its text (a string or a pattern)."""
    return app.main_window().wait("tree item", name, timeout=timeout)


def click_row(item, button=1, count=1):
    """Clicks a row on its text's start: a long text runs past the pane's edge."""
    _, _, _, h = item.extents()
    item.click(button=button, count=count, at=(24, h // 2))


def row_start(item):
    """The point near the start of a row's text, on screen."""
    x, y, _, h = item.extents()
    return x + 24, y + h // 2


def expand(s, app, item):
    """Selects the row and opens it with the Right key."""
    click_row(item)

    def selected():
        journey.journey_pause(0.6)  # longer than a double-click
        if item.selected:
            return True
        # The tree lays its rows out again while folders fill; a person clicks the row where it is now.
        click_row(item)
        return False

    journey.wait_for(selected, f"{item.name!r} to be selected", describe=app.describe)
    s.key("Right")
    journey.wait_for(lambda: item.has("expanded"), f"{item.name!r} to open", describe=app.describe)


def context_entries(app, item, expected):
    """Right-clicks the row and answers the entries of the menu that opens, one of which is
    `expected`, as {label: enabled}, with the menu."""
    click_row(item, button=3)

    def entries():
        # Among the popup menus the tree shows (a closed one may linger there), the one just opened.
        for window in app.accessible().children():
            for menu in [window] + window.children():
                if menu.role != "menu" or not journey._safe(lambda: menu.showing, False):
                    continue
                found = {c.name: c.enabled for c in menu.children() if c.role in ("menu item", "check menu item")}
                if expected in found and len(found) > 1:
                    return found, menu
        return None

    # A loaded machine may lose the click while a menu that closed still goes: a person clicks again.
    try:
        return journey.wait_for(entries, f"a context menu with {expected!r}", timeout=10)
    except journey.JourneyFailure:
        click_row(item, button=3)
    return journey.wait_for(entries, f"a context menu with {expected!r}", describe=app.describe)


def close_menu(s, app, menu):
    s.key("Escape")
    journey.wait_for(lambda: not journey._safe(lambda: menu.showing, False), "the context menu to close",
                     describe=app.describe)


def choose_folder(s, app, title, path):
    """Answers the folder chooser titled so with the folder at path, typed as its location."""
    chooser = app.dialog(title)
    chooser.wait("push button", "Cancel")
    s.key("ctrl+l")
    journey.journey_pause(0.5)
    s.type(path)
    journey.journey_pause(1.0)
    # The chooser completes a folder with a single subfolder in place: that completion goes.
    s.key("Delete")
    s.key("Return")
    journey.wait_for(lambda: not any(w.name == title for w in app.windows()), "the folder chooser to close",
                     describe=app.describe)


@case
def new_project_takes_imported_and_moved_files_into_view(s):
    # The fixture: a small tree of sources somewhere outside every project.
    fixture = s.path("fixture", "org")
    journey.write(os.path.join(fixture, "demo", "Alpha.java"), "package org.demo;\npublic class Alpha {}\n")
    journey.write(os.path.join(fixture, "demo", "Beta.java"), "package org.demo;\npublic class Beta {}\n")
    journey.write(os.path.join(fixture, "demo", "util", "Gamma.java"),
                  "package org.demo.util;\npublic class Gamma {}\n")
    app = s.start()
    app.menu("File", "New", "Project...")
    wizard = app.dialog("New Project")
    wizard.wait("list item", "Empty Project").click()
    wizard.wait("push button", "Next >").click()
    name = wizard.wait("text")
    name.click()
    s.key("ctrl+a")
    s.type("Demo")
    # A busy program shows the typed name a moment later; OK is offered once it does.
    journey.wait_for(lambda: name.text() == "Demo", "the name box to show Demo", describe=lambda: repr(name.text()))
    ok = wizard.wait("push button", "OK")
    journey.wait_for(lambda: ok.enabled, "OK to be offered once the project has a name", describe=wizard.dump)
    ok.click()
    # The sample's workspace goes only when the user agrees.
    app.question_saying("Close current workspace?").press("OK")
    journey.wait_for(lambda: not any(w.name == "New Project" for w in app.windows()),
                     "the wizard to close", describe=app.describe)
    source = tree_item(app, re.compile(r"^Source "), timeout=60)
    expect(not source.has("expandable"), "the new project's Source folder is empty: no expand button yet")

    entries, menu = context_entries(app, source, "Import Folder")
    expect(entries["Import Folder"], f"Import Folder is offered on the Source folder: {entries}")
    menu.wait("menu item", "Import Folder").click()
    choose_folder(s, app, "Select the folder", fixture)

    # The copy lands in the background; the Source folder gets its button with its first entry.
    journey.wait_for(lambda: source.has("expandable"), "the Source folder to get an expand button",
                     timeout=30, describe=app.describe)
    expand(s, app, source)
    org = tree_item(app, "org")
    expand(s, app, org)
    demo = tree_item(app, "demo")
    expand(s, app, demo)
    tree_item(app, "Alpha.java")
    tree_item(app, "Beta.java")
    tree_item(app, "util")

    # A new empty folder, and a file dragged onto it: the file stays in view under it.
    entries, menu = context_entries(app, demo, "Create New Folder")
    menu.wait("menu item", "Create New Folder").click()
    journey.journey_pause(1.0)
    s.key("ctrl+a")
    s.type("empty\n")
    empty = tree_item(app, "empty", timeout=30)
    expect(not empty.has("expandable"), "the new folder is empty: no expand button")
    alpha = tree_item(app, "Alpha.java")
    drag_onto(s, alpha.center(), empty.center(), alpha, empty, "empty")
    journey.wait_for(lambda: os.path.exists(os.path.join(s.home, "TALVOR Pro", "Demo", "src", "org", "demo",
                                                         "empty", "Alpha.java"))
                     or any(os.path.basename(r) == "empty" and os.path.exists(os.path.join(r, "Alpha.java"))
                            for r, _, _ in os.walk(s.home)),
                     "Alpha.java to move into the new folder on disk", timeout=30, describe=app.describe)
    journey.wait_for(lambda: empty.has("expandable"), "the new folder to get an expand button",
                     timeout=30, describe=app.describe)
    expand(s, app, empty)
    moved = tree_item(app, "Alpha.java")
    expect_equal(moved.parent().name if moved.parent() is not None else None, "empty",
                 "the folder that shows the moved file")

    # An untitled workspace has no file to read again.
    workspace = tree_item(app, re.compile(r"^Workspace "))
    entries, menu = context_entries(app, workspace, "Refresh")
    expect(not entries["Refresh"], f"Refresh is greyed on an untitled workspace: {entries}")
    # Without a file name the entries name the workspace.
    for entry in ("Save Workspace", "Save Workspace as"):
        expect(entry in entries, f"{entry!r} on an untitled workspace: {list(entries)}")
    close_menu(s, app, menu)
    app.exit({"Save": "No"})
    s.check_stderr(app)


def new_item(s, app, folder_row, entry, name, path):
    """Creates a new folder or file on the row's folder by the menu entry, accepting the proposed name
    with Enter; the proposed row is the folder's first row while it is edited."""
    entries, menu = context_entries(app, folder_row, entry)
    menu.wait("menu item", entry).click()
    proposed = tree_item(app, name, timeout=30)
    # The accessibility tree may list the row before it lists it among the folder's children.
    journey.wait_for(lambda: [c.name for c in folder_row.children()][:1] == [name],
                     f"the proposed {name!r} as the folder's first row", timeout=10,
                     describe=lambda: str([c.name for c in folder_row.children()]))
    journey.journey_pause(1.0)  # the label's edit is open
    s.key("Return")
    journey.wait_for(lambda: os.path.exists(path), f"{name} to be made on disk by Enter", timeout=30,
                     describe=app.describe)
    return proposed


@case
def new_items_the_ant_script_and_refresh_show_in_the_tree(s):
    app = s.start()
    hello = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello")
    # The root rows name their kind and their path.
    source = tree_item(app, f"Source {hello}/src", timeout=60)
    output = tree_item(app, f"Output {hello}/output")
    expand(s, app, source)
    tree_item(app, "Hello.java")

    new_item(s, app, source, "Create New Folder", "NewFolder", os.path.join(hello, "src", "NewFolder"))
    expect(os.path.isdir(os.path.join(hello, "src", "NewFolder")), "NewFolder is a folder")
    new_item(s, app, source, "Create New File", "NewFile.txt", os.path.join(hello, "src", "NewFile.txt"))
    expect(os.path.isfile(os.path.join(hello, "src", "NewFile.txt")), "NewFile.txt is a file")
    journey.wait_for(lambda: {"NewFolder", "NewFile.txt", "Hello.java"} <= {c.name for c in source.children()},
                     "the new rows under Source", timeout=30, describe=app.describe)

    # The Ant script: the output folder opens on what was written into it.
    project = tree_item(app, "Project Hello")
    entries, menu = context_entries(app, project, "Generate Ant Script")
    menu.wait("menu item", "Generate Ant Script").click()
    journey.wait_for(lambda: os.path.isfile(os.path.join(hello, "output", "build.xml")), "build.xml on disk",
                     timeout=30, describe=app.describe)
    journey.wait_for(lambda: {"build.xml", "classes", "lib"} <= {c.name for c in output.children()},
                     "build.xml, classes and lib under Output", timeout=30,
                     describe=lambda: repr([c.name for c in output.children()]))
    expect(output.has("expanded"), "the Output row is open")
    expect(output.has("expandable"), "the Output row keeps its expand button")

    # Refresh reads the workspace again and selects its row.
    workspace = tree_item(app, "Workspace Hello")
    entries, menu = context_entries(app, workspace, "Refresh")
    menu.wait("menu item", "Refresh").click()
    root = tree_item(app, "Workspace Hello", timeout=30)
    journey.wait_for(lambda: root.selected, "the workspace's row selected after Refresh", timeout=30,
                     describe=app.describe)
    app.exit({"Save": "No"})
    s.check_stderr(app)


@case
def select_all_in_a_new_folders_label_selects_the_label(s):
    """With a Java file open in front, Ctrl+A in the label of a new folder selects the label's text: the
    typed name replaces it, and the document behind keeps its text."""
    java = "package demo;\n\npublic class Shown {\n}\n"
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"demo/Shown.java": java}, ["src/demo/Shown.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Shown.java", "Shown.java in front", describe=app.describe)
    source = tree_item(app, re.compile(r"^Source "), timeout=60)
    entries, menu = context_entries(app, source, "Create New Folder")
    menu.wait("menu item", "Create New Folder").click()
    journey.journey_pause(1.0)
    s.key("ctrl+a")
    s.type("pkgx\n")
    tree_item(app, "pkgx", timeout=30)
    journey.wait_for(lambda: os.path.isdir(s.path("work", "Demo", "src", "pkgx")), "the folder pkgx on disk",
                     timeout=30, describe=lambda: repr(os.listdir(s.path("work", "Demo", "src"))))
    expect_equal(sorted(os.listdir(s.path("work", "Demo", "src"))), ["demo", "pkgx"], "the folders of src")
    expect_equal(app.active_document_tab(), "Shown.java", "the document's tab (unchanged)")
    expect_equal(app.document_text().text(), java, "the document's text")
    app.exit({"Save current workspace?": "No"})
    expect_equal(journey.read(s.path("work", "Demo", "src", "demo", "Shown.java")), java, "the file on disk")
    s.check_stderr(app)


@case
def a_name_in_any_script_is_typed_into_the_rename_box_and_the_text_behind_keeps_its_case(s):
    """The rename box takes a letter typed by its code (Ctrl+Shift+U, as the input method takes it);
    Ctrl+U and Ctrl+L there leave the document's chosen text as it was."""
    java = "package demo;\n\npublic class Shown {\n}\n"
    sources = {"demo/Shown.java": java, "demo/Other.java": "package demo;\nclass Other {}\n"}
    app = s.start(journey.write_workspace(s.path("work", "Demo"), "Demo", sources, ["src/demo/Shown.java"]))
    app.focus_editor()
    s.key("ctrl+a")
    for name in (re.compile(r"^Source "), re.compile(r"^demo")):
        expand(s, app, tree_item(app, name, timeout=60))
    entries, menu = context_entries(app, tree_item(app, "Other.java"), "Rename")
    menu.wait(None, "Rename").click()
    journey.journey_pause(1.0)  # the label's edit is open
    s.key("ctrl+a")
    journey.type_text(s, "\u00dcbung")
    s.key("ctrl+u", "ctrl+l")
    s.type(".java\n")
    folder = s.path("work", "Demo", "src", "demo")
    journey.wait_for(lambda: sorted(os.listdir(folder)) == ["Shown.java", "\u00dcbung.java"], "Other.java renamed",
                     timeout=30, describe=lambda: repr(os.listdir(folder)))
    expect_equal((app.active_document_tab(), app.document_text().text()), ("Shown.java", java), "the document")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def context_menus_follow_their_rules(s):
    app = s.start()
    workspace = tree_item(app, "Workspace Hello")
    entries, menu = context_entries(app, workspace, "Refresh")
    expect("Save Hello.cws" in entries, f"the workspace's Save names its file: {list(entries)}")
    expect(any(e.startswith("Save Hello.cws") and e != "Save Hello.cws" for e in entries),
           f"the workspace's Save As names its file: {list(entries)}")
    expect(entries["Refresh"], f"Refresh is offered on a saved workspace: {entries}")
    close_menu(s, app, menu)

    project = tree_item(app, "Project Hello")
    entries, menu = context_entries(app, project, "Set as Active")
    for greyed in ("Set as Active", "Remove from Workspace"):
        expect(greyed in entries and not entries[greyed], f"{greyed} is greyed on the active project: {entries}")
    close_menu(s, app, menu)

    # Nothing on the clipboard: Paste is greyed on a folder.
    source = tree_item(app, re.compile(r"^Source "))
    entries, menu = context_entries(app, source, "Paste")
    expect(not entries["Paste"], f"Paste is greyed with an empty clipboard: {entries}")
    close_menu(s, app, menu)

    # Hello.java dragged onto the output folder, which no build has made yet: the move fails, and its
    # message names the folder that is missing, not the file that is there.
    expand(s, app, source)
    app.page_tab("Hello.java").click()
    app.menu("File", "Close Hello.java")
    journey.wait_for(lambda: "Hello.java" not in app.document_tabs(), "Hello.java to close", describe=app.describe)
    sample = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello")
    output = tree_item(app, re.compile(r"^Output "))
    hello = tree_item(app, "Hello.java")
    drag_onto(s, row_start(hello), row_start(output), hello, output, "output")
    message = app.question()
    folder = os.path.join(sample, "output")
    expect(message.says(f"{folder}: No such file or directory"),
           f"the message names the missing folder: {message.text()!r}")
    expect(os.path.isfile(os.path.join(sample, "src", "Hello.java")), "Hello.java stays where it was")
    app.question().press("OK")
    app.exit()
    s.check_stderr(app)


@case
def a_page_opens_in_a_window_of_its_own(s):
    # The web engine is a module the program loads when the first page opens: the page shows.
    app = s.start()
    source = tree_item(app, re.compile(r"^Source "))
    page = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "src", "page.html")
    journey.write(page, "<html><head><title>Blue Page</title></head>"
                        "<body style=\"background:#3456CD; margin:0\"></body></html>")
    expand(s, app, source)
    row = tree_item(app, "page.html", timeout=30)
    entries, menu = context_entries(app, row, "View as static page")
    expect(entries["View as static page"], f"View as static page is offered on a page: {entries}")
    menu.wait("menu item", "View as static page").click()
    journey.wait_for(lambda: "page.html" in app.document_tabs(), "the page's tab", describe=app.describe)

    window = app.main_window()
    x, y, w, h = window.extents()
    blue = (0x34, 0x56, 0xCD)

    def shown():
        picture = s.screenshot("static-page", (x, y, w, h))
        grid = [(px, py) for py in range(0, h, 8) for px in range(0, w, 8)]
        return sum(picture.pixel(px, py) == blue for px, py in grid) > len(grid) // 8

    journey.wait_for(shown, "the page's own colour to fill its window", timeout=30, describe=app.describe)
    address = window.wait("text", match=lambda t: t.text().startswith("file://"))
    expect_equal(address.text(), "file://" + urllib.parse.quote(page), "the address box names the page")
    app.exit()
    s.check_stderr(app)


@case
def a_refused_project_file_is_told_once(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    root = s.path("work", "newer")
    cws = journey.write_workspace(root, "Newer", {"A.java": "class A {}\n"}, ["src/A.java"])
    newer = journey.write(cws.replace(".cws", ".cpj"),
                          journey.read(cws.replace(".cws", ".cpj")).replace('"010100"', '"020000"'))

    def told_once(how):
        question = app.question(timeout=60)
        expect(question.says("newer version"), f"{how}: the message says why: {question.text()!r}")
        question.press("OK")
        second = None
        deadline = time.monotonic() + 3
        while second is None and time.monotonic() < deadline:
            second = journey._safe(app._open_question, None)
            journey.journey_pause(0.2)
        expect(second is None, f"{how}: no second message ({second and second.text()!r})")

    # Through the workspace's Add Existing Project.
    entries, menu = context_entries(app, tree_item(app, "Workspace Hello"), "Refresh")
    label = next(e for e in entries if e.startswith("Add Existing Project"))
    next(c for c in menu.children() if c.name == label).click()
    chooser = app.window(role="file chooser", timeout=60)
    journey.type_into_chooser(s, chooser, newer, location=True)
    s.key("Return")
    told_once("Add Existing Project")

    # Handed over, as a file manager opens it.
    status, _, err = s.run_program(newer, without_display=True)
    expect_equal(status, 0, f"the hand-over's exit status ({err!r})")
    told_once("a hand-over")
    expect(app.running(), "the program runs on")
    app.process.terminate()
    app.wait_exit(timeout=30)
    s.check_stderr(app)


@case
def a_refused_project_save_keeps_the_output_folder_in_view(s):
    """Properties applied while the project file no longer reads as XML: the file stays as it is, and
    the tree shows what the project now holds, its Output folder too."""
    app = s.start()
    tree_item(app, re.compile(r"^Output "))
    # Meanwhile the project file was spoiled outside the program: a save must not overwrite it.
    spoiled = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "Hello.cpj")
    journey.write(spoiled, "no project file <")
    entries, menu = context_entries(app, tree_item(app, "Project Hello"), "Properties")
    menu.wait("menu item", "Properties").click()
    dialog = app.dialog("Project Properties")
    # Another output folder: the old one's row leaves the tree, the new one's must come.
    output = dialog.edit_by_label("Output Path")
    output.click()
    s.key("ctrl+a")
    s.type("./classes-out")
    journey.wait_for(lambda: output.text() == "./classes-out", "the new output path typed", describe=dialog.dump)
    dialog.wait("push button", "OK").click()

    def message():
        for window in app.windows():
            if window.name != "Project Properties" and window.role in ("alert", "dialog", "frame") and \
                    window.find("menu bar") is None and window.find("push button") is not None:
                return journey.Question(window)
        return None

    refusal = journey.wait_for(message, "the save's refusal", describe=app.describe)
    expect("Hello.cpj" in refusal.text(), f"the refusal names the file: {refusal.text()!r}")
    refusal.press("OK")
    dialog.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == "Project Properties" for w in app.windows()),
                     "the properties to close", describe=app.describe)
    expect(app.main_window().find("tree item", re.compile(r"^Output /.*/classes-out$")) is not None,
           "the project's Output folder shows in the tree, the one the project now holds")
    expect_equal(journey.read(spoiled), "no project file <", "the spoiled file, kept")
    app.exit({"Save": "No"})
    s.check_stderr(app)


@case
def an_output_folder_made_again_outside_is_followed(s):
    """The output folder removed outside the program and made again: its old rows go, what the new
    one holds shows, and so does what a build writes into it later."""
    app = s.start()
    hello = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello")
    output_path = os.path.join(hello, "output")
    app.menu("Build", "Build Project")
    journey.wait_for(lambda: ">Build Process Completed" in app.output_pane("Build").text(),
                     "the build to complete", timeout=180, describe=app.describe)
    output = tree_item(app, f"Output {output_path}", timeout=60)
    journey.wait_for(lambda: output.has("expandable"), "the Output row to get its expand button", timeout=30,
                     describe=app.describe)
    expand(s, app, output)
    journey.wait_for(lambda: "classes" in {c.name for c in output.children()}, "classes under Output", timeout=30,
                     describe=lambda: repr([c.name for c in output.children()]))

    # As a shell or a file manager does it: the whole folder goes, a new one comes.
    shutil.rmtree(output_path)
    os.makedirs(output_path)
    journey.write(os.path.join(output_path, "fresh.txt"), "made outside\n")

    def shown_alone():
        # Emptied, the row closed; a person opens it again once its button shows.
        if not output.has("expanded") and output.has("expandable"):
            expand(s, app, output)
        return [c.name for c in output.children()] == ["fresh.txt"]

    journey.wait_for(shown_alone, "the Output row to show the new folder's file alone", timeout=30,
                     describe=lambda: repr([c.name for c in output.children()]))
    journey.write(os.path.join(output_path, "later.txt"), "written after\n")
    journey.wait_for(lambda: "later.txt" in {c.name for c in output.children()},
                     "a file written into the new folder to show", timeout=30,
                     describe=lambda: repr([c.name for c in output.children()]))
    app.menu("Build", "Build Project")
    journey.wait_for(lambda: app.output_pane("Build").text().count(">Build Process Completed") >= 1 and
                     "classes" in {c.name for c in output.children()},
                     "the next build's classes folder under Output", timeout=180,
                     describe=lambda: repr([c.name for c in output.children()]))
    app.exit({"Save": "No"})
    s.check_stderr(app)


def tree_of(item):
    """The tree that holds the row."""
    tree = item.parent()
    while tree is not None and tree.role != "tree":
        tree = tree.parent()
    expect(tree is not None, f"the project tree holds the row {item.name!r}")
    return tree


def lit(s, item, name, left_of=None):
    """A predicate: whether the row's text shows on a band now (selected, or a drop's target), told
    by more than half its pixels apart from the tree's background, the colour most of the tree shows.
    Judged from the screen as it is at each call, never from an earlier picture of the row, which may
    have been taken while the row still showed an earlier state. left_of: an x on screen; only the
    part of the row left of it counts (a drag's icon hangs right of the pointer)."""
    tx, ty, tw, th = tree_of(item).extents()
    tree = s.screenshot(f"{name}-tree", (tx, ty, tw, th))
    counts = {}
    for y in range(0, th, 3):
        for x in range(0, tw, 3):
            colour = tree.pixel(x, y)
            counts[colour] = counts.get(colour, 0) + 1
    background = max(counts, key=counts.get)
    # The row's box within the tree's: a long name runs past the pane's edge.
    x, y, w, h = item.extents()
    x0, y0, x1, y1 = max(x, tx), max(y, ty), min(x + w, tx + tw), min(y + h, ty + th)
    if left_of is not None:
        x1 = min(x1, left_of - 1)
    expect(x1 > x0 and y1 > y0, f"the row {item.name!r} shows within the tree")
    box = (x0, y0, x1 - x0, y1 - y0)

    def shown():
        now = s.screenshot(f"{name}-now", box)
        differ = sum(now.pixel(x, y) != background for y in range(box[3]) for x in range(box[2]))
        return differ * 2 > box[2] * box[3]
    return shown


def drag_onto(s, start, end, source, target, name, button=1):
    """Drags from the row source at start onto the row target at end as a person does: presses, sees
    the pressed row marked and the target not (the program saw the press, which also puts out an
    earlier drop's highlight), moves, and lets go once the target shows it takes the drop."""
    source_lit, target_lit = lit(s, source, f"{name}-source"), lit(s, target, name, left_of=end[0])
    s.drag(start, end, button=button,
           pressed=(f"{source.name!r} marked by the press and {target.name!r} not",
                    lambda: source_lit() and not target_lit()),
           shown=(f"{target.name!r} lit as the drop's target", target_lit))


def drop_menu(app):
    """The drop menu open now: the popup that offers "Move here", or None."""
    for window in app.accessible().children():
        for menu in [window] + window.children():
            if menu.role == "menu" and journey._safe(lambda: menu.showing, False):
                names = [c.name for c in menu.children() if c.role == "menu item"]
                if "Move here" in names:
                    return menu
    return None


@case
def a_right_drag_ends_in_the_drop_menu_and_a_right_click_opens_the_items_menu(s):
    root = s.path("work", "Drag")
    path = journey.write_workspace(root, "Drag", {"one/One.java": "class One {}\n", "two/Two.java": "class Two {}\n"},
                                   ["src/two/Two.java"])
    app = s.start(path)
    expand(s, app, tree_item(app, re.compile(r"^Source ")))
    expand(s, app, tree_item(app, "one"))
    one = tree_item(app, "One.java")
    two = tree_item(app, "two")
    # Each answer of the drop menu, in turn: what it leaves on disk.
    src = os.path.join(root, "src")
    for answer, there in (("Cancel", (True, False)), ("Copy here", (True, True))):
        drag_onto(s, row_start(one), row_start(two), one, two, "two", button=3)
        menu = journey.wait_for(lambda: drop_menu(app), "the drop menu", timeout=20, describe=app.describe)
        entries = [c.name for c in menu.children() if c.role == "menu item"]
        expect_equal(entries, ["Move here", "Copy here", "Cancel"], "the drop menu's entries")
        menu.wait("menu item", answer).click()
        journey.wait_for(lambda: (os.path.isfile(os.path.join(src, "one", "One.java")),
                                  os.path.isfile(os.path.join(src, "two", "One.java"))) == there,
                         f"One.java where {answer!r} leaves it: {there}", timeout=20)
        journey.wait_for(lambda: drop_menu(app) is None, "the drop menu to close", describe=app.describe)
    # A right click without a drag: the item's own menu.
    entries, menu = context_entries(app, tree_item(app, "One.java"), "Rename")
    expect("Move here" not in entries, f"a right click opens the item's menu, not the drop menu: {entries}")
    close_menu(s, app, menu)
    app.exit()
    s.check_stderr(app)


@case
def ctrl_c_in_the_tree_replaces_the_last_copy_whatever_the_name(s):
    """Ctrl+C on a row, then Ctrl+C on "Notiz \u00c4.txt": Ctrl+V on a folder brings the second file, and
    asks about nothing to overwrite."""
    root = s.path("work", "Clip")
    path = journey.write_workspace(root, "Clip", {"one/Ignore.java": "class Ignore {}\n", "two/Keep.java": "class Keep {}\n"},
                                   ["src/two/Keep.java"])
    journey.write(os.path.join(root, "src", "one", "Notiz \u00c4.txt"), "eine Notiz\n")
    app = s.start(path)
    expand(s, app, tree_item(app, re.compile(r"^Source ")))
    expand(s, app, tree_item(app, "one"))
    # Each row is clicked once and selected at once, whatever came before: a key (Ctrl+C), or
    # nothing, the pointer at rest a second and a half on a row above it.
    last_click = time.monotonic()

    def click_once(name):
        nonlocal last_click
        row = tree_item(app, name)
        time.sleep(max(0.0, last_click + 1.5 - time.monotonic()))
        click_row(row)
        last_click = time.monotonic()
        journey.wait_for(lambda: row.selected, f"{name!r} selected by one click", timeout=5, describe=app.describe)

    click_once("Ignore.java")
    s.key("ctrl+c")
    click_once("one")
    click_once("Notiz \u00c4.txt")
    s.key("ctrl+c")
    click_once("two")
    s.key("ctrl+v")
    src = os.path.join(root, "src")
    question = app.question_within(3)
    expect(question is None, f"no question at the paste: {question.text() if question else ''!r}")
    journey.wait_for(lambda: os.path.isfile(os.path.join(src, "two", "Notiz \u00c4.txt")),
                     "Notiz \u00c4.txt pasted into two", timeout=20, describe=app.describe)
    expect(not os.path.exists(os.path.join(src, "two", "Ignore.java")), "the earlier copy is not pasted")
    app.exit()
    s.check_stderr(app)


@case
def a_drag_held_at_the_trees_edge_scrolls_it(s):
    root = s.path("work", "Long")
    files = {f"many/F{i:02d}.java": f"class F{i:02d} {{}}\n" for i in range(80)}
    app = s.start(journey.write_workspace(root, "Long", files, ["src/many/F79.java"]))
    expand(s, app, tree_item(app, re.compile(r"^Source ")))
    expand(s, app, tree_item(app, "many"))
    first = tree_item(app, "F00.java")
    tx, ty, tw, th = tree_of(first).extents()
    _, top, _, row = first.extents()
    expect(top + 80 * row > ty + th, "the rows run past the tree's bottom")
    # F00 dragged down to the tree's bottom edge, resting a moment at each few pixels as a hand
    # feels for the edge (the tree's frame below its rows holds a scroll bar); where the rows begin
    # to move, the hand rests until they have moved on by several.
    x0, y0 = row_start(first)
    s._xdotool(*s._move(x0, y0), "mousedown", "1")
    try:
        journey.wait_for(lit(s, first, "pressed"), "F00.java marked by the press", describe=app.describe)
        for y in range(y0, ty + th - 40, 20):
            s.point_at(x0 + 2, y)
            time.sleep(0.05)

        def scrolled():
            return (top - first.extents()[1]) // row

        moved = 0
        for y in range(ty + th - 40, ty + th, 3):
            s.point_at(x0, y)
            try:
                journey.wait_for(lambda: scrolled() > 0, "the rows to move", timeout=2, interval=0.2)
            except journey.JourneyFailure:
                continue
            moved = journey.wait_for(lambda: scrolled() >= 8 and scrolled(), "the tree to scroll by 8 rows",
                                     interval=0.5, describe=lambda: f"it scrolled {scrolled()} rows")
            break
        print(f"the tree scrolled {moved} rows")
    finally:
        # The drag ends without a drop: Escape, then the button goes up.
        s.key("Escape")
        s._xdotool("mouseup", "1")
    expect(moved >= 8, f"the tree scrolled {moved} rows while the drag rested at its bottom edge")
    expect(all(os.path.isfile(os.path.join(root, "src", "many", f"F{i:02d}.java")) for i in range(80)),
           "every file stays where it was")
    app.exit()
    s.check_stderr(app)


def source_of(s, app, project="Project app"):
    """The Source row of a project: the first one below its row (the project opened when it is shut)."""
    row = tree_item(app, project)
    if not row.has("expanded"):
        expand(s, app, row)

    def find():
        below = [n for n in app.main_window().find_all("tree item")
                 if n.name.startswith("Source ") and n.extents()[1] > row.extents()[1]]
        return min(below, key=lambda n: n.extents()[1], default=None)

    return journey.wait_for(find, f"the Source row of {project}", describe=app.describe)


@case
def the_project_trees_commands_change_the_workspace_and_the_disk(s):
    folder = s.path("work", "two")
    for name in ("app", "lib"):
        journey.write(os.path.join(folder, name, f"{name}.cpj"), journey.project_xml())
        journey.write(os.path.join(folder, name, "src", f"{name.title()}.java"), f"public class {name.title()} {{\n}}\n")
    journey.write(os.path.join(folder, "app", "src", "notes.xml"), "<notes>\n    <note/>\n</notes>\n")
    workspace = journey.write_workspace_of(folder, "two", ["app/app.cpj", "lib/lib.cpj"])
    app = s.start(workspace)
    frame = app.main_window()
    app.show_pane("Project Manager")
    app_row = tree_item(app, "Project app", timeout=60)
    lib_row = tree_item(app, "Project lib", timeout=60)

    # Set as Active on the other project: the Package View shows it.
    entries, menu = context_entries(app, lib_row, "Set as Active")
    expect(entries["Set as Active"], f"Set as Active is offered on the project that is not active: {entries}")
    menu.wait(None, "Set as Active").click()
    app.show_pane("Package View")
    frame.wait("tree item", "lib", timeout=30)
    expect(frame.find("tree item", "app") is None, "the Package View left the project that is no longer active")
    app.show_pane("Project Manager")
    entries, menu = context_entries(app, tree_item(app, "Project lib"), "Set as Active")
    expect(not entries["Set as Active"] and not entries["Remove from Workspace"],
           f"Set as Active and Remove are greyed on the active project: {entries}")
    close_menu(s, app, menu)

    # Switch to Outline View on an XML file: the file opens and the outline shows its tags.
    app_source = source_of(s, app)
    expand(s, app, app_source)
    notes = tree_item(app, "notes.xml")
    entries, menu = context_entries(app, notes, "Switch to Outline View")
    menu.wait(None, "Switch to Outline View").click()
    journey.wait_for(lambda: "notes.xml" in app.document_tabs(), "notes.xml opened", describe=app.describe)
    outline = frame.wait("page tab", "Outline")
    journey.wait_for(lambda: outline.selected, "the Outline in front", describe=app.describe)
    frame.wait("tree item", "<note>", timeout=30)
    s.screenshot("switched-to-outline")
    app.show_pane("Project Manager")

    # The Delete key asks, then sends the file away: its row goes with it.
    doomed = os.path.join(folder, "app", "src", "App.java")
    row = tree_item(app, "App.java")
    click_row(row)
    journey.wait_for(lambda: row.selected, "App.java chosen", describe=app.describe)
    s.key("Delete")
    question = app.question()
    expect(question.says("Send the selected objects to recycle bin?"), f"the question: {question.text()!r}")
    question.press("Yes")
    journey.wait_for(lambda: not os.path.exists(doomed), "App.java gone from its folder", describe=app.describe)
    journey.wait_for(lambda: app.main_window().find("tree item", "App.java") is None, "the App.java row gone",
                     describe=app.describe)

    # Exclude a source folder: asked, its row goes, the folder stays on disk and the project file forgets it.
    app_source = source_of(s, app)
    entries, menu = context_entries(app, app_source, "Exclude")
    menu.wait(None, "Exclude").click()
    question = app.question()
    expect(question.says("Exclude"), f"the question: {question.text()!r}")
    question.press("Yes")
    journey.wait_for(lambda: len([n for n in app.main_window().find_all("tree item")
                                  if n.name.startswith("Source ")]) == 1, "one Source row left (lib's)",
                     describe=app.describe)
    expect(os.path.isdir(os.path.join(folder, "app", "src")), "the excluded folder stays on disk")
    journey.wait_for(lambda: "./src" not in journey.read(os.path.join(folder, "app", "app.cpj")),
                     "the project file saved without the folder", describe=app.describe)

    # Remove from Workspace on the project that is not active.
    entries, menu = context_entries(app, tree_item(app, "Project app"), "Remove from Workspace")
    expect(entries["Remove from Workspace"], f"Remove is offered on the project that is not active: {entries}")
    menu.wait(None, "Remove from Workspace").click()
    journey.wait_for(lambda: app.main_window().find("tree item", "Project app") is None, "the app project's row gone",
                     describe=app.describe)
    expect(os.path.isfile(os.path.join(folder, "app", "app.cpj")), "the project's file stays on disk")
    s.screenshot("project-removed")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def project_without_sources(folder, name):
    return journey.write(os.path.join(folder, name + ".cpj"),
                         '<?xml version="1.0" encoding="UTF-8" ?>\n<project version="010100" type="0">\n'
                         '    <target name="compile_project">\n        <javac outputpath="./output">\n'
                         '        </javac>\n    </target>\n    <target name="proj">\n    </target>\n</project>\n')


@case
def create_new_package_without_a_source_folder_says_why(s):
    project = project_without_sources(s.path("work", "Bare Pr\u00f6ject"), "Bare")
    app = s.start(project)
    # Asked twice: the second time says it again, and nothing is made meanwhile.
    for attempt in ("first", "second"):
        entries, menu = context_entries(app, tree_item(app, "Project Bare", timeout=60), "Create New Package")
        expect(entries["Create New Package"], f"Create New Package is offered on the project: {entries}")
        menu.wait(None, "Create New Package").click()
        box = app.question_saying("Cannot create package")
        expect(box.says("Error: Cannot create package without source path assigned to the project."),
               f"the {attempt} message: {box.text()!r}")
        box.press("OK")
        journey.wait_for(lambda: not any("Cannot create package" in journey.Question(w).text()
                                         for w in app.windows() if w.find("menu bar") is None),
                         "the message to close", describe=app.describe)
    expect(app.main_window().find("tree item", re.compile(r"^Source ")) is None, "no source folder was made")
    app.exit({"Save": "No"})
    s.check_stderr(app)


@case
def generate_html_file_selects_the_page_it_wrote(s):
    root = s.path("work", "Applet Pr\u00f6ject")
    workspace = journey.write_workspace(root, "Applet", {"Other.java": "class Other {}\n"}, ["src/Other.java"],
                                        applet=True)
    # The class as a build leaves it; the page names it by its path below the classes folder.
    journey.write(os.path.join(root, "output", "classes", "com", "acme", "Demo.class"), "\xca\xfe")
    app = s.start(workspace)
    output = tree_item(app, re.compile(r"^Output "), timeout=60)
    expand(s, app, output)
    for folder in ("classes", "com", "acme"):
        expand(s, app, tree_item(app, folder))
    page = os.path.join(root, "output", "Demo.html")
    for attempt in ("first", "second"):
        entries, menu = context_entries(app, tree_item(app, "Demo.class"), "Generate HTML file")
        menu.wait(None, "Generate HTML file").click()
        if attempt == "second":
            question = app.question()
            expect(question.says("Demo.html"), f"the question names the page: {question.text()!r}")
            question.press("Yes")
        journey.wait_for(lambda: (lambda r: r is not None and r.selected)(app.main_window().find("tree item",
                                                                                                 "Demo.html")),
                         f"the new page's row selected ({attempt} time)", describe=app.describe)
        expect(not tree_item(app, "Demo.class").selected, "the class's row is no longer the selection")
        text = journey.read(page)
        expect('code\t= "com.acme.Demo"' in text, f"the page names the class without a blank:\n{text}")
        click_row(tree_item(app, "Demo.class"))
        journey.wait_for(lambda: tree_item(app, "Demo.class").selected, "the class chosen again",
                         describe=app.describe)
    app.exit({"Save": "No"})
    s.check_stderr(app)


@case
def save_project_as_takes_letters_beyond_ascii_and_comes_back_after_a_refusal(s):
    root = s.path("work", "Applet")
    workspace = journey.write_workspace(root, "Applet", {"Main.java": "public class Main {}\n"}, ["src/Main.java"])
    app = s.start(workspace)

    def save_as(name):
        entries, menu = context_entries(app, tree_item(app, "Project Applet", timeout=60), "Save Applet.cpj as")
        menu.wait(None, "Save Applet.cpj as").click()
        return app.dialog("Save Applet.cpj as")

    def type_name(chooser, name):
        journey.wait_for_listed_folder(chooser)
        box = journey.wait_for(lambda: chooser.find("text", match=lambda n: n.has("focused")),
                               "the chooser's name box", describe=chooser.dump)
        s.key("ctrl+a")
        journey.type_text(s, name)
        journey.wait_for(lambda: box.text() == name, f"the name {name!r} typed", describe=lambda: repr(box.text()))
        s.key("Return")

    # A name the rule refuses: told why, and the chooser comes back for another name.
    chooser = save_as("Applet")
    type_name(chooser, "Bad:Name.cpj")
    box = app.question_saying("project name")
    expect(box.says("':' is none of them"), f"the message names the character: {box.text()!r}")
    box.press("OK")
    chooser = app.dialog("Save Applet.cpj as")
    type_name(chooser, "Applet C\u00f6py.cpj")
    copy = os.path.join(root, "Applet C\u00f6py.cpj")
    journey.wait_for(lambda: os.path.isfile(copy), "the project saved under its new name", describe=app.describe)
    tree_item(app, "Project Applet C\u00f6py", timeout=30)
    expect(not os.path.exists(os.path.join(root, "Bad:Name.cpj")), "nothing was written under the refused name")
    app.exit({"Save": "No"})
    s.check_stderr(app)


def beside_text(item):
    """A point on the row, right of its text: near the tree's right edge, at the row's middle."""
    tx, _, tw, _ = tree_of(item).extents()
    x, y, w, h = item.extents()
    expect(tx + tw - 12 > x + w, f"room right of the text of {item.name!r}")
    return tx + tw - 12, y + h // 2


@case
def a_rows_double_click_beside_its_text_and_a_slow_second_click(s):
    """A double-click on a folder's row right of its text opens and closes it as one on the text does;
    a click on the row already selected starts no rename when it only brings the focus back or the
    keyboard chose the row (typing then goes nowhere near the name): only a slow second click, one a
    double-click's time after a click on the same row, does."""
    root = s.path("work", "Hits")
    app = s.start(journey.write_workspace(root, "Hits", {"demo/Shown.java": "package demo;\n\npublic class Shown {\n}\n",
                                                         "notes/a.txt": "a\n"}, ["src/demo/Shown.java"]))
    journey.wait_for(lambda: app.active_document_tab() == "Shown.java", "Shown.java in front", describe=app.describe)
    app.show_pane("Project Manager")
    source = tree_item(app, re.compile(r"^Source "), timeout=60)
    if not source.has("expanded"):
        expand(s, app, source)
    notes = tree_item(app, "notes")
    for row in (notes, tree_item(app, "Project Hits")):
        for opened in (not row.has("expanded"), row.has("expanded")):
            what = f"{row.name!r} {'opened' if opened else 'closed'} by a double-click beside its text"
            s.click_at(*beside_text(row), count=2)
            try:
                journey.wait_for(lambda: row.has("expanded") == opened, what, timeout=10)
            except journey.JourneyFailure:
                # A loaded machine can part a double-click's presses by more than its time: once more.
                journey.journey_pause(0.6)
                s.click_at(*beside_text(row), count=2)
                journey.wait_for(lambda: row.has("expanded") == opened, what, describe=app.describe)
            journey.journey_pause(0.6)  # longer than a double-click
    notes = tree_item(app, "notes")
    src = os.path.join(root, "src")

    # Chosen, then the editor clicked, then the row again to come back to the tree: no rename.
    click_row(notes)
    journey.wait_for(lambda: notes.selected, "notes selected", describe=app.describe)
    journey.journey_pause(0.6)
    app.focus_editor()
    journey.journey_pause(0.6)
    click_row(notes)
    journey.journey_pause(1.5)
    s.type("zz")
    s.key("Return")
    journey.journey_pause(1.0)
    expect_equal(sorted(os.listdir(src)), ["demo", "notes"], "the folders of src after a click on the selected row")

    # A row the keyboard chose, then clicked: the click is its first and starts no rename. (Rows are
    # found again: the tree lays them out anew as folders open.)
    click_row(tree_item(app, "demo"))
    journey.wait_for(lambda: tree_item(app, "demo").selected, "demo selected", describe=app.describe)
    journey.journey_pause(0.6)
    s.key("Down")
    journey.wait_for(lambda: tree_item(app, "notes").selected, "notes selected by the Down key", describe=app.describe)
    journey.journey_pause(0.6)
    click_row(tree_item(app, "notes"))
    journey.journey_pause(1.5)
    s.type("yy")
    s.key("Return")
    journey.journey_pause(0.6)
    expect_equal(sorted(os.listdir(src)), ["demo", "notes"], "the folders of src after a click on a row the keyboard chose")

    # A slow second click opens the name.
    click_row(tree_item(app, "notes"))
    journey.journey_pause(1.5)
    s.key("ctrl+a")
    s.type("renamed\n")
    journey.wait_for(lambda: sorted(os.listdir(src)) == ["demo", "renamed"], "notes renamed by a slow second click",
                     timeout=20, describe=lambda: repr(sorted(os.listdir(src))))
    tree_item(app, "renamed", timeout=20)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


# A class longer than the pane: the class view behind the project tree scrolls as it follows the caret.
NAMED = ("package demo;\n\npublic class Named {\n" +
         "".join(f"    int f{i};\n\n    void m{i}() {{\n        f{i} = {i};\n    }}\n\n" for i in range(60)) +
         """    int count;

    void run() {
        int total = count + 1;
    }

    int twice(int value) {
        return value * 2;
    }
}
""")


def rename_row(s, app, row, name):
    """Renames the row from its menu, typing the new name over the old one."""
    entries, menu = context_entries(app, row, "Rename")
    menu.wait(None, "Rename").click()
    journey.journey_pause(1.0)  # the label's edit is open
    s.key("ctrl+a")
    s.type(name)
    s.key("Return")


@case
def a_rename_that_reopens_a_long_file_with_a_tip_shown_before_leaves_the_error_stream_clean(s):
    """The open file, longer than the panes, renamed to another kind from the tree just after the
    caret went to its end and the editor showed its member list or a call tip: the file is re-opened
    under its new name, and nothing of the closed editor or of the panes behind the tree (the class
    view follows the caret there, scrolling while it is not on screen) makes the toolkit complain on
    the error stream."""
    root = s.path("work", "Ren")
    path = journey.write_workspace(root, "Ren", {"demo/Named.java": NAMED}, ["src/demo/Named.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Named.java", "Named.java in front", describe=app.describe)
    app.show_pane("Project Manager")
    expand(s, app, source_of(s, app, "Project Ren"))
    expand(s, app, tree_item(app, "demo"))
    folder = os.path.join(root, "src", "demo")
    # (what the editor shows just before, the new name); a plain text file shows neither.
    for shown, new in (("member list", "Named.txt"), (None, "Named.java"), ("call tip", "Named.jsp"),
                       (None, "Named.java"), ("call tip", "Named.txt")):
        editor = app.focus_editor()
        s.key("ctrl+End")
        journey.journey_pause(1.0)  # the class view behind follows the caret
        if shown is not None:
            editor.click_text("        int total", into=8)
            s.key("End", "Return")
            if shown == "member list":
                s.type("this.")
                app.member_list(timeout=90)
            else:
                s.type("twice(")
                journey.journey_pause(1.5)  # the tip shows
            s.screenshot(f"before-{new}-{shown.replace(' ', '-')}")
        rename_row(s, app, tree_item(app, re.compile(r"^Named\.")), new)
        asked = []
        while True:
            question = app.question_within(3)
            if question is None:
                break
            asked.append(question.text())
            # Re-opened under the new name; the typing is not kept.
            question.press("Yes" if "re-open" in question.text() else "No")
            journey.journey_pause(0.5)
        expect(any("re-open" in q for q in asked), f"the rename asks to re-open the file: {asked}")
        journey.wait_for(lambda: app.document_tabs() == [new], f"{new} open in place of the old name",
                         describe=app.describe)
        expect(os.listdir(folder) == [new], f"the file renamed on disk: {os.listdir(folder)}")
        journey.journey_pause(1.0)  # what the closed editor left behind has had its idle call
    s.check_stderr(app)
    app.exit({"Save current workspace?": "No", "Save": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
