#!/usr/bin/python3
"""F1 in each dialog, page and pane that has a help topic: the page the desktop is asked to open is
that topic's, and it tells something beyond its title (the stand-in for xdg-open records the address;
the page is read as the browser would show it)."""
import html.parser
import os
import re
import urllib.parse

import journey
from journey import case, expect, expect_equal

# Fewer words than this after the title is a page that says nothing.
LEAST_WORDS = 60


class _PageText(html.parser.HTMLParser):
    """The words a browser shows of a page, its title and heading apart, and the pages it links to."""

    def __init__(self):
        super().__init__()
        self.words = []
        self.heading = []
        self.links = []
        self._skip = 0
        self._in_heading = False

    def handle_starttag(self, tag, attrs):
        if tag in ("title", "head", "style", "script"):
            self._skip += 1
        elif tag == "h1":
            self._in_heading = True
        elif tag == "a":
            href = dict(attrs).get("href")
            if href:
                self.links.append(href)

    def handle_endtag(self, tag):
        if tag in ("title", "head", "style", "script"):
            self._skip -= 1
        elif tag == "h1":
            self._in_heading = False

    def handle_data(self, data):
        if self._skip:
            return
        (self.heading if self._in_heading else self.words).extend(data.split())


def read_page(address):
    """The page behind a file:// address, as the words shown and the links."""
    expect(address.startswith("file://"), f"help opens a local page: {address!r}")
    path = urllib.parse.unquote(urllib.parse.urlparse(address).path)
    expect(os.path.isfile(path), f"the help page {path} exists")
    with open(path, encoding="utf-8") as f:
        parser = _PageText()
        parser.feed(f.read())
    return path, parser


def expect_page_with_content(address, topic, where):
    path, page = read_page(address)
    expect_equal(os.path.basename(path), topic, f"the page F1 opens in {where}")
    text = " ".join(page.words)
    expect("will describe" not in text.lower(), f"{topic} is no placeholder: {text[:200]!r}")
    # The welcome link at the foot and a sentence or two are no help.
    expect(len(page.words) >= LEAST_WORDS,
           f"{topic} tells more than its title {' '.join(page.heading)!r}: {len(page.words)} words, {text[:300]!r}")
    folder = os.path.dirname(path)
    for link in page.links:
        target = urllib.parse.urlparse(link)
        if target.scheme or not target.path:
            continue
        expect(os.path.isfile(os.path.join(folder, target.path)), f"{topic} links to {link}, which is there")


def press_f1(s, app, topic, where):
    """F1 where the focus is now: one page opens, the topic's, and it has content."""
    before = len(s.opened())
    s.key("F1")
    journey.wait_for(lambda: len(s.opened()) > before, f"F1 in {where} to open a help page", timeout=60,
                     describe=lambda: f"opened: {s.opened()[before:]}\n" + app.describe())
    journey.journey_pause(0.5)
    opened = s.opened()[before:]
    expect_equal(len(opened), 1, f"pages opened by one F1 in {where} ({opened})")
    expect_page_with_content(opened[0], topic, where)


def focus_within(window, where):
    journey.wait_for(lambda: window.find_all(match=lambda n: n.has("focused")), f"the focus in {where}",
                     timeout=60, describe=window.dump)


def closed(app, name):
    journey.wait_for(lambda: not any(w.name == name for w in app.windows()), f"the {name} dialog to close",
                     describe=app.describe)


def row(container, name, roles=("list item", "table cell", "tree item", "icon")):
    return journey.wait_for(lambda: next((n for n in container.find_all(roles) if n.name == name), None),
                            f"the row {name!r}", timeout=60, describe=lambda: container.dump())


def show_pane(app, *path):
    """Brings a pane to the front through the View menu: an entry of a shown pane hides it first."""
    if app.menu_state(*path)[1]:
        app.menu(*path)
    app.menu(*path)


def choose_tab(dialog, name):
    tab = dialog.wait("page tab", name)
    tab.click()
    journey.wait_for(lambda: tab.selected, f"the {name} tab to be chosen", timeout=10,
                     describe=lambda: dialog.dump())


