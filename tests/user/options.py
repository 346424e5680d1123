#!/usr/bin/python3
"""The Options dialog opened from the Tools menu: its File Association page read row by row, left with
Cancel, its checks heard and toggled with one click and stored on the desktop, and applied on a first
start that opened a file; the pages' colour buttons named, a file refused as the default folder, a number
shown as stored and the chosen style in view."""
import os

import journey
from journey import case, expect, expect_equal


def open_options(app):
    """Tools > Options...: the dialog and its tree of pages."""
    app.menu("Tools", "Options...")
    dialog = app.dialog("Options")
    return dialog, dialog.wait(("tree", "tree table"))


@case
def options_lists_its_pages_and_cancel_closes_it(s):
    app = s.start()
    dialog, tree = open_options(app)
    pages = [n.name for n in tree.find_all(("table cell", "tree item", "list item")) if n.name]
    for page in ("General", "Editor", "Syntax"):
        expect(page in pages, f"the page tree lists {page!r}; it lists {pages}")

    # The file types, each row read by its name; choosing one shows its extensions.
    tree.find(("tree item", "table cell"), "File Association").click()
    row = dialog.wait("table cell", "Java Source Code")
    names = [n.name for n in dialog.find_all("table cell") if n.name]
    for kind in ("Cascading Style Sheets", "HTML Page", "TALVOR Workspace File", "XML File"):
        expect(kind in names, f"the File Association rows name {kind!r}; they name {names}")
    row.click()
    extensions = dialog.edit_by_label("Extension")
    journey.wait_for(lambda: extensions.text() == "java", "the extensions of Java Source Code",
                     describe=lambda: repr(extensions.text()))
    dialog.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)
    expect(app.running(), "the program still runs")
    app.menu("File", "Exit")
    app.wait_exit()
    s.check_stderr(app)


def association_checks(dialog, names):
    """{type name: its check cell} on the File Association page: the cell left of the name in its row,
    read by the name."""
    table = dialog.wait("table cell", names[0]).parent()
    # The table's cells go row by row, left to right.
    cells = [c for c in table.children() if c.role == "table cell"]
    rows = {text.name: check for check, text in zip(cells[0::2], cells[1::2])}
    checks = {}
    for name in names:
        expect(name in rows and rows[name].name == name, f"{name!r} has a check before it read by its name: {rows}")
        checks[name] = rows[name]
    return checks


def desktop_defaults(s):
    """The types whose default program is ours, as the desktop reads them."""
    path = os.path.join(s.config, "mimeapps.list")
    lines = journey.read(path).splitlines() if os.path.exists(path) else []
    return {line.split("=", 1)[0] for line in lines if line.endswith("=talvor-vare.desktop")}


