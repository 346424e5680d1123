#!/usr/bin/python3
"""Every context menu by keyboard, place by place: wherever a right click opens a menu, Shift+F10 and
the Menu key open the same one, with the same entries greyed, at the focused row, text or tab (not
at the pointer), and Escape gives the keys back where they were; one entry of each menu chosen by the
arrows and Enter does what it says. Where a right click opens none, the keys open none either."""
import re

import journey
from journey import case, expect
from journey.reading import focused, front_tab, identity, spoken_name

MAIN = """package demo;

public class Main {
    private int count;

    public static void main(String[] args) {
        System.out.println("hi");
    }
}
"""
OTHER = "package demo;\n\nclass Other {\n}\n"
PAGES = {
    "index.jsp": "<%@ page contentType=\"text/html\" %>\n<html>\n<body>\n<p>jsp words</p>\n</body>\n</html>\n",
    "page.html": "<html>\n<body>\n<p>html words</p>\n</body>\n</html>\n",
    "style.css": "body {\n    color: red;\n}\n",
    "script.js": "function hello() {\n    return 1;\n}\n",
    "data.xml": "<?xml version=\"1.0\"?>\n<root>\n<item>xml words</item>\n</root>\n",
}
ANT = """<?xml version="1.0" encoding="UTF-8"?>
<project name="Demo" default="hello">
    <target name="hello">
        <echo message="hello from ant"/>
    </target>
</project>
"""
ENTRY_ROLES = ("menu item", "check menu item", "radio menu item", "menu")
KEYS = ("shift+F10", "Menu")


def open_web_demo(s):
    """A web project's workspace, with an Ant script: Main.java and one page of each language open,
    Main.java in front."""
    opened = ["src/demo/Main.java"] + ["web/" + name for name in PAGES]
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"demo/Main.java": MAIN, "demo/Other.java": OTHER},
                                   opened, web_pages=PAGES)
    journey.write(s.path("work", "Demo", "output", "build.xml"), ANT)
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Main.java" and len(app.document_tabs()) >= 6,
                     "Main.java in front of the pages", describe=app.describe)
    return app


def menu_now(app):
    """The popup menu showing now, or None."""
    for window in app.windows():
        for menu in [window] + window.children():
            if menu.role == "menu" and journey._safe(lambda: menu.showing, False) and menu.children() \
                    and window.role in ("window", "menu"):
                return menu
    return None


def entries(menu):
    return [(c.name, c.enabled) for c in menu.children() if c.role in ENTRY_ROLES and c.name]


def close_menu(s, app):
    s.key("Escape")
    journey.wait_for(lambda: menu_now(app) is None, "the menu to close", timeout=10, describe=app.describe)


def anchor_box(node):
    """Where a menu opened by keys belongs: at a text's caret, on a list's chosen row, else on the
    focused row or tab."""
    if node.role in ("text", "editbar"):
        box = journey._safe(lambda: node.character_extents(node.caret()), (0, 0, 0, 0))
        if box[2] > 0 or box[3] > 0:
            return box
        return journey._safe(lambda: node.character_extents(max(node.caret() - 1, 0)), node.extents())
    if node.role in ("list", "table", "tree", "tree table"):
        chosen = [c for c in node.children() if journey._safe(lambda: c.selected and c.showing, False)]
        if chosen:
            return chosen[0].extents()
    return node.extents()


def near(menu, box, margin=48):
    mx, my, mw, mh = menu.extents()
    x, y, w, h = box
    corners = ((mx, my), (mx, my + mh), (mx + mw, my), (mx + mw, my + mh))
    return any(x - margin <= cx <= x + w + margin and y - margin <= cy <= y + h + margin for cx, cy in corners)


def park_pointer(s, app, box):
    """The pointer moved away from the focused object, onto the status bar's far end."""
    fx, fy, fw, fh = app.main_window().extents()
    bar = app.main_window().find("status bar")
    y = (bar.extents()[1] + 4) if bar is not None else fy + fh - 6
    x = fx + fw - 30 if box[0] < fx + fw // 2 else fx + 30
    s.point_at(x, y)
    return x, y


