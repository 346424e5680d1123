#!/usr/bin/python3
"""Go to definition as a Java developer meets it: by Ctrl+click and from the Search menu, into the
project, the JDK's source archive and a jar's class file, Back and Forward over the places, and in a
JSP page's scriptlet."""
import journey
from journey import case, expect, expect_equal
from assist_steps import PAGE, leave, open_demo, start_in_front


@case
def ctrl_click(s):
    """Ctrl+click on a name brings its declaration's editor to the front with the name selected."""
    app = open_demo(s)
    # A method of another file of the project.
    app.editor().click_text("compute", modifiers=("ctrl",))
    helper = app.in_front_with_selected("Helper.java", "compute")
    expect("public class Helper" in helper.text(), "the editor in front shows Helper.java")
    # A method of the same file: its declaration selected, not the place clicked.
    app.to_front("Use.java")
    editor = app.editor()
    editor.click_text("twice(Helper", modifiers=("ctrl",))
    use = app.in_front_with_selected("Use.java", "twice")
    expect_equal(use.selection()[0], use.text().index("twice(int n)"), "the selection's start (the declaration)")
    # A class of the JDK: its source in front, the class's name selected.
    use.click_text("ArrayList<String> names", modifiers=("ctrl",))
    jdk = app.in_front_with_selected("ArrayList.java", "ArrayList")
    expect("class ArrayList" in jdk.text(), "the JDK's ArrayList source is shown")
    leave(s, app)


LIB = """package demo;

import java.util.ArrayList;
import org.hamcrest.CoreMatchers;

public class Lib {
    void run() {
        ArrayList<String> names = new ArrayList<String>();
        Object matcher = CoreMatchers.anything();
    }
}
"""


@case
def archive_and_stub_sources(s):
    """A JDK class's source opens from the JDK's source archive read-only, its tab titled with the
    entry's name and the whole path in the tab's tip; a class of a jar without sources opens as a
    stub titled with its file in its package's folders."""
    path = journey.write_workspace(s.path("work", "Libs"), "Libs", {"demo/Lib.java": LIB}, ["src/demo/Lib.java"],
                                   classpath=(journey.hamcrest(),))
    app = start_in_front(s, path, "Lib.java")
    app.editor().click_text("ArrayList<String> names", modifiers=("ctrl",))
    jdk = app.in_front_with_selected("ArrayList.java", "ArrayList")
    entry = "java.base/java/util/ArrayList.java"
    expect_equal(app.active_document_tab(), entry, "the archive's tab")
    tip = app.page_tab(entry).description
    expect(tip.endswith("/src.zip!/" + entry) and tip.startswith("/"), f"the tab's tip is the whole path: {tip!r}")
    # Typing does not change the archive's text.
    before = jdk.text()
    s.type("xy")
    s.key("Return")
    journey.journey_pause(0.5)
    expect(not jdk.has("editable"), "the archive entry's text is not editable")
    expect_equal(app.focused_editor(editable=False).text(), before, "the archive entry's text after typing")
    expect_equal(app.active_document_tab(), entry, "the tab (no change mark)")

    app.to_front("Lib.java")
    app.editor().click_text("anything()", modifiers=("ctrl",))
    stub = app.in_front_with_selected("CoreMatchers.java", "anything")
    expect_equal(app.active_document_tab(), "org/hamcrest/CoreMatchers.java", "the stub's tab")
    expect("class CoreMatchers" in stub.text(), "the stub declares the class")
    leave(s, app)


@case
def definition_menu(s):
    """Search > Goto > Go To Definition on a name; on a name without a declaration, a message."""
    app = open_demo(s)
    editor = app.editor()
    editor.click_text("compute")
    app.menu("Search", "Goto", "Go To Definition")
    app.in_front_with_selected("Helper.java", "compute")
    # A name that declares nothing: the user is told so.
    app.to_front("Use.java")
    app.editor().click_text("missing")
    app.menu("Search", "Goto", "Go To Definition")
    question = app.question()
    expect(question.says('No declaration of "missing"'), f"the message says so: {question.text()!r}")
    question.press("OK")
    leave(s, app)