@case
def a_click_on_an_association_check_toggles_it_and_ok_stores_it_on_the_desktop(s):
    # The desktop opens Java sources with the program, and of the plain text types only logs.
    journey.write(os.path.join(s.config, "mimeapps.list"),
                  "[Default Applications]\ntext/x-java=talvor-vare.desktop\ntext/x-log=talvor-vare.desktop\n")
    app = s.start()
    dialog, tree = open_options(app)
    choose_page(dialog, tree, "File Association")
    names = ["Cascading Style Sheets", "Java Source Code", "Plain Text Document"]
    checks = association_checks(dialog, names)
    # A screen reader hears whether each row is ticked; a mixed one is not.
    expect_equal({name for name, check in checks.items() if check.checked}, {"Java Source Code"},
                 "the ticked rows")
    s.screenshot("associations-before", dialog.extents())

    # One click each: the ticked one clears, the mixed and the clear ones tick.
    for name in names:
        check = association_checks(dialog, [name])[name]
        was = check.checked
        check.click()
        journey.wait_for(lambda: association_checks(dialog, [name])[name].checked != was,
                         f"one click to toggle {name!r}", timeout=10,
                         describe=lambda: str(sorted(association_checks(dialog, [name])[name].states())))
    checks = association_checks(dialog, names)
    expect_equal({name for name, check in checks.items() if check.checked}, {"Cascading Style Sheets", "Plain Text Document"},
                 "the ticked rows after one click each")
    s.screenshot("associations-clicked", dialog.extents())
    dialog.wait("push button", "OK").click()
    dialog_closed(app)

    # The desktop opens style sheets and every plain text type with the program, Java sources no longer.
    defaults = desktop_defaults(s)
    for kind in ("text/css", "text/plain", "text/x-log"):
        expect(kind in defaults, f"mimeapps.list makes the program the default for {kind}: {defaults}")
    expect("text/x-java" not in defaults, f"mimeapps.list no longer names the program for Java: {defaults}")
    entry = journey.read(os.path.join(s.data, "applications", "talvor-vare.desktop"))
    expect("text/css;" in entry, f"the desktop entry lists the style sheets' type: {entry!r}")
    settings = journey.read(os.path.join(s.config, "talvor", "settings.xml"))
    expect('<FileType name="Cascading Style Sheets" extensions="css"' in settings, "settings.xml keeps the types")

    # Opened again, the page shows what the desktop now holds.
    dialog, tree = open_options(app)
    choose_page(dialog, tree, "File Association")
    checks = association_checks(dialog, names)
    expect_equal({name for name, check in checks.items() if check.checked}, {"Cascading Style Sheets", "Plain Text Document"},
                 "the ticked rows when opened again")
    dialog.wait("push button", "Cancel").click()
    dialog_closed(app)
    app.exit()
    s.check_stderr(app)


@case
def restore_to_default_on_the_editor_page(s):
    app = s.start()
    dialog, tree = open_options(app)
    tree.find(("tree item", "table cell"), "Editor").click()
    tab = dialog.edit_by_label("Tab Width")
    indent = dialog.edit_by_label("Indent Width")
    journey.wait_for(lambda: tab.text() == "4", "the first run's tab width", describe=lambda: repr(tab.text()))
    space = dialog.wait("check box", "Insert space instead of tab")
    if not space.checked:
        space.click()
    journey.wait_for(lambda: space.checked, "spaces for tabs", timeout=10)
    dialog.wait("push button", "Restore to default").click()
    journey.wait_for(lambda: (tab.text(), indent.text()) == ("8", "8"), "the page's default widths, 8 and 8",
                     timeout=10, describe=lambda: repr((tab.text(), indent.text())))
    expect(not space.checked, "Restore clears \"Insert space instead of tab\"")
    expect(not indent.enabled, "the indent width is greyed with tabs")
    expect(not dialog.wait("check box", "Backspace unindent").checked, "Restore clears \"Backspace unindent\"")
    dialog.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)
    app.exit()
    s.check_stderr(app)


@case
def a_first_start_with_a_file_applies_the_default_folder(s):
    # The first start opens the file given: no sample is copied, nothing makes the documents folder.
    source = journey.write(s.path("work", "Note.java"), "class Note {}\n")
    data = os.path.join(s.home, "TALVOR Pro")
    app = s.start(source)
    journey.wait_for(lambda: "Note.java" in app.document_tabs(), "Note.java open", describe=app.describe)
    app.menu("Tools", "Options...")
    dialog = app.dialog("Options")
    # The General page names the documents folder, which no step of this start had to make.
    dialog.wait("text", match=lambda n: n.text().rstrip("/") == data)
    dialog.wait("push button", "OK").click()
    # Taken: no message, the dialog closes, and the folder it names is there.
    def message_or_closed():
        windows = app.windows()
        for window in windows:
            if window.name != "Options" and window.role in ("alert", "dialog", "frame") and \
                    window.find("menu bar") is None and window.find("push button") is not None:
                return journey.Question(window)
        return "closed" if not any(w.name == "Options" for w in windows) else None

    outcome = journey.wait_for(message_or_closed, "the Options dialog to close or a message",
                               describe=app.describe)
    expect(outcome == "closed", f"OK takes the default folder, yet it says {getattr(outcome, 'text', str)()!r}")
    expect(os.path.isdir(data), f"the default folder {data} exists")
    app.menu("File", "Exit")
    expect_equal(app.wait_exit(), 0, "the exit status")
    s.check_stderr(app)