class Place:
    """A place with a context menu (or none). `choose` brings the keys to its object, in the main
    window or `window`, and answers the point a person right-clicks on it; `reach` brings the keys
    there when the click does not; `area` answers where the object lies when the tree shows nothing
    focused (a web page's objects are another process's). `entry` is run by the keys alone and
    `done` checks what a person sees it do."""

    def __init__(self, name, choose, entry=None, done=None, has_menu=True, reach=None, area=None, window=None):
        self.name, self.choose, self.entry, self.done, self.has_menu = name, choose, entry, done, has_menu
        self.reach, self.area, self.window = reach, area, window


def check_place(s, app, place, problems):
    point = place.choose()
    frame = place.window() if place.window is not None else app.main_window()
    menu = None
    # A menu's first showing in a window builds and registers it: seconds on a busy machine, where a
    # person who sees nothing right-clicks once more. No second click where no menu is the answer.
    wait = 20 if place.has_menu else 8
    for attempt in range(2 if place.has_menu else 1):
        s.click_at(*point, button=3)
        s.last_right_click = None
        try:
            menu = journey.wait_for(lambda: menu_now(app), "a menu by right click", timeout=wait)
            break
        except journey.JourneyFailure:
            print(f"{place.name}: no menu {wait} s after right click {attempt + 1}", flush=True)
    by_click = entries(menu) if menu is not None else None
    if menu is not None:
        close_menu(s, app)
    if (by_click is not None) != place.has_menu:
        problems.append(f"{place.name}: a right click shows {'a menu' if by_click else 'no menu'}: {by_click}")
    print(f"{place.name}: by right click {by_click}", flush=True)
    if place.reach is not None:
        place.reach()
    if place.area is not None:
        start, before = None, None
    else:
        start = journey.wait_for(lambda: focused(frame), f"the keys in {place.name}", timeout=10,
                                 describe=app.describe)
        before = identity(start)
    for keys in KEYS:
        box = anchor_box(start) if start is not None else place.area()
        parked = park_pointer(s, app, box)
        s.key(keys)
        try:
            menu = journey.wait_for(lambda: menu_now(app), f"a menu by {keys}", timeout=20 if place.has_menu else 3)
        except journey.JourneyFailure:
            menu = None
        by_keys = entries(menu) if menu is not None else None
        if by_keys != by_click:
            problems.append(f"{place.name}: {keys} shows {by_keys}, a right click {by_click}")
        if menu is not None:
            if not near(menu, box):
                problems.append(f"{place.name}: {keys} opens the menu at {menu.extents()}, not at the focused "
                                f"{start or 'page'} at {box} (the pointer at {parked})")
            close_menu(s, app)
        # The keys come back a moment after the menu goes.
        try:
            journey.wait_for(lambda: (lambda n: (n and identity(n)) == before)(focused(frame)), "the keys back",
                             timeout=10)
        except journey.JourneyFailure:
            pass
        after = journey._safe(lambda: focused(frame), None)
        if (after and identity(after)) != before:
            problems.append(f"{place.name}: after {keys} and Escape the keys are on {after}, not on "
                            f"{start or 'the page'}")
            return
    if place.entry is None or by_click is None:
        return
    # The entry chosen by the arrows and Enter alone.
    s.key("shift+F10")
    menu = journey.wait_for(lambda: menu_now(app), "the menu by Shift+F10", timeout=10, describe=app.describe)
    for _ in range(len(by_click) + 2):
        s.key("Down")
        journey.journey_pause(0.2)
        on = [c.name for c in menu.children() if c.role in ENTRY_ROLES and journey._safe(lambda: c.has("selected"),
                                                                                         False)]
        if on and on[0] == place.entry:
            break
    else:
        problems.append(f"{place.name}: the arrows do not reach {place.entry!r} in {by_click}")
        close_menu(s, app)
        return
    s.key("Return")
    try:
        place.done()
    except journey.JourneyFailure as failure:
        problems.append(f"{place.name}: {place.entry!r} by the keys: {failure}")


def check_places(s, app, places):
    problems = []
    for place in places:
        check_place(s, app, place, problems)
        s.check_stderr(app)
    expect(not problems, "context menus by keyboard:\n  " + "\n  ".join(problems))