def tool(app, name):
    """The tool of the front editor window's tool bar (the others are not showing)."""
    return app.main_window().wait("push button", name)


def in_front_at(app, tab, line):
    """Waits for the tab in front, its editor focused with the caret on the 1-based line."""
    def shown():
        editor = app.focused_editor(editable=False)
        return (app.active_document_tab() == tab and editor is not None and editor.caret_line()[0] == line
                and editor)
    def where():
        editors = [(n.role, n.has("focused"), n.caret_line()) for n in app.main_window().walk() if n.role == "text"]
        return f"in front: {app.active_document_tab()!r}, editors: {editors}"
    return journey.wait_for(shown, f"{tab} in front at line {line}", timeout=30, describe=where)


@case
def back_and_forward_return_over_definitions_and_a_closed_file(s):
    """Navigate Backward returns to each place a definition was asked from, in the file or in another,
    and Navigate Forward goes again; a file closed since opens again where it was."""
    app = open_demo(s)
    editor = app.editor()
    expect(not tool(app, "Navigate Backward").enabled, "Back is greyed before any jump")
    # In the same file: twice(...) on line 14 leads to line 8.
    editor.click_text("twice(Helper")
    app.menu("Search", "Goto", "Go To Definition")
    in_front_at(app, "Use.java", 8)
    journey.wait_for(lambda: tool(app, "Navigate Backward").enabled, "Back to be enabled after a jump")
    expect(not tool(app, "Navigate Forward").enabled, "Forward is greyed at the newest place")
    tool(app, "Navigate Backward").click()
    in_front_at(app, "Use.java", 14)
    journey.wait_for(lambda: tool(app, "Navigate Forward").enabled, "Forward to be enabled after Back")
    tool(app, "Navigate Forward").click()
    in_front_at(app, "Use.java", 8)

    # Into another file, and back.
    app.editor().click_text("compute")
    app.menu("Search", "Goto", "Go To Definition")
    app.in_front_with_selected("Helper.java", "compute")
    tool(app, "Navigate Backward").click()
    in_front_at(app, "Use.java", 14)

    # Helper.java closed: Forward opens it again at the definition.
    app.to_front("Helper.java")
    entry = app.menu_entry("File", "Open...")
    close = next(c for c in entry.parent().children() if c.name.startswith("Close ") and c.name != "Close All")
    close.click()
    journey.wait_for(lambda: "Helper.java" not in app.document_tabs(), "Helper.java to close", describe=app.describe)
    app.to_front("Use.java")
    journey.wait_for(lambda: tool(app, "Navigate Forward").enabled, "Forward to stay enabled")
    tool(app, "Navigate Forward").click()
    in_front_at(app, "Helper.java", 4)
    leave(s, app)


@case
def jsp_definition_and_creation_list(s):
    """In a JSP page: go to definition on a scriptlet's local selects its declaration in the page; a
    member list after a creation of a class named with its package in an expression."""
    path = journey.write_workspace(s.path("work", "Site"), "Site", {"site/Page.java": "package site;\nclass Page {}\n"},
                                   ["web/index.jsp"], web_pages={"index.jsp": PAGE})
    app = start_in_front(s, path, "index.jsp")
    editor = app.editor()
    editor.click_text("g %>", modifiers=("ctrl",))
    page = app.in_front_with_selected("index.jsp", "g")
    expect_equal(page.selection()[0], page.text().index("g = new Date()"), "the selection's start (the declaration)")
    page.click_text("    \n%>", into=0)
    s.key("End")
    s.type("%><%= new java.util.Date().")
    entries = app.member_list(timeout=90)
    expect("getTime()  -  long" in entries, f"a Date's members: {entries}")
    s.key("Escape")
    app.exit_discarding_changes()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