def choose_page(dialog, tree, name):
    # The page shown already is not clicked again: two clicks on a row within the double-click time
    # fold its branch away.
    item = tree.wait(("tree item", "table cell"), name)
    if not item.selected:
        item.click()
    journey.wait_for(lambda: dialog.find("label", match=lambda n: n.name.endswith(name)) is not None,
                     f"the {name} page", describe=dialog.dump)


def dialog_closed(app):
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)


@case
def the_pages_name_their_colours_refuse_a_file_and_show_what_they_stored(s):
    app = s.start()
    dialog, tree = open_options(app)

    # A file is no default folder: the page says so, names it, and stays.
    path = dialog.edit_by_label("Default Path")
    path.click()
    s.key("ctrl+a")
    s.type("/etc/hostname")
    journey.wait_for(lambda: path.text() == "/etc/hostname", "the typed path", describe=lambda: repr(path.text()))
    dialog.wait("push button", "OK").click()
    question = journey.wait_for(
        lambda: next((journey.Question(w) for w in app.windows() if w.name != "Options" and
                      w.role in ("alert", "dialog", "frame") and w.find("menu bar") is None and
                      w.find("push button") is not None), None), "the message", describe=app.describe)
    expect(question.says("/etc/hostname is a file"), f"the message names the file: {question.text()!r}")
    question.press("OK")
    journey.journey_pause(1)
    expect(any(w.name == "Options" for w in app.windows()), "the dialog stays open")
    path.click()
    s.key("ctrl+a")
    s.type(s.home)
    journey.wait_for(lambda: path.text() == s.home, "the home folder typed", describe=lambda: repr(path.text()))

    # The colour buttons are named as their labels say.
    choose_page(dialog, tree, "Editor")
    for name in ("Current line highlight", "Breakpoint highlight"):
        expect(dialog.find("push button", name) is not None, f"a colour button named {name!r}: {dialog.dump()}")

    # A tab width beyond the range is stored as its end, and the page shows what was stored.
    tab = dialog.edit_by_label("Tab Width")
    tab.click()
    s.key("ctrl+a")
    s.type("99")
    journey.wait_for(lambda: tab.text() == "99", "the typed width", describe=lambda: repr(tab.text()))
    dialog.wait("push button", "Apply").click()
    journey.wait_for(lambda: tab.text() == "30", "the stored width shown", timeout=10,
                     describe=lambda: repr(tab.text()))
    settings = journey.read(os.path.join(s.config, "talvor", "settings.xml"))
    expect('tabWidth="30"' in settings, "settings.xml holds the width shown")

    # The Syntax page opens with its chosen style in view.
    choose_page(dialog, tree, "Syntax")
    for name in ("Foreground Color", "Background Color"):
        expect(dialog.find("push button", name) is not None, f"a colour button named {name!r}: {dialog.dump()}")
    table = dialog.wait("table", match=lambda n: n.find("table cell", "Keyword") is not None)
    chosen = journey.wait_for(lambda: table.find("table cell", match=lambda n: n.selected), "a chosen style",
                              describe=dialog.dump)
    _, top, _, height = table.parent().extents()
    _, y, _, h = chosen.extents()
    expect(top <= y and y + h <= top + height,
           f"the chosen style {chosen.name!r} at y {y}..{y + h} lies in the list's view {top}..{top + height}")
    s.screenshot("syntax-page", dialog.extents())
    dialog.wait("push button", "Cancel").click()
    dialog_closed(app)
    app.exit()
    s.check_stderr(app)


