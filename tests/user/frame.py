#!/usr/bin/python3
"""The main window around the documents: its title names the document in front, a compiled class
handed to it opens as read-only source, closed files come back from File > Recent Files, opening
a project asks before it replaces the open workspace, and each file chooser is titled for its command."""
import os
import re
import subprocess

import journey
from journey import case, expect, expect_equal


@case
def the_title_names_the_active_document_and_the_window_menu_reaches_every_window(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    # Window > Split is there for the editor in front from the start, and splits it, then joins it.
    for split in (True, False):
        app.menu("Window", "Split")
        journey.wait_for(lambda: app.menu_state("Window", "Split") == (True, split),
                         f"Split to be {'checked' if split else 'unchecked'}", describe=app.describe)
        if split:
            # Two editors of one text: what is typed in the lower one shows in both.
            def panes():
                found = [n for n in app.main_window().walk() if n.role == "text" and n.has("editable")
                         and "Hello" in journey._safe(n.text, "")]
                return found if len(found) == 2 else None

            upper, lower = sorted(journey.wait_for(panes, "two editors of Hello.java", describe=app.describe),
                                  key=lambda n: n.extents()[1])
            lower.click()
            s.key("ctrl+End")
            s.type("// in both panes")
            journey.wait_for(lambda: all("// in both panes" in n.text() for n in (upper, lower)),
                             "the typed line in both panes", describe=app.describe)
            s.screenshot("split")
            # The lower pane draws in the upper's font: each character of the line as wide in both.
            widths = [[n.character_extents(n.text().index("// in both panes") + i)[2] for i in range(16)]
                      for n in (upper, lower)]
            expect_equal(widths[1], widths[0], "the widths of the typed line's characters, lower and upper")
            s.key("ctrl+z")
            journey.wait_for(lambda: "// in both panes" not in upper.text(), "the undo", describe=app.describe)
    app.page_tab("Hello.java").click()
    journey.wait_for(lambda: app.title().startswith("Hello.java"), "the title to name Hello.java",
                     describe=lambda: f"the title is {app.title()!r}")
    app.page_tab("Start Page").click()
    journey.wait_for(lambda: app.title().startswith("Start Page"), "the title to name the start page",
                     describe=lambda: f"the title is {app.title()!r}")
    expect("TALVOR Vare" in app.title(), f"the title names the program too: {app.title()!r}")
    # The editor's fields of the status bar say nothing while no editor is in front.
    journey.wait_for(lambda: not any(t.startswith(("Line:", "Style:", "Folding level:")) for t in app.status_texts()),
                     "the editor's status fields to clear", describe=lambda: repr(app.status_texts()))

    # The Window menu lists every window, the start page too; each entry brings its window forward.
    tabs = app.document_tabs()
    for name in ("Hello.java", "Start Page"):
        app.menu("Window", f"{tabs.index(name) + 1} {name}")
        journey.wait_for(lambda: app.title().startswith(name), f"Window > {name} to bring it forward",
                         describe=lambda: f"the title is {app.title()!r}")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


def build_menu_entries(app):
    """The entries of the Build menu, opened and closed again."""
    entry = app.menu_entry("Build", "Build Project")
    names = [c.name for c in entry.parent().children()]
    app.session.key("Escape")
    return names


@case
def cancel_build_is_listed_only_while_a_build_runs(s):
    # A project large enough that javac works on it for a while.
    sources = {f"big/C{i}.java": f"package big;\n\npublic class C{i} {{\n"
               + "".join(f"    public int m{k}(int x) {{ return x * {k} + {i}; }}\n" for k in range(40))
               + "}\n" for i in range(3000)}
    sources["big/Main.java"] = "package big;\n\npublic class Main {\n    public static void main(String[] a) {}\n}\n"
    workspace = journey.write_workspace(s.path("Big"), "Big", sources, ["src/big/Main.java"])
    app = s.start(workspace)
    journey.wait_for(lambda: app.title().startswith("Main.java"), "Main.java in front", timeout=60,
                     describe=lambda: f"the title is {app.title()!r}")
    names = build_menu_entries(app)
    expect("Build Project" in names and "Cancel Build" not in names,
           f"nothing builds: the Build menu lists no Cancel Build: {names}")

    # The workspace's row in front: File > Close names it with one blank.
    workspace_row = app.main_window().wait("tree item", "Workspace Big", timeout=60)
    workspace_row.click()
    journey.wait_for(lambda: workspace_row.selected, "the workspace's row selected", describe=app.describe)
    app.menu_entry("File", "Close Workspace")
    s.key("Escape")
    s.key("Escape")

    app.menu("Build", "Build Project")
    def open_cancel():
        entry = app.menu_entry("Build", "Build Project")
        found = next((c for c in entry.parent().children() if c.name == "Cancel Build"), None)
        if found is None:
            s.key("Escape")
        return found

    cancel = journey.wait_for(open_cancel, "Cancel Build in the Build menu while the build runs", timeout=60,
                              describe=app.describe)
    expect(cancel.enabled, "Cancel Build is enabled while the build runs")
    s.screenshot("cancel-build-menu")
    cancel.click()
    journey.wait_for(lambda: ">Build cancelled." in app.output_pane("Build").text(), "the build to be cancelled",
                     timeout=60, describe=lambda: app.output_pane("Build").text()[-300:])
    # The stop asked for is no failure of the compiler: the pane says only that the build was cancelled.
    built = app.output_pane("Build").text()
    expect("Build Process Failed" not in built, f"no failure is reported for the cancelled build:\n{built[-400:]}")
    journey.wait_for(lambda: "Cancel Build" not in build_menu_entries(app),
                     "Cancel Build to leave the Build menu after the build", timeout=30, describe=app.describe)
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


@case
def a_class_file_handed_over_opens_as_read_only_source(s):
    work = s.path("work")
    source = journey.write(os.path.join(work, "greet", "Greeting.java"),
                           "package greet;\n\npublic class Greeting {\n"
                           "    public String text() { return \"hi\"; }\n}\n")
    subprocess.run(["javac", "-d", work, source], check=True, capture_output=True)
    compiled = os.path.join(work, "greet", "Greeting.class")
    expect(os.path.exists(compiled), "javac made the class")

    app = s.start()
    status, out, err = s.run_program(compiled, without_display=True)
    expect_equal(status, 0, f"the second start's exit status (stderr: {err!r})")
    journey.wait_for(lambda: any("Greeting" in t for t in app.document_tabs()), "a tab for Greeting",
                     timeout=60, describe=app.describe)
    stub = journey.wait_for(lambda: (lambda n: n if n is not None and "class Greeting" in n.text() else None)(
        app.focused_editor(editable=False)), "the source of Greeting in front", timeout=60, describe=app.describe)
    text = stub.text()
    expect("package greet;" in text and "String text()" in text, f"the source shows the class:\n{text}")
    expect(not stub.has("editable"), "the source of a class file is read-only")
    s.key("ctrl+End")
    s.type("x")
    journey.journey_pause(1)
    expect_equal(app.focused_editor(editable=False).text(), text, "the text after typing")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def open_through_the_file_dialog(s, app, path):
    """File > Open, the path typed as the location and Enter; answers the dialog."""
    app.menu("File", "Open...")
    chooser = app.window(role="file chooser", timeout=60)
    journey.type_into_chooser(s, chooser, path, location=True)
    s.screenshot("file-dialog")
    chooser.wait("push button", "Open").click()
    journey.wait_for(lambda: not journey._safe(lambda: chooser.showing, False), "the file dialog to close",
                     describe=app.describe)


@case
def recent_files_and_a_project_opened_over_a_workspace(s):
    work = s.path("work")
    workspace = journey.write_workspace(os.path.join(work, "a"), "Alpha",
                                        {"Main.java": "class Main {}\n", "Other.java": "class Other {}\n"},
                                        ["src/Main.java", "src/Other.java"])
    other_project = journey.write(os.path.join(work, "b", "Beta.cpj"), journey.project_xml())
    journey.write(os.path.join(work, "b", "src", "Bee.java"), "class Bee {}\n")
    # The settings' default folder, as the first start's sample made it.
    os.makedirs(os.path.join(s.home, "TALVOR Pro"))
    app = s.start(workspace)
    journey.wait_for(lambda: {"Main.java", "Other.java"} <= set(app.document_tabs()), "both files open",
                     describe=app.describe)

    # A closed file goes first in File > Recent Files, and its entry opens it again.
    app.page_tab("Other.java").click()
    journey.wait_for(lambda: app.title().startswith("Other.java"), "Other.java in front", describe=app.describe)
    app.menu("File", "Close Other.java")
    journey.wait_for(lambda: "Other.java" not in app.document_tabs(), "Other.java to close", describe=app.describe)
    app.menu("File", "Recent Files", "1 Other.java [Alpha]")
    journey.wait_for(lambda: "Other.java" in app.document_tabs(), "Other.java back from Recent Files",
                     describe=app.describe)

    # File > Open starts in the default folder, on the filter of every file the program opens.
    app.menu("File", "Open...")
    chooser = app.window(role="file chooser", timeout=60)
    journey.wait_for(lambda: chooser.find("toggle button", "TALVOR Pro", match=lambda n: n.checked),
                     "the dialog in the default folder", describe=chooser.dump)
    journey.wait_for(lambda: chooser.find("combo box", re.compile("^TALVOR Compatible Files")),
                     "the compatible files' filter chosen", describe=chooser.dump)
    s.key("Escape")
    journey.wait_for(lambda: not journey._safe(lambda: chooser.showing, False), "the file dialog to close",
                     describe=app.describe)

    # A project opened over a workspace with a file asks first; Cancel keeps the workspace.
    for answer in ("Cancel", "OK"):
        open_through_the_file_dialog(s, app, other_project)
        question = app.question()
        expect_equal(question.text().strip().splitlines()[-1], "Close current workspace?", "the question")
        question.press(answer)
        journey.journey_pause(1)
    frame = app.main_window()
    frame.wait("tree item", "Project Beta", timeout=60)
    expect(frame.find("tree item", "Workspace Alpha") is None, "the workspace Alpha is closed")

    # The project only opened: nothing of its workspace changed, so opening Alpha asks nothing of it but
    # whether to save the workspace that has no file yet.
    open_through_the_file_dialog(s, app, workspace)
    question = app.question()
    expect("Close current workspace?" not in question.text(), f"an unchanged workspace is closed without the "
                                                               f"question: {question.text()!r}")
    expect(question.says("Save current workspace?"), f"the untitled workspace's question: {question.text()!r}")
    question.press("No")
    journey.wait_for(lambda: "Main.java" in app.document_tabs(), "Alpha open again", timeout=60,
                     describe=app.describe)

    # The closed workspaces (Alpha, and the untitled one by its project Beta) are recent projects, not
    # recent files; the files closed meanwhile are recent files.
    def entries(*path):
        submenu = app.menu_entry(*path)
        names = journey.wait_for(lambda: [c.name for c in submenu.children() if c.name] or None,
                                 f"the entries of {' > '.join(path)}", describe=app.describe)
        s.key("Escape", "Escape")
        journey.journey_pause(0.5)
        return names
    files = entries("File", "Recent Files")
    expect(not any(".cws" in name or ".cpj" in name for name in files),
           f"no workspace or project among the recent files: {files}")
    projects = entries("File", "Recent Projects")
    for name in ("Alpha.cws", "Beta.cpj"):
        expect(any(name in entry for entry in projects), f"{name} among the recent projects: {projects}")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


def close_entry(app):
    """The File menu's Close entry (its text names what it closes), opened and closed again."""
    entry = app.menu_entry("File", "Open...")
    found = next((c for c in entry.parent().children() if c.name.startswith("Close ") and c.name != "Close All"),
                 None)
    state = (found.name, found.enabled) if found is not None else None
    app.session.key("Escape")
    return state


def show_as_web_page(s, app, name):
    """The project's page `name` (in its Source folder) shown as a static web page, in front; answers
    its tab's text."""
    frame = app.main_window()
    source = journey.wait_for(lambda: next((n for n in frame.find_all("tree item") if n.name.startswith("Source ")),
                                           None), "the Source row", timeout=60, describe=app.describe)
    _, _, _, h = source.extents()
    source.click(at=(24, h // 2))
    journey.wait_for(lambda: source.selected, "the Source row selected", describe=app.describe)
    s.key("Right")
    page_row = frame.wait("tree item", name, timeout=60)
    _, _, _, h = page_row.extents()
    page_row.click(button=3, at=(24, h // 2))
    app.context_menu().wait("menu item", "View as static page").click()
    journey.wait_for(lambda: len(app.document_tabs()) == 2, "the web page's tab", timeout=60, describe=app.describe)
    page_tab = next(t for t in app.document_tabs() if t != "Main.java")
    app.page_tab(page_tab).click()
    journey.wait_for(lambda: app.title().startswith(page_tab), "the web page in front",
                     describe=lambda: f"the title is {app.title()!r}")
    return page_tab


@case
def file_close_closes_the_start_page_and_a_web_page(s):
    root = s.path("work", "Pages")
    workspace = journey.write_workspace(root, "Pages", {"Main.java": "class Main {}\n",
                                                         "page.html": "<html><head><title>Greeting</title></head>"
                                                                      "<body><p>hello</p></body></html>\n"},
                                        ["src/Main.java"])
    app = s.start(workspace)
    journey.wait_for(lambda: "Main.java" in app.document_tabs(), "Main.java open", timeout=60, describe=app.describe)
    app.menu("View", "Start Page")
    journey.wait_for(lambda: app.title().startswith("Start Page"), "the start page in front",
                     describe=lambda: f"the title is {app.title()!r}")
    journey.wait_for(lambda: close_entry(app) == ("Close Start Page", True), "File > Close Start Page enabled",
                     describe=lambda: repr(close_entry(app)))
    app.menu("File", "Close Start Page")
    journey.wait_for(lambda: "Start Page" not in app.document_tabs(), "the start page to close",
                     describe=app.describe)
    expect("Main.java" in app.document_tabs(), "the editor stays open")

    # A page of the project shown as a web page closes the same way.
    page_tab = show_as_web_page(s, app, "page.html")
    journey.wait_for(lambda: close_entry(app) == (f"Close {page_tab}", True), f"File > Close {page_tab} enabled",
                     describe=lambda: repr(close_entry(app)))
    app.menu("File", f"Close {page_tab}")
    journey.wait_for(lambda: app.document_tabs() == ["Main.java"], "the web page to close", describe=app.describe)
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def saving_the_workspace_of_a_project_opened_alone_starts_beside_it(s):
    project = journey.write(s.path("work", "shop", "Shop.cpj"), journey.project_xml())
    journey.write(s.path("work", "shop", "src", "Till.java"), "class Till {}\n")
    app = s.start(project)
    row = app.main_window().wait("tree item", "Workspace Untitled", timeout=60)
    _, _, _, h = row.extents()
    row.click(button=3, at=(24, h // 2))
    menu = app.context_menu()
    journey.wait_for(lambda: menu.find("menu item", "Save Workspace"), "Save Workspace in the menu",
                     describe=menu.dump).click()
    chooser = app.window(role="file chooser", timeout=60)
    expect_equal(chooser.name, "Save workspace as", "the chooser's title")
    # The chooser offers the project's folder and its name: Save keeps them.
    journey.wait_for(lambda: chooser.find("toggle button", "shop", match=lambda n: n.checked),
                     "the chooser in the project's folder", describe=chooser.dump)
    name = journey.wait_for(lambda: chooser.find("text", match=lambda n: n.has("focused")), "the name box",
                            describe=chooser.dump)
    journey.wait_for(lambda: name.text() == "Shop.cws", "the project's name offered", timeout=10,
                     describe=lambda: repr(name.text()))
    journey.wait_for_listed_folder(chooser)
    chooser.wait("push button", "Save").click()
    saved = s.path("work", "shop", "Shop.cws")
    journey.wait_for(lambda: os.path.isfile(saved), "the workspace saved beside the project", timeout=30,
                     describe=app.describe)
    app.main_window().wait("tree item", "Workspace Shop", timeout=30)
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


def tree_menu_entry(app, row_name, entry):
    """Right-clicks the project tree's row and chooses the entry whose label starts as given."""
    row = app.main_window().wait("tree item", row_name, timeout=60)
    _, _, _, h = row.extents()
    row.click(button=3, at=(24, h // 2))
    menu = app.context_menu()
    journey.wait_for(lambda: menu.find("menu item", match=lambda n: n.name.startswith(entry)),
                     f"{entry!r} in the menu", describe=menu.dump).click()


@case
def every_file_chooser_is_titled_for_what_it_chooses(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    steps = [
        (lambda: app.menu("File", "Open..."), "Open"),
        (lambda: app.menu("File", "Open existing project / workspace"), "Open existing project / workspace"),
        (lambda: app.menu("File", "Save Hello.java as"), "Save Hello.java as"),
        (lambda: tree_menu_entry(app, "Workspace Hello", "Save Hello.cws as"), "Save Hello.cws as"),
        (lambda: tree_menu_entry(app, "Workspace Hello", "Add Existing Project"), "Add Existing Project"),
        (lambda: tree_menu_entry(app, "Project Hello", "Save Hello.cpj as"), "Save Hello.cpj as"),
        (lambda: tree_menu_entry(app, re.compile("^Source"), "Import Files"), "Import Files"),
    ]
    titles = {}
    for open_chooser, title in steps:
        open_chooser()
        chooser = app.window(role="file chooser", timeout=60)
        titles[title] = chooser.name
        s.key("Escape")
        journey.wait_for(lambda: not any(w.role == "file chooser" for w in app.windows()),
                         f"the chooser for {title!r} to close", describe=app.describe)
    expect_equal(titles, {title: title for _, title in steps}, "the choosers' titles")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_read_only_project_is_built_from_neither_the_build_menu_nor_its_tree_menu(s):
    root = s.path("work", "Old")
    workspace = journey.write_workspace(root, "Old", {"Main.java": "public class Main {}\n"}, ["src/Main.java"])
    project = os.path.join(root, "Old.cpj")
    journey.write(project, journey.read(project).replace('version="010100"', 'version="010000"'))
    # Asked before the main window shows: a project of an older version, opened read-only.
    app = s.start(workspace, wait_window=False)
    question = app.question(timeout=60)
    expect(question.says("is created by older version"), f"the question: {question.text()!r}")
    question.node.wait("check box", "Open in Read-Only mode.").click()
    question.press("Yes")
    frame = app.main_window()
    row = frame.wait("tree item", "Project Old", timeout=60)
    _, _, _, h = row.extents()
    row.click(button=3, at=(24, h // 2))
    entry = app.context_menu().wait("menu item", "Build Project")
    expect(not entry.enabled, "the tree's Build Project is greyed for the read-only project")
    s.key("Escape")
    # The Build menu and the Build toolbar say the same of the project.
    for name in ("Build Project", "Rebuild Project", "Clean Project"):
        expect(not app.menu_state("Build", name)[0], f"Build > {name} is greyed for the read-only project")
    journey.wait_for(lambda: not frame.wait("push button", "Build Project").enabled,
                     "the toolbar's Build Project greyed", describe=app.describe)
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)



def tab_menu(app, name, entry):
    """Right-clicks the document tab and chooses the entry of its menu."""
    app.page_tab(name).click(button=3)
    app.context_menu().wait("menu item", entry).click()


@case
def the_tab_menus_close_all_closes_the_start_page_and_web_pages_too(s):
    root = s.path("work", "Pages")
    workspace = journey.write_workspace(root, "Pages", {"Main.java": "class Main {}\n", "Other.java": "class Other {}\n"},
                                        ["src/Main.java", "src/Other.java"])
    app = s.start(workspace)
    journey.wait_for(lambda: {"Main.java", "Other.java"} <= set(app.document_tabs()), "both files open", timeout=60,
                     describe=app.describe)
    app.menu("View", "Start Page")
    journey.wait_for(lambda: "Start Page" in app.document_tabs(), "the start page", describe=app.describe)
    # Close All But This on a file: the start page goes with the other file.
    tab_menu(app, "Main.java", "Close All But This")
    journey.wait_for(lambda: app.document_tabs() == ["Main.java"], "only Main.java left", describe=app.describe)
    # Close All on the start page's own tab: every tab goes, the start page too; a second time as well.
    for attempt in ("first", "second"):
        app.menu("View", "Start Page")
        journey.wait_for(lambda: "Start Page" in app.document_tabs(), "the start page", describe=app.describe)
        tab_menu(app, "Start Page", "Close All")
        journey.wait_for(lambda: app.document_tabs() == [], f"no tab left ({attempt} time)", describe=app.describe)
        app.menu("File", "Open...")
        chooser = app.window(name="Open", role=("dialog", "file chooser", "frame"))
        journey.type_into_chooser(s, chooser, os.path.join(root, "src", "Other.java"), location=True)
        s.key("Return")
        journey.wait_for(lambda: "Other.java" in app.document_tabs(), "Other.java open again",
                         describe=app.describe)
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


def new_from_template(s, app, category=None, template=None):
    """File > New > File... with the template chosen (the first one offered when none), OK; answers
    the new tab's text."""
    before = set(app.document_tabs())
    s.key("ctrl+n")
    wizard = app.dialog("New File", timeout=60)
    if category is not None:
        wizard.wait(("list item", "table cell", "tree item"), category).click()
        journey.wait_for(lambda: wizard.find(("list item", "icon", "table cell"), template), f"the {template} row",
                         describe=wizard.dump).click()
    wizard.wait("push button", "OK").click()
    return journey.wait_for(lambda: next(iter(set(app.document_tabs()) - before), None), "the new document's tab",
                            timeout=60, describe=app.describe)


@case
def untitled_documents_are_numbered_per_kind_and_the_style_message_goes(s):
    app = s.start()
    journey.wait_for(lambda: app.title().startswith("Hello.java"), "the sample's file in front", timeout=60,
                     describe=lambda: f"the title is {app.title()!r}")
    # The colouring's "Completed" is said, and gives way to the idle text at the user's next key.
    for attempt in ("first", "second"):
        journey.wait_for(lambda: "Initializing style... Completed" in app.status_texts(),
                         f"the status bar to say the colouring completed ({attempt} time)",
                         describe=lambda: repr(app.status_texts()))
        app.focus_editor()
        s.key("Down")
        journey.wait_for(lambda: not any(t.startswith("Initializing style") for t in app.status_texts()),
                         f"the status bar to leave the colouring's message ({attempt} time)", timeout=30,
                         describe=lambda: repr(app.status_texts()))
        if attempt == "first":
            shown = [new_from_template(s, app), new_from_template(s, app, "Web", "HTML Page"),
                     new_from_template(s, app)]
            expect_equal([name.rstrip("*") for name in shown], ["Untitled1.java", "Untitled1.html", "Untitled2.java"],
                         "each kind counts its own untitled documents")
    app.exit({"Save file: Untitled1.java?": "No to All", "Save": "No"})
    s.check_stderr(app)


@case
def a_right_click_on_a_web_page_offers_refresh_alone(s):
    root = s.path("work", "Pages")
    workspace = journey.write_workspace(root, "Pages", {"Main.java": "class Main {}\n",
                                                         "page one.html": "<html><head><title>Greeting</title></head>"
                                                                          "<body><p>hello</p></body></html>\n"},
                                        ["src/Main.java"])
    app = s.start(workspace)
    journey.wait_for(lambda: "Main.java" in app.document_tabs(), "Main.java open", timeout=60, describe=app.describe)
    page_tab = show_as_web_page(s, app, "page one.html")
    journey.journey_pause(2)  # the page drawn
    # The middle of the page's area, below the tab strip and the page's own bar.
    tab = app.page_tab(page_tab)
    tx, ty, tw, th = tab.extents()
    editor_x, editor_y = tx + 200, ty + th + 200
    for attempt in ("first", "second"):
        s.click_at(editor_x, editor_y, button=3)
        menu = app.context_menu()
        entries = [c.name for c in menu.children() if c.role in ("menu item", "check menu item")]
        expect_equal(entries, ["Refresh"], f"the page's menu ({attempt} time)")
        s.key("Escape")
        journey.wait_for(lambda: not journey._safe(lambda: menu.showing, False), "the menu to close",
                         describe=app.describe)
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def the_view_menus_entries_chosen_by_keyboard_leave_the_error_stream_clean(s):
    """Each entry of the View menu chosen with the keyboard alone (Alt+V, Down, Return), three times
    round, panes shown and hidden again: the keys after each never reach a pane the toolkit no longer
    shows (the toolkit then complains on the error stream)."""
    root = s.path("work", "Views")
    path = journey.write_workspace(root, "Views", {"demo/Shown.java": "package demo;\npublic class Shown {\n}\n"},
                                   ["src/demo/Shown.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Shown.java", "Shown.java in front", describe=app.describe)
    app.focus_editor()
    entries = len([c for c in app.main_window().wait("menu", "View").children() if c.role != "separator"])
    expect(entries > 5, f"the View menu's entries: {entries}")
    for _ in range(3):
        for down in range(1, entries + 1):
            s.key("alt+v")
            journey.journey_pause(0.4)
            for _ in range(down):
                s.key("Down")
            s.key("Return")
            journey.journey_pause(0.6)
            # An entry that opens a window or asks: closed again with Escape.
            if app.question_within(0.2) is not None:
                s.key("Escape")
            for window in app.windows():
                if window.role in ("dialog", "file chooser") and window.showing:
                    s.key("Escape")
                    journey.journey_pause(0.5)
    app.exit({"Save current workspace?": "No", "Save": "No"})
    s.check_stderr(app)


@case
def the_clean_project_question_answered_by_keys(s):
    """Build > Clean Project asks first; the question answered by keyboard alone, each way: Escape and
    Alt+N keep the compiled classes, Alt+Y and then Enter on the default button clean them; the
    window under the question goes on without complaints on the error stream."""
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    output = os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "output")

    def classes():
        return [os.path.join(d, f) for d, _, files in os.walk(output) for f in files if f.endswith(".class")]

    for keys, cleaned in (("Escape", False), ("alt+n", False), ("alt+y", True), ("Return", True)):
        if not classes():
            app.build_project()
            journey.wait_for(classes, "the compiled class", describe=app.describe)
        app.focus_editor()
        app.menu("Build", "Clean Project")
        question = app.question()
        expect(question.says("class files"), f"the question: {question.text()!r}")
        s.key(keys)
        journey.wait_for(lambda: app.question_within(0.2) is None, f"the question gone after {keys}",
                         describe=app.describe)
        if cleaned:
            journey.wait_for(lambda: not classes(), f"the classes cleaned after {keys}", describe=app.describe)
        else:
            journey.journey_pause(1.0)
            expect(classes(), f"the classes kept after {keys}")
        # The keys go on to the editor in front.
        app.focus_editor()
        s.check_stderr(app)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