@case
def f1_in_the_editor_and_the_panes(s):
    app = s.start()
    frame = app.main_window()
    app.focus_editor()
    press_f1(s, app, "CodeEditing.html", "the editor")
    s.key("ctrl+g")
    goto = app.dialog("Goto")
    press_f1(s, app, "CodeEditing.html", "Go To Line")
    goto.wait("push button", "Cancel").click()
    closed(app, "Goto")

    project = row(frame, "Project Hello", ("tree item",))
    project.click()
    journey.wait_for(lambda: project.selected, "the project row chosen", describe=app.describe)
    press_f1(s, app, "ProManView.html", "the Project Manager")

    show_pane(app, "View", "Other Windows", "Properties")
    name = journey.wait_for(
        lambda: frame.find("list item", match=lambda n: journey.caption_of(n) in ("Project Name", "File Name", "Workspace Name")),
        "the Properties pane's rows", describe=app.describe)
    x, y, w, h = name.extents()
    s.click_at(x + w // 4, y + h // 2)
    press_f1(s, app, "Properties.html", "the Properties pane")

    outline = app.page_tab("Outline")
    outline.click()
    journey.wait_for(lambda: outline.selected, "the Outline tab chosen", describe=app.describe)
    frame.wait("tree item", "Hello").click()
    press_f1(s, app, "ClassView.html", "the Outline pane")

    show_pane(app, "View", "Package View")
    frame.wait("tree item", "JRE Run Time Library").click()
    press_f1(s, app, "PackageView.html", "the Package View")

    show_pane(app, "View", "Ant View")
    frame.wait("tree item", "(No valid build.xml found.)").click()
    press_f1(s, app, "Ant.html", "the Ant View")

    bookmarks = app.page_tab("Bookmarks")
    bookmarks.click()
    journey.wait_for(lambda: bookmarks.selected, "the Bookmarks tab chosen", describe=app.describe)
    tx, ty, _, _ = bookmarks.extents()
    grid = journey.wait_for(
        lambda: min((n for n in frame.find_all("scroll pane")
                     if n.extents()[1] > ty and n.extents()[0] <= tx < n.extents()[0] + n.extents()[2]),
                    key=lambda n: n.extents()[1], default=None),
        "the bookmark grid", describe=app.describe)
    x, y, w, h = grid.extents()
    s.click_at(x + w // 2, y + h // 2)
    press_f1(s, app, "Bookmark.html", "the Bookmarks pane")

    app.menu("Search", "Find...")
    search = app.dialog("Search")
    # A person presses F1 once the caret blinks in "Find what:", not while the window is still coming.
    focus_within(search, "the Find Text tab")
    press_f1(s, app, "FindText.html", "the Find Text tab")
    choose_tab(search, "Find Symbol")
    focus_within(search, "the Find Symbol tab")
    press_f1(s, app, "FindSymbol.html", "the Find Symbol tab")
    s.key("Escape")
    closed(app, "Search")
    app.exit()
    s.check_stderr(app)


OPTION_PAGES = [
    ("General", "OptionGeneral.html"),
    ("File Association", "OptionDocType.html"),
    ("Editor", "OptionEditor.html"),
    ("Syntax", "OptionSyntax.html"),
    ("Keyword", "OptionKeyword.html"),
    ("Java", "OptionJava.html"),
    ("Workspace", "OptionWorkspace.html"),
    ("Ant", "AntConfigure.html"),
]


@case
def f1_on_each_page_of_the_options(s):
    app = s.start()
    app.menu("Tools", "Options...")
    dialog = app.dialog("Options")
    tree = dialog.wait(("tree", "tree table"))
    for label, topic in OPTION_PAGES:
        item = journey.wait_for(lambda: tree.find(("tree item", "table cell"), label), f"the page {label!r}",
                                describe=lambda: tree.dump())
        item.click()
        # The page's title above it names the page chosen.
        journey.wait_for(lambda: dialog.find("label", match=lambda n: n.name.split(" > ")[-1] == label),
                         f"the {label} page shown", timeout=10, describe=lambda: dialog.dump())
        press_f1(s, app, topic, f"the Options page {label}")
    dialog.wait("push button", "Cancel").click()
    closed(app, "Options")
    app.exit()
    s.check_stderr(app)


def f1_on_each_tab(s, app, editor, tabs):
    for tab, topic in tabs:
        choose_tab(editor, tab)
        press_f1(s, app, topic, f"the {tab} tab of {editor.name}")


@case
def f1_in_the_profile_lists_and_editors(s):
    app = s.start()
    app.menu("Tools", "JDK Profiles...")
    jdks = app.dialog("JDK Profiles")
    press_f1(s, app, "JDKProfile.html", "JDK Profiles")
    jdks.wait("push button", "Add").click()
    editor = app.dialog("JDK Profile")
    f1_on_each_tab(s, app, editor, [("General", "JDKProGen.html"), ("Class Path", "JDKProClass.html"),
                                    ("Command", "JDKProCom.html")])
    editor.wait("push button", "Cancel").click()
    closed(app, "JDK Profile")
    jdks.wait("push button", "Close").click()
    closed(app, "JDK Profiles")

    app.menu("Tools", "Server Profiles...")
    servers = app.dialog("Server Profiles")
    press_f1(s, app, "ServerProfile.html", "Server Profiles")
    servers.wait("push button", "Add").click()
    app.context_menu().wait("menu item", "Tomcat").click()
    editor = app.dialog("Add Server Profile")
    f1_on_each_tab(s, app, editor, [("General", "JDKProGen.html"), ("Class Path", "JDKProClass.html")])
    editor.wait("push button", "Cancel").click()
    closed(app, "Add Server Profile")
    servers.wait("push button", "Close").click()
    closed(app, "Server Profiles")

    app.menu("Run", "Profiles...")
    runs = app.dialog("Run Profiles")
    press_f1(s, app, "RunProfile.html", "Run Profiles")
    runs.wait("push button", "Add").click()
    editor = app.dialog("Run Profile")
    f1_on_each_tab(s, app, editor, [("General", "RunProGen.html"), ("Advanced", "RunProAdv.html"),
                                    ("Command", "RunProCom.html")])
    editor.wait("push button", "Cancel").click()
    closed(app, "Run Profile")
    runs.wait("push button", "Close").click()
    closed(app, "Run Profiles")
    app.exit()
    s.check_stderr(app)


@case
def f1_in_the_wizards_and_the_project_properties(s):
    app = s.start()
    frame = app.main_window()
    s.key("ctrl+shift+n")
    wizard = app.dialog("New Project")
    row(wizard, "Java Application").click()
    press_f1(s, app, "CreateProjectTemp.html", "the New Project wizard's first page")
    for label, topic in (("Name", "CreateProjectGen.html"), (None, "CreateProjectSource.html"),
                         (None, "CreateProjectClass.html"), (None, "CreateProjectJDK.html")):
        before = [n.name for n in wizard.find_all("label") if n.name]
        wizard.wait("push button", "Next >").click()
        journey.wait_for(lambda: [n.name for n in wizard.find_all("label") if n.name] != before,
                         "the next page of the wizard", timeout=10, describe=lambda: wizard.dump())
        if label is not None:
            wizard.edit_by_label(label).click()
        press_f1(s, app, topic, "the New Project wizard")
    wizard.wait("push button", "Cancel").click()
    closed(app, "New Project")

    s.key("ctrl+n")
    new_file = app.dialog("New File")
    row(new_file, "Class").click()
    press_f1(s, app, "CreateFile.html", "New File")
    new_file.wait("push button", "Cancel").click()
    closed(app, "New File")

    project = row(frame, "Project Hello", ("tree item",))
    for entry, title, topics in (("Create New Class", "New Class", ["CreateClass.html", "CreateClassInt.html"]),
                                 ("Create New Interface", "New Interface", ["CreateInterface.html"]),
                                 ("Create New Package", "New Package", ["CreatePackage.html"])):
        project.click(button=3)
        app.context_menu().wait("menu item", entry).click()
        dialog = app.dialog(title)
        for index, topic in enumerate(topics):
            if index > 0:
                dialog.wait("push button", "Next >").click()
                journey.wait_for(lambda: dialog.find("check box", "Create inherited abstract methods"),
                                 "the wizard's Interface page", timeout=10, describe=lambda: dialog.dump())
            press_f1(s, app, topic, f"the {title} wizard")
        dialog.wait("push button", "Cancel").click()
        closed(app, title)

    project.click(button=3)
    app.context_menu().wait("menu item", "Properties").click()
    properties = app.dialog("Project Properties")
    press_f1(s, app, "ProjectProp.html", "Project Properties")
    for page, topic in (("Source", "ProPropSrc.html"), ("Classpath", "ProPropClass.html"),
                        ("JDK", "ProPropJDK.html"), ("General", "ProjectProp.html")):
        item = journey.wait_for(lambda: properties.find(("tree item", "table cell"), page), f"the page {page!r}",
                                describe=lambda: properties.dump())
        item.click()
        journey.wait_for(lambda: item.selected, f"the {page} page chosen", timeout=10,
                         describe=lambda: properties.dump())
        press_f1(s, app, topic, f"the {page} page of Project Properties")
    properties.wait("push button", "Cancel").click()
    closed(app, "Project Properties")
    app.exit()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