# Every check of every page, with its page: OK flips it and a restart shows it flipped.
CHECKS = [("General", name) for name in ("Show Start Page", "Use modified docking style", "Editor tab close buttons",
                                         "Silently reload external modified files", "Show Child Frame Toolbar")] + \
    [("Workspace", name) for name in ("Save before exit", "Prompt for rebuild", "Show external files",
                                      "Load last opened files and lines", "Show compatible files only")] + \
    [("Ant", name) for name in ("-quiet, -q", "-verbose, -v", "-keep-going, -k")] + \
    [("Editor", name) for name in ("Insert space instead of tab", "Backspace unindent", "Smart indent by Tab",
                                   "Use smart Home", "Methods", "Inner Classes", "Imports", "Javadoc Comments",
                                   "Comments")]
# Edits by their label, with the text typed; a keyword list lies below its label.
EDITS = [("General", "Maximum recent files", "7"), ("General", "Maximum recent projects", "9"),
         ("Editor", "Tab Width", "6"), ("Editor", "Indent Width", "3"),
         ("Java", "Keywords", "class interface enum"), ("Java", "Comment Keywords", "author since"),
         ("CSS", "Comment Keywords", "FIXME")]
# Lists by their label, with the entry chosen.
CHOICES = [("Workspace", "Save workspace interval", "2 minutes"),
           ("Workspace", "Save opened documents interval", "1 hour")]


def press_and_close(app, dialog, button):
    """OK or Cancel, and the dialog gone."""
    dialog.wait("push button", button).click()
    dialog_closed(app)


def ok_told_of_a_shared_type(app, dialog):
    """OK, and the dialog gone; a type checked here whose desktop type another row shares (XML File and
    XML Schema Definition) is told once, and the message answered."""
    dialog.wait("push button", "OK").click()

    def settled():
        windows = app.windows()
        if not any(w.name == "Options" for w in windows):
            return "closed"
        return next((journey.Question(w) for w in windows
                     if w.role == "alert" and "stays associated" in journey.Question(w).text()), None)

    answer = journey.wait_for(settled, "the Options dialog to close or tell of a shared type",
                              describe=app.describe)
    if answer != "closed":
        answer.press("OK")
        dialog_closed(app)


def page_values(s, app, dialog, tree):
    """{(page, name): what it shows} over the table's controls."""
    values = {}
    for page, name in CHECKS:
        choose_page(dialog, tree, page)
        values[(page, name)] = dialog.wait("check box", name).checked
    for page, label, _ in EDITS:
        choose_page(dialog, tree, page)
        values[(page, label)] = dialog.edit_by_label(label, below=page in ("Java", "CSS")).text()
    for page, label, _ in CHOICES:
        choose_page(dialog, tree, page)
        values[(page, label)] = choice_beside(dialog, label).chosen
    choose_page(dialog, tree, "Ant")
    values[("Ant", "User Specified Home")] = dialog.wait("radio button", "User Specified Home").checked
    return values