# ---- choosing the object of each place ----

def row_point(row):
    x, y, w, h = row.extents()
    return x + min(w // 2, 40), y + h // 2


def choose_row(s, app, find, pane=None):
    def choose():
        if pane is not None and not app.main_window().wait("page tab", pane, only_showing=False).selected:
            # Its tab may lie past its strip's end: by the View menu.
            app.show_pane(pane)
        row = journey.wait_for(find, "the row", describe=app.describe)
        point = row_point(row)
        s.click_at(*point)
        journey.wait_for(lambda: row.selected, f"{row.name} chosen", describe=app.describe)
        return point
    return choose


def tree_row(app, name, pattern=False):
    def find():
        for row in app.main_window().find_all("tree item"):
            if (re.search(name, row.name) if pattern else row.name == name):
                return row
        return None
    return find


def wait_dialog_and_close(s, app, title):
    def done():
        name = app.dialog(title).name
        s.key("Escape")
        app.wait_closed(name)
    return done


@case
def project_tree_rows(s):
    """The Project Manager's rows of each kind (workspace, project, source, package, output and web
    folders, a class, a page), and the page shown as a web page from its row's menu."""
    app = open_web_demo(s)
    app.show_pane("Project Manager")
    frame = app.main_window()

    def outline_in_front():
        tab = frame.wait("page tab", "Outline", only_showing=False)
        journey.wait_for(lambda: tab.selected, "the Outline in front", describe=app.describe)

    tabs_before = []
    page_box = []

    def page_row():
        tabs_before[:] = app.document_tabs()
        return row("page.html")()

    def web_page_opened():
        journey.wait_for(lambda: len(app.document_tabs()) > len(tabs_before), "the web page's tab", timeout=60,
                         describe=app.describe)
        app.show_pane("Project Manager")

    def web_page():
        # The new tab: the first that differs from the tabs before, or the last.
        now = app.document_tabs()
        index = next((i for i, (a, b) in enumerate(zip(now, tabs_before)) if a != b), len(now) - 1)
        tabs = [t for t in frame.find_all("page tab") if t.name in now]
        tabs[index].click()
        journey.wait_for(lambda: tabs[index].selected, "the web page in front", describe=app.describe)
        x, y, w, h = tabs[index].extents()
        journey.journey_pause(1)
        # Into the page, below its tab.
        point = (x + 100, y + h + 150)
        s.click_at(*point)
        journey.journey_pause(0.5)
        # The engine's page reads as its scroll pane: what it holds lies in a process of its own.
        def under_point(node):
            bx, by, bw, bh = node.extents()
            return bx <= point[0] < bx + bw and by <= point[1] < by + bh
        page_box[:] = frame.wait("scroll pane", match=under_point).extents()
        return point

    def row(name, pattern=False):
        return choose_row(s, app, tree_row(app, name, pattern), "Project Manager")

    rows = [
        Place("the workspace row", row("^Workspace", True)),
        Place("the project row", row("^Project Demo", True), "Properties",
              wait_dialog_and_close(s, app, re.compile("Properties"))),
        Place("the source folder row", row("^Source ", True), "Create New Class",
              wait_dialog_and_close(s, app, re.compile("Class"))),
        Place("a package folder row", row("demo")),
        Place("a file row", row("Other.java"), "Switch to Outline View", outline_in_front),
        Place("the output folder row", row("^Output ", True)),
        Place("the web pages folder row", row("^Webpages ", True)),
        Place("a web page row", page_row, "View as static page", web_page_opened),
        Place("a web page shown", web_page, area=lambda: tuple(page_box)),
    ]
    for folder in ("^Source ", "^demo$", "^Webpages "):
        found = journey.wait_for(tree_row(app, folder, True), f"the row {folder}", describe=app.describe)
        s.click_at(*row_point(found))
        journey.wait_for(lambda: found.selected, f"the row {folder} chosen", describe=app.describe)
        s.key("Right")
    frame.wait("tree item", "Other.java", timeout=30)
    check_places(s, app, rows)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


def text_point(s, node, at):
    """Clicks into the text at offset `at` and answers the point: the caret stands there."""
    x, y = node.character_point(at)
    s.click_at(x, y)
    journey.wait_for(lambda: node.caret() in (at, at + 1), "the caret where clicked",
                     describe=lambda: repr(node.caret()))
    return x, y


@case
def panes(s):
    """The Outline (a class's and a member's rows; a page's tags, which have no menu), the Ant View, the
    Package View, the Bookmarks empty and with a row, the four Outputs, the Search results and the
    Properties (no menu)."""
    app = open_web_demo(s)
    frame = app.main_window()

    def outline_row():
        app.to_front("Main.java")
        front_tab(app, "Outline")
        return choose_row(s, app, tree_row(app, "Main"))()

    def on_main_declaration():
        editor = app.editor()
        journey.wait_for(lambda: editor.caret_line()[0] == 3, "the caret on Main's declaration",
                         describe=lambda: repr(editor.caret_line()))

    def method_row():
        app.to_front("Main.java")
        front_tab(app, "Outline")
        return choose_row(s, app, tree_row(app, "^main", True))()

    def ant_target():
        return choose_row(s, app, tree_row(app, "hello"), "Ant View")()

    def script_in_front():
        journey.wait_for(lambda: app.title().startswith("build.xml"), "build.xml in front", describe=app.describe)

    def tag_row():
        app.to_front("page.html")
        front_tab(app, "Outline")
        return choose_row(s, app, tree_row(app, "body", True))()

    def package_row():
        app.show_pane("Package View")
        return choose_row(s, app, tree_row(app, "demo"))()

    def package_class_row():
        app.show_pane("Package View")
        choose_row(s, app, tree_row(app, "demo"))()
        return choose_row(s, app, tree_row(app, "Other"))()

    def in_front(name):
        def done():
            tab = frame.wait("page tab", name, only_showing=False)
            journey.wait_for(lambda: tab.selected, f"the {name} tab in front", describe=app.describe)
        return done

    def bookmark_list():
        front_tab(app, "Bookmarks")
        x, y, w, h = frame.wait("list", "Bookmarks").extents()
        s.click_at(x + w // 2, y + h * 2 // 3)
        return x + w // 2, y + h * 2 // 3

    def bookmark_row():
        app.to_front("Main.java")
        app.go_to_line(4)
        front_tab(app, "Bookmarks")
        frame.wait(("push button", "toggle button"), "Add new bookmark").click()
        return choose_row(s, app, lambda: frame.find("list item", journey.whole_row("Bookmarks1")))()

    def renamed_bookmark():
        journey.journey_pause(0.5)
        s.type("Marked")
        s.key("Return")
        frame.wait("list item", journey.whole_row("Marked"), timeout=15)

    def output(name):
        def choose():
            front_tab(app, "Outputs")
            text = app.output_pane(name)
            x, y, w, h = text.extents()
            s.click_at(x + w // 2, y + 8)
            journey.wait_for(lambda: text.has("focused"), f"the {name} output to take the keys", describe=app.describe)
            return x + w // 2, y + 8
        return choose

    def build_cleared():
        journey.wait_for(lambda: app.output_pane("Build").text() == "", "the Build output cleared",
                         describe=app.describe)

    def search_results():
        tab = front_tab(app, "Search")
        text = tab.parent().parent().wait("text", match=lambda n: n.parent().role == "scroll pane")
        return text_point(s, text, text.text().index("count"))

    def results_cleared():
        tab = front_tab(app, "Search")
        text = tab.parent().parent().wait("text", match=lambda n: n.parent().role == "scroll pane")
        journey.wait_for(lambda: text.text() == "", "the search results cleared", describe=app.describe)

    def property_row():
        app.menu("View", "Other Windows", "Properties")
        app.page_tab("Properties")
        row = frame.wait("list item", journey.whole_row("File Name"))
        x, y, w, h = row.extents()
        s.click_at(x + w // 4, y + h // 2)
        return x + w // 4, y + h // 2

    # Something in the Build output, and results in the Search pane.
    app.build_project()
    app.to_front("Main.java")
    app.menu("Search", "Find...")
    dialog = app.dialog("Search")
    page = dialog.wait("page tab", "Find Text").children()[0]
    next(c for c in page.children() if c.role == "combo box").click()
    s.key("ctrl+a")
    s.type("count")
    dialog.wait("push button", "Find All").click()
    journey.wait_for(lambda: any("occurrence(s)" in n.text() for n in frame.find_all("text") if journey._safe(
        lambda: n.parent().role == "scroll pane", False)), "the search to end", timeout=60, describe=app.describe)
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()

    places = [
        Place("the Outline's class row", outline_row, "Go To Definition", on_main_declaration),
        Place("the Outline's method row", method_row),
        Place("the Outline's tag row", tag_row, has_menu=False),
        Place("the Ant View's target row", ant_target, "Go To Definition", script_in_front),
        Place("the Package View's package row", package_row),
        Place("the Package View's class row", package_class_row),
        Place("the empty Bookmarks", bookmark_list, has_menu=False),
        Place("a Bookmarks row", bookmark_row, "Rename", renamed_bookmark),
        Place("the Build output", output("Build"), "Clear", build_cleared),
        Place("the Run output", output("Run")),
        Place("the Ant output", output("Ant")),
        Place("the Server output", output("Server")),
        Place("the Search results", search_results, "Clear", results_cleared),
        Place("the Properties", property_row, has_menu=False),
    ]
    check_places(s, app, places)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


WORDS = {"Main.java": "count", "index.jsp": "words", "page.html": "words", "style.css": "color",
         "script.js": "hello", "data.xml": "words"}


@case
def editors_and_tabs(s):
    """The editor of each language, on a word chosen (Cut runs from the menu), the Start Page, the tool
    bars the keys reach (none has a menu) and the document tabs."""
    app = open_web_demo(s)
    frame = app.main_window()

    def word_chosen(name):
        def choose():
            app.to_front(name)
            editor = app.editor()
            at = editor.text().index(WORDS[name])
            x, y = editor.character_point(at + 1)
            s.click_at(x, y, count=2)
            journey.wait_for(lambda: editor.selected_text() == WORDS[name], f"{WORDS[name]!r} chosen",
                             describe=lambda: repr(editor.selected_text()))
            return x, y
        return choose

    def word_cut(name):
        def done():
            editor = app.editor()
            journey.wait_for(lambda: WORDS[name] not in editor.text(), f"{WORDS[name]!r} cut from {name}",
                             describe=editor.text)
            s.key("ctrl+z")
            journey.wait_for(lambda: WORDS[name] in editor.text(), f"{WORDS[name]!r} back", describe=editor.text)
        return done

    def front_document_tab():
        app.to_front("data.xml")
        tab = frame.wait("page tab", "data.xml")
        return row_point(tab)

    def reach(what, found):
        """From the text back by Ctrl+Shift+Tab, then Shift+Tab, until the keys are on `found`."""
        def keys_there():
            app.to_front("data.xml")
            key = "ctrl+shift+Tab"
            for _ in range(20):
                s.key(key)
                key = "shift+Tab"
                journey.journey_pause(0.4)
                now = focused(frame)
                if now is not None and found(now):
                    return
            raise journey.JourneyFailure(f"Shift+Tab from the text does not reach {what}")
        return keys_there

    def on_the_tabs(node):
        strip = node if node.role == "page tab list" else journey._safe(node.parent, None)
        return strip is not None and strip.role == "page tab list" and any(
            c.name == "data.xml" and c.selected for c in strip.children())

    def on_tool_bar(name):
        return lambda node: any(n is not None and n.role == "tool bar" and n.name == name
                                for n in (node, journey._safe(node.parent, None)))

    def tool_bar(name, pane=None):
        def choose():
            if pane is not None:
                front_tab(app, pane)
            app.to_front("data.xml")
            bar = frame.wait("tool bar", name)
            x, y, w, h = bar.extents()
            return x + w - 3, y + h // 2
        return choose

    def data_closed():
        journey.wait_for(lambda: "data.xml" not in app.document_tabs(), "data.xml closed", describe=app.describe)

    places = [Place(f"the {name} editor", word_chosen(name), "Cut", word_cut(name)) for name in WORDS]
    def start_page():
        app.menu("View", "Start Page")
        journey.wait_for(lambda: app.title().startswith("Start Page"), "the start page in front",
                         describe=app.describe)
        x, y, w, h = frame.wait("document frame").extents()
        # Below the page's links, on no link.
        point = (x + w // 2, y + h * 3 // 4)
        s.click_at(*point)
        journey.journey_pause(0.5)
        return point

    places += [Place("the Start Page", start_page),
               Place("the Editor tool bar", tool_bar("Editor"), has_menu=False,
                     reach=reach("the Editor tool bar", on_tool_bar("Editor"))),
               Place("the Bookmarks tool bar", tool_bar("Bookmarks", "Bookmarks"), has_menu=False,
                     reach=reach("the Bookmarks tool bar", on_tool_bar("Bookmarks"))),
               Place("the document tabs", front_document_tab, "Close", data_closed,
                     reach=reach("the document tabs", on_the_tabs))]
    check_places(s, app, places)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


@case
def dialog_lists(s):
    """The lists of the project's Source and Classpath pages, and the JDK, run and server profiles'
    lists."""
    app = open_web_demo(s)
    app.show_pane("Project Manager")
    row = journey.wait_for(tree_row(app, "^Project Demo", True), "the project row", describe=app.describe)
    s.click_at(*row_point(row))
    journey.wait_for(lambda: row.selected, "the project row chosen", describe=app.describe)
    s.key("shift+F10")
    journey.wait_for(lambda: menu_now(app), "the project's menu", describe=app.describe).wait(
        "menu item", "Properties").click()
    properties = app.dialog("Project Properties")

    def path_row(page, pattern):
        def choose():
            properties.wait(("tree item", "list item", "page tab"), page).click()
            found = journey.wait_for(lambda: properties.find(("list item", "table cell"), pattern),
                                     f"a row of the {page} page", describe=properties.dump)
            point = row_point(found)
            s.click_at(*point)
            journey.wait_for(lambda: found.selected, f"{found.name} chosen", describe=properties.dump)
            return point
        return choose

    def empty_list(page):
        def choose():
            properties.wait(("tree item", "list item", "page tab"), page).click()
            x, y, w, h = properties.wait("list", page).extents()
            s.click_at(x + w // 2, y + h // 2)
            return x + w // 2, y + h // 2
        return choose

    def new_entry_edited():
        # The new entry's box shows with the keys in it, read by its list's name.
        box = journey.wait_for(lambda: (lambda n: n if n is not None and n.role == "text" else None)(
            focused(properties)), "the new entry's box with the keys", describe=properties.dump)
        expect(spoken_name(box) == "Source", f"the new entry's box is read {spoken_name(box)!r}, not 'Source'")
        s.key("ctrl+a")
        s.type("extra")
        s.key("Return")
        properties.wait(("list item", "table cell"), re.compile("extra$"))

    check_places(s, app, [Place("the Source page's list", path_row("Source", re.compile("src")), "New",
                                new_entry_edited, window=lambda: properties),
                          Place("the Classpath page's empty list", empty_list("Classpath"),
                                window=lambda: properties)])
    name = properties.name
    s.key("Escape")
    app.wait_closed(name)

    def profile_row(dialog):
        def choose():
            rows = dialog.find_all(("list item", "table cell"))
            if rows:
                point = row_point(rows[0])
            else:
                x, y, w, h = dialog.wait(("list", "table")).extents()
                point = (x + w // 2, y + h // 2)
            s.click_at(*point)
            journey.wait_for(lambda: focused(dialog) is not None, "the list to take the keys", describe=dialog.dump)
            return point
        return choose

    for path, title, entry in ((("Tools", "JDK Profiles..."), "JDK Profiles", "Duplicate"),
                               (("Run", "Profiles..."), "Run Profiles", None),
                               (("Tools", "Server Profiles..."), "Server Profiles", None)):
        app.menu(*path)
        dialog = app.dialog(re.compile(title))

        def duplicated():
            dialog.wait(("list item", "table cell"), re.compile(r" - Copy\(1\)$"))

        check_places(s, app, [Place(f"the {title} list", profile_row(dialog), entry, duplicated,
                                    window=lambda: dialog)])
        name = dialog.name
        s.key("Escape")
        app.wait_closed(name)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