def choice_beside(dialog, label):
    """The drop-down list on the label's line."""
    anchor = dialog.wait("label", label)
    ax, ay, aw, ah = anchor.extents()
    return min((n for n in dialog.find_all("combo box") if n.extents()[0] > ax and
                abs(n.center()[1] - (ay + ah // 2)) < ah), key=lambda n: n.extents()[0])



def change_every_page(s, app, dialog, tree):
    """Flips every check, types every edit and picks every list entry of the table."""
    for page, name in CHECKS:
        choose_page(dialog, tree, page)
        check = dialog.wait("check box", name)
        was = check.checked
        check.click()
        journey.wait_for(lambda: dialog.wait("check box", name).checked != was, f"{name!r} flipped", timeout=10)
    for page, label, text in EDITS:
        choose_page(dialog, tree, page)
        edit = dialog.edit_by_label(label, below=page in ("Java", "CSS"))
        edit.click()
        s.key("ctrl+a")
        s.type(text)
        journey.wait_for(lambda: edit.text() == text, f"{text!r} typed into {label!r}",
                         describe=lambda: repr(edit.text()))
    for page, label, entry in CHOICES:
        choose_page(dialog, tree, page)
        app.choose_in_list(choice_beside(dialog, label), entry)
    choose_page(dialog, tree, "Ant")
    dialog.wait("radio button", "User Specified Home").click()
    journey.wait_for(lambda: dialog.wait("radio button", "User Specified Home").checked, "a home of one's own",
                     timeout=10)


@case
def every_page_keeps_what_ok_stored_across_a_restart_and_cancel_changes_nothing(s):
    app = s.start()
    dialog, tree = open_options(app)
    before = page_values(s, app, dialog, tree)

    # Cancel after changing everything: opened again, every page shows what it showed.
    change_every_page(s, app, dialog, tree)
    press_and_close(app, dialog, "Cancel")
    dialog, tree = open_options(app)
    expect_equal(page_values(s, app, dialog, tree), before, "the pages after Cancel")

    # OK after changing everything: opened again, and after a restart, every page shows the change.
    change_every_page(s, app, dialog, tree)
    changed = page_values(s, app, dialog, tree)
    for key, value in changed.items():
        expect(value != before[key], f"{key} changed from {before[key]!r}")
    s.screenshot("workspace-page-changed", dialog.extents())
    press_and_close(app, dialog, "OK")
    dialog, tree = open_options(app)
    expect_equal(page_values(s, app, dialog, tree), changed, "the pages opened again after OK")
    press_and_close(app, dialog, "Cancel")
    app.exit()
    s.check_stderr(app)

    app = s.start()
    dialog, tree = open_options(app)
    expect_equal(page_values(s, app, dialog, tree), changed, "the pages after a restart")
    s.screenshot("general-page-after-restart", dialog.extents())
    press_and_close(app, dialog, "Cancel")
    app.exit()
    s.check_stderr(app)


@case
def restore_to_default_on_every_page_shows_the_defaults_and_ok_stores_them(s):
    app = s.start()
    dialog, tree = open_options(app)
    change_every_page(s, app, dialog, tree)
    for page in ("General", "Workspace", "Ant", "Editor", "Java", "JSP"):
        choose_page(dialog, tree, page)
        dialog.wait("push button", "Restore to default").click()
        journey.journey_pause(0.5)
    shown = page_values(s, app, dialog, tree)
    wanted = {("General", "Show Start Page"): True, ("General", "Use modified docking style"): True,
              ("General", "Editor tab close buttons"): True,
              ("General", "Silently reload external modified files"): False,
              ("General", "Maximum recent files"): "5", ("General", "Maximum recent projects"): "5",
              ("Workspace", "Save before exit"): False, ("Workspace", "Prompt for rebuild"): True,
              ("Workspace", "Show external files"): True, ("Workspace", "Load last opened files and lines"): True,
              ("Workspace", "Save workspace interval"): "Never", ("Workspace", "Save opened documents interval"): "Never",
              ("Ant", "-quiet, -q"): False, ("Ant", "-verbose, -v"): False, ("Ant", "-keep-going, -k"): False,
              ("Ant", "User Specified Home"): False,
              ("Editor", "Insert space instead of tab"): False, ("Editor", "Backspace unindent"): False,
              ("Editor", "Tab Width"): "8", ("Editor", "Indent Width"): "8"}
    expect_equal({key: shown[key] for key in wanted}, wanted, "the pages after Restore to default")
    expect(shown[("Java", "Keywords")].startswith("abstract boolean break byte"),
           f"the Java keywords are the built-in ones: {shown[('Java', 'Keywords')]!r}")
    expect(shown[("Java", "Comment Keywords")].startswith("author docRoot deprecated"),
           f"the Java comment keywords are the built-in ones: {shown[('Java', 'Comment Keywords')]!r}")
    choose_page(dialog, tree, "General")
    expect_equal(dialog.edit_by_label("Default Path").text().rstrip("/"), os.path.join(s.home, "TALVOR Pro"),
                 "the default path restored")
    press_and_close(app, dialog, "OK")
    settings = journey.read(os.path.join(s.config, "talvor", "settings.xml"))
    for attribute in ('saveWorkspaceInterval="15"', 'saveDocumentInterval="15"', 'maxRecentFile="5"',
                      'useDefaultAnt="1"', 'tabWidth="8"'):
        expect(attribute in settings, f"settings.xml holds {attribute}")
    app.exit()
    s.check_stderr(app)


def editor_tool_bar(app):
    """The tool bar of the editor's own frame, or None when it shows none."""
    node = app.editor()
    for _ in range(4):
        node = node.parent()
        bars = node.find_all("tool bar")
        if bars:
            return bars[0]
    return None


@case
def general_page_changes_reach_the_open_editor_at_once_and_after_a_restart(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    app.focus_editor()
    expect(editor_tool_bar(app) is not None, f"the editor's frame shows its tool bar: {app.describe()}")
    dialog, tree = open_options(app)
    toolbar = dialog.wait("check box", "Show Child Frame Toolbar")
    expect(toolbar.checked, "the tool bar is on at first")
    toolbar.click()
    journey.wait_for(lambda: not dialog.wait("check box", "Show Child Frame Toolbar").checked, "the check cleared",
                     timeout=10)
    press_and_close(app, dialog, "OK")
    app.focus_editor()
    journey.wait_for(lambda: editor_tool_bar(app) is None, "the editor's tool bar hidden at once",
                     describe=app.describe)
    app.exit()
    s.check_stderr(app)
    app = s.start(os.path.join(s.home, "TALVOR Pro", "Samples", "Hello", "Hello.cws"))
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "Hello.java open again", describe=app.describe)
    app.focus_editor()
    journey.journey_pause(1)
    expect(editor_tool_bar(app) is None, "the editor's tool bar stays hidden after a restart")
    app.exit()
    s.check_stderr(app)


@case
def the_programs_own_types_keep_their_extensions_and_an_edited_one_is_kept(s):
    app = s.start()
    dialog, tree = open_options(app)
    choose_page(dialog, tree, "File Association")
    extensions = dialog.edit_by_label("Extension")
    dialog.wait("table cell", "TALVOR Workspace File").click()
    journey.wait_for(lambda: extensions.text() == "cws", "the workspace type's extension",
                     describe=lambda: repr(extensions.text()))
    expect(not extensions.has("editable"), "the program's own type cannot be edited")
    dialog.wait("table cell", "XML File").click()
    journey.wait_for(lambda: extensions.text() == "xml", "the XML type's extension",
                     describe=lambda: repr(extensions.text()))
    expect(extensions.has("editable"), "the XML type can be edited")
    extensions.click()
    s.key("End")
    s.type(";xsl")
    journey.wait_for(lambda: extensions.text() == "xml;xsl", "the extension typed",
                     describe=lambda: repr(extensions.text()))
    ok_told_of_a_shared_type(app, dialog)
    settings = journey.read(os.path.join(s.config, "talvor", "settings.xml"))
    expect('<FileType name="XML File" extensions="xml;xsl"' in settings, "settings.xml keeps the typed extensions")
    app.exit()
    s.check_stderr(app)

    app = s.start()
    dialog, tree = open_options(app)
    choose_page(dialog, tree, "File Association")
    extensions = dialog.edit_by_label("Extension")
    # The list is longer than its view: the keys bring the row below the last shown into view.
    dialog.wait("table cell", "Plain Text Document").click()
    s.key("End", "Up")
    s.screenshot("file-association-after-restart", dialog.extents())
    journey.wait_for(lambda: extensions.text() == "xml;xsl", "the typed extensions after a restart",
                     describe=lambda: repr(extensions.text()))
    press_and_close(app, dialog, "Cancel")
    app.exit()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
