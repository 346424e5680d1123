#!/usr/bin/python3
"""Member lists as a Java developer meets them: after a "." in a class and in a JSP page's scriptlet,
typed quickly or slowly, over the JDK, a jar and the project, then built with javac."""
import os
import re
import subprocess
import time

import journey
from journey import case, expect, expect_equal
from assist_steps import PAGE, leave, open_at_the_blank_line, open_demo, start_in_front


@case
def member_lists(s):
    """Member lists after a qualified parameter and a generic instance creation; a method chosen."""
    app = open_demo(s)
    editor = app.editor()
    # Inside take(java.util.List<String> names): its members, read through <String>, each once,
    # without what a List value cannot use there.
    editor.click_text("        \n    }\n}", into=0)
    s.key("End")
    s.type("names.")
    entries = app.member_list(timeout=90)
    expect("add(java.lang.String)  -  boolean" in entries, f"add reads through <String>: {entries}")
    expect("get(int)  -  java.lang.String" in entries, f"get gives a String: {entries}")
    expect(len(entries) == len(set(entries)), f"each entry once: {entries}")
    for absent in ("copyOf", "of(", "clone()", "finalize()"):
        expect(not any(e.startswith(absent) for e in entries), f"{absent} is not offered on a List value: {entries}")
    # The unfinished "names." goes again before the next statement.
    s.key("Escape", *["BackSpace"] * len("names."))
    s.type("new ArrayList<String>().")
    entries = app.member_list()
    expect("size()  -  int" in entries, f"the created list's members: {entries}")
    # A method chosen with "." goes in called, and the next list is of its result.
    s.type("toStri")
    s.type(".")
    journey.wait_for(lambda: app.editor().current_line_text().strip() == "new ArrayList<String>().toString().",
                     "the call inserted", describe=lambda: repr(app.editor().current_line_text()))
    entries = app.member_list()
    expect("length()  -  int" in entries, f"the String's members: {entries}")
    s.key("Escape", "ctrl+s")
    leave(s, app)


@case
def interface_statics_list(s):
    """After an interface named directly, its static members: java.util.List's of and copyOf."""
    app = open_demo(s)
    editor = app.editor()
    editor.click_text("        \n    }\n}", into=0)
    s.key("End")
    s.type("java.util.List.")
    entries = app.member_list(timeout=90)
    for entry in ("of()  -  java.util.List", "copyOf(java.util.Collection)  -  java.util.List"):
        expect(entry in entries, f"{entry!r} is offered: {entries}")
    s.key("Escape", *["BackSpace"] * len("java.util.List."))
    s.type("java.util.Comparator.")
    entries = app.member_list()
    expect(any(e.startswith("comparing(") for e in entries), f"Comparator's comparing is offered: {entries}")
    s.key("Escape")
    app.exit_discarding_changes()
    s.check_stderr(app)


def shown_list(app):
    """The member list's list object once it shows entries."""

    def find():
        for window in app.windows():
            if window.role in ("window", "frame") and not journey._has_menu_bar(window):
                for found in window.find_all("list"):
                    if any(c.role == "list item" and c.name for c in found.children()):
                        return found
        return None

    return journey.wait_for(find, "a member list", 90, describe=app.describe)


@case
def member_list_resized_by_its_corner(s):
    """The member list's lower right corner resizes it as it is dragged, without choosing an entry;
    the next list opens at that size, and so does a list after a restart."""
    app = open_demo(s)
    editor = app.editor()
    editor.click_text("        \n    }\n}", into=0)
    s.key("End")
    s.type("names.")
    x, y, w, h = shown_list(app).extents()
    s.drag((x + w - 3, y + h - 3), (x + w + 117, y + h + 77))
    journey.wait_for(lambda: shown_list(app).extents()[2:] == (w + 120, h + 80), "the list to grow by the drag",
                     describe=lambda: f"{shown_list(app).extents()} from {(x, y, w, h)}")
    s.screenshot("member-list-resized", (x - 20, y - 30, w + 180, h + 140))
    expect(editor.current_line_text().strip() == "names.", f"no entry chosen: {editor.current_line_text()!r}")
    s.key("Escape", "BackSpace")
    s.type(".")
    expect_equal(shown_list(app).extents()[2:], (w + 120, h + 80), "the next list's size")
    s.key("Escape", *["BackSpace"] * len("names."), "ctrl+s")
    leave(s, app)

    app = s.start(s.path("work", "Demo", "Demo.cws"))
    journey.wait_for(lambda: app.active_document_tab() == "Use.java", "Use.java in front", describe=app.describe)
    app.document_text().click()
    editor = app.editor()
    editor.click_text("        \n    }\n}", into=0)
    s.key("End")
    s.type("names.")
    expect_equal(shown_list(app).extents()[2:], (w + 120, h + 80), "the list's size after a restart")
    s.key("Escape", *["BackSpace"] * len("names."), "ctrl+s")
    leave(s, app)


@case
def jsp_list(s):
    """A member list in a JSP page's scriptlet."""
    path = journey.write_workspace(s.path("work", "Site"), "Site", {"site/Page.java": "package site;\nclass Page {}\n"},
                                   ["web/index.jsp"], web_pages={"index.jsp": PAGE})
    app = start_in_front(s, path, "index.jsp")
    editor = app.editor()
    editor.click_text("    \n%>", into=0)
    s.key("End")
    s.type("g.")
    entries = app.member_list(timeout=90)
    expect("getTime()  -  long" in entries, f"a Date's members: {entries}")
    s.key("Escape", "ctrl+s")
    leave(s, app)


NAMES = """package site;

import java.util.ArrayList;
import java.util.List;

public class Names {
    void run() {
        List<String> names = new ArrayList<String>();
        
    }
}
"""


READING = "Reading the class path ..."


@case
def a_list_asked_for_right_after_start(s):
    """A member list asked for as soon as the window shows, while the JDK's classes may still be
    read: on a new home in a Java file, after a restart in a JSP page's scriptlet. The list comes;
    until it does the status bar says why, and says "Ready" once it came; standard error stays empty."""
    root = s.path("work", "Site")
    sessions = [
        ("src/site/Names.java", "Names.java", "        \n    }\n}", "names.", "add(java.lang.String)  -  boolean"),
        ("web/index.jsp", "index.jsp", "    \n%>", "g.", "getTime()  -  long"),
    ]
    for opened, tab, anchor, typed, wanted in sessions:
        # The same home each time: the second start is a restart.
        path = journey.write_workspace(root, "Site", {"site/Names.java": NAMES}, [opened],
                                       web_pages={"index.jsp": PAGE})
        app = start_in_front(s, path, tab)
        editor = app.editor()
        editor.click_text(anchor, into=0)
        s.key("End")
        s.type(typed)
        said = []

        def listed_or_said():
            entries = app.shown_member_list()
            message = (app.status_texts() or [""])[0]
            if not said or said[-1] != message:
                said.append(message)
            return entries

        # A person waits as long as the status bar says the program is working for it.
        entries = journey.wait_for(listed_or_said, f"a member list after {typed!r} in {tab}", timeout=90,
                                   describe=lambda: f"the status bar said {said}")
        expect(wanted in entries, f"{wanted!r} in {tab}: {entries}")
        if READING in said:
            journey.wait_for(lambda: (app.status_texts() or [""])[0] != READING, "the status bar to stop reading",
                             describe=lambda: f"the status bar says {app.status_texts()}")
        s.key("Escape")
        app.exit_discarding_changes()
        s.check_stderr(app, empty=True)


OVERLOADS = """package demo;

public class Helper {
    public static int compute() {
        return 42;
    }

    public static int compute(int n) {
        return n;
    }

    public static int compute(int a, int b) {
        return a + b;
    }
}
"""


CALLS = """package demo;

import org.hamcrest.CoreMatchers;
import org.hamcrest.Matcher;

public class Calls {
    void run(Matcher<String> elementMatcher) {
        
    }
}
"""


CALLS_PAGE = """<%@ page import="demo.Helper, org.hamcrest.CoreMatchers, org.hamcrest.Matcher" %>
<html><body>
<%
    Matcher<String> elementMatcher = CoreMatchers.equalTo("x");
    
%>
</body></html>
"""


def type_calls(s, app, editor):
    """On the caret's empty line: "Helper." and, once its list shows, "comp(1);" at 25 ms a key; then
    the same with "CoreMatchers." and "everyItem(elementMatcher);". Each "(" goes in once, after the
    entry's name: the three compute overloads share one name."""
    s.type("Helper.")
    entries = app.member_list(timeout=120)
    expect(sum(e.startswith("compute(") for e in entries) == 3, f"the three compute overloads: {entries}")
    s.type("comp(1);", delay_ms=25)
    journey.wait_for(lambda: editor.current_line_text().strip() == "Helper.compute(1);", "one call of compute",
                     describe=lambda: repr(editor.current_line_text()))
    s.key("Return")
    s.type("CoreMatchers.")
    entries = app.member_list(timeout=60)
    expect(any(e.startswith("everyItem(") for e in entries), f"everyItem is listed: {entries}")
    s.type("everyItem(elementMatcher);", delay_ms=25)
    journey.wait_for(lambda: editor.current_line_text().strip() == "CoreMatchers.everyItem(elementMatcher);",
                     "one call of everyItem", describe=lambda: repr(editor.current_line_text()))


# The two lines type_calls leaves, each call once.


TWO_CALLS = r"\n[ \t]*Helper\.compute\(1\);\n[ \t]*CoreMatchers\.everyItem\(elementMatcher\);\n"


def calls_typed_in(s, sources, opened, line_end, web_pages=None):
    """Types the calls of type_calls on the empty line that `line_end` begins in the file `opened` (a
    path in the project) of a project with Helper and the hamcrest jar; saves and answers the file's
    text on disk."""
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", dict(sources, **{"demo/Helper.java": OVERLOADS}),
                                   [opened], web_pages=web_pages, classpath=[journey.hamcrest()])
    app = start_in_front(s, path, os.path.basename(opened))
    editor = app.editor()
    editor.click_text(line_end, into=0)
    s.key("End")
    type_calls(s, app, editor)
    s.key("ctrl+s")
    leave(s, app)
    return journey.read(s.path("work", "Demo", *opened.split("/")))


@case
def open_parenthesis_after_a_listed_name(s):
    """A "(" typed while the member list is open, in a Java file: the name once, the "(" once."""
    saved = calls_typed_in(s, {"demo/Calls.java": CALLS}, "src/demo/Calls.java", "        \n    }\n}")
    expect(re.search(TWO_CALLS, saved) is not None, f"the file saved: {saved}")


@case
def open_parenthesis_after_a_listed_name_in_a_page(s):
    """The same in a JSP page's scriptlet."""
    saved = calls_typed_in(s, {}, "web/calls.jsp", "    \n%>", web_pages={"calls.jsp": CALLS_PAGE})
    expect(re.search(TWO_CALLS, saved) is not None, f"the page saved: {saved}")


BAG = """package org.lib;

public interface Bag {
    int getCount(Object object);

    boolean add(Object object, int copies);
}
"""


COUNTER = """package org.lib;

public class Counter {
    int count(Bag bag) {
        
    }
}
"""


SHARED = """package demo;

import java.util.ArrayList;
import java.util.List;

public class Shared {
    String run(String s) {
        List<String> names = new ArrayList<String>();
        
        return s;
    }
}
"""


SHARED_PAGE = """<%@ page import="java.util.*" %>
<html><body>
<%
    List<String> names = new ArrayList<String>();
    
%>
<p><%= names %></p>
</body></html>
"""


GREETER = """package site;

public class Greeter {
    public static String hello() {
        return "hello";
    }

    public static String help() {
        return "help";
    }
}
"""


def save_build_and_exit(s, app, root, built):
    """Saves the document in front, builds the project, checks that `built` was compiled without
    errors, and exits."""
    s.key("Escape", "ctrl+s")
    build = app.build_project()
    expect(">Build Process Completed" in build and "error" not in build, f"the build completed without errors:\n{build}")
    expect(os.path.exists(os.path.join(root, "output", "classes", "demo", f"{built}.class")), f"{built} was built")
    leave(s, app)


def list_holding(app, entry, timeout=60):
    """The member list's entries once one of them begins with `entry` (a list after a "." chosen
    replaces the last)."""
    return journey.wait_for(
        lambda: (lambda e: e if e and any(x.startswith(entry) for x in e) else None)(app.member_list(timeout=timeout)),
        f"a member list holding {entry!r}", timeout, describe=app.describe)


def type_through_lists(s, app, editor, steps):
    """Each step on a new line: the text up to a ".", then, once the list holding the entry shows, the rest
    at a person's pace; the line must read as wanted."""
    for before, entry, rest, wanted in steps:
        s.type(before)
        list_holding(app, entry, timeout=120)
        journey.journey_pause(0.5)  # a person reads the list
        s.type(rest, delay_ms=60)
        journey.wait_for(lambda: editor.current_line_text().strip() == wanted, f"the line {wanted!r}",
                         describe=lambda: repr(editor.current_line_text()))
        s.key("Return")


@case
def shared_prefix_names_then_build(s):
    """Letters that several names share, then "(", a blank or ".": the highlighted entry's name goes in,
    then the character; the project builds."""
    app, editor = open_at_the_blank_line(s, "Shared", SHARED)
    root = s.path("work", "Demo")
    type_through_lists(s, app, editor, [
        # add and addAll share "ad"; contains and containsAll "con"; toUpperCase has two overloads.
        ("names.", "addAll(", "ad(s);", "names.add(s);"),
        ("boolean has = names.", "containsAll(", "con(s);",
         "boolean has = names.contains(s);"),
        ("s = s.", "toUpperCase(", "toU();", "s = s.toUpperCase();"),
        # MAX_VALUE and MIN_VALUE (and max, min) share "M"; a blank closes the list.
        ("int max = Integer.", "MAX_VALUE", "M - 1;", "int max = Integer.MAX_VALUE - 1;"),
    ])
    # getProperties and getProperty share "getP"; "." goes on to the list of what the call gives.
    s.type("s = System.")
    list_holding(app, "getProperties()", timeout=120)
    journey.journey_pause(0.5)
    s.type("getP.", delay_ms=60)
    list_holding(app, "stringPropertyNames()")
    s.type("getProperty(s) + max + has;", delay_ms=60)
    wanted = "s = System.getProperties().getProperty(s) + max + has;"
    journey.wait_for(lambda: editor.current_line_text().strip() == wanted, f"the line {wanted!r}",
                     describe=lambda: repr(editor.current_line_text()))
    save_build_and_exit(s, app, root, "Shared")


INFERRED = """package demo;

import java.util.Collections;

public class Inferred {
    int run(String s, String[] words) {
        String t = Collections.singletonList(s).get(0);
        int n = words.clone();
        return n;
    }
}
"""


@case
def lists_after_a_generic_call_and_an_array_copy_then_build(s):
    """The list after a generic method's call lists what its arguments make it give (a String's members
    after singletonList(s).get(0).); after an array's clone() the array's; each chosen at a person's pace
    after a "." typed before a line's ";", and the project builds."""
    root = s.path("work", "Demo")
    path = journey.write_workspace(root, "Demo", {"demo/Inferred.java": INFERRED}, ["src/demo/Inferred.java"])
    app = start_in_front(s, path, "Inferred.java")
    editor = app.editor()
    # Each line's ";" is clicked, and a "." typed before it.
    for end, entry, rest, wanted in [
        # Were T not inferred from s, get(0) would give an Object, which has no toUpperCase().
        (";\n        int n", "toUpperCase(", "toU()", "String t = Collections.singletonList(s).get(0).toUpperCase();"),
        (";\n        return n", "length", "le + t.length()", "int n = words.clone().length + t.length();"),
    ]:
        editor.click_text(end, into=0)
        s.type(".")
        list_holding(app, entry, timeout=120)
        journey.journey_pause(0.5)  # a person reads the list
        s.type(rest, delay_ms=60)
        journey.wait_for(lambda: editor.current_line_text().strip() == wanted, f"the line {wanted!r}",
                         describe=lambda: repr(editor.current_line_text()))
    save_build_and_exit(s, app, root, "Inferred")


CHAINED = """package demo;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public class Chained {
    String run(String s) {
        List<String> names = new ArrayList<String>();
        
        return s;
    }
}
"""


CHAINED_PAGE = """<%@ page import="java.util.*" %>
<html><body>
<%
    List<String> names = new ArrayList<String>();
    String s = "x";
    
%>
</body></html>
"""


def open_at_the_line_end(s, sources, opened, line_end, web_pages=None):
    """A project of `sources` (and `web_pages`) with `opened` in front, the caret at the end of the line
    that `line_end` begins, as a person clicks there."""
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", sources, [opened], web_pages=web_pages)
    app = start_in_front(s, path, os.path.basename(opened))
    editor = app.editor()
    editor.click_text(line_end, into=0)
    s.key("End")
    return app, editor


def chained_lists_typed_quickly(s, sources, opened, line_end, web_pages=None):
    """Lists asked for one after another at typing speed, one of them left before it answers (a class's
    list closed with Escape and its text erased), on the empty line that `line_end` begins: what a
    fill-up character puts in is the entry highlighted in the list shown, never one of an earlier
    list, and each list comes."""
    app, editor = open_at_the_line_end(s, sources, opened, line_end, web_pages)
    for left, before, entry, rest, wanted in [
        ("Collections.", "names.get(0).", "toUpperCase(", "toU();", "names.get(0).toUpperCase();"),
        ("java.util.Arrays.", "s = s.", "trim(", "tri();", "s = s.trim();"),
        ("java.nio.file.Files.", "int n = names.get(0).", "toLowerCase(", "toL().length();",
         "int n = names.get(0).toLowerCase().length();"),
        ("java.util.stream.Collectors.", "names.", "isEmpty(", "isE();", "names.isEmpty();"),
    ]:
        # The class's members are read for the first time: its answer comes while the next lists are
        # asked.
        s.type(left, delay_ms=10)
        s.key("Escape", delay_ms=10)
        s.key(*["BackSpace"] * len(left), delay_ms=10)
        s.type(before, delay_ms=10)
        list_holding(app, entry, timeout=120)
        s.type(rest, delay_ms=25)
        journey.wait_for(lambda: editor.current_line_text().strip() == wanted, f"the line {wanted!r}",
                         describe=lambda: repr(editor.current_line_text()))
        s.key("Escape", "End", "Return")
    s.key("ctrl+s")
    leave(s, app)


@case
def chained_lists_typed_quickly_in_a_class(s):
    chained_lists_typed_quickly(s, {"demo/Chained.java": CHAINED}, "src/demo/Chained.java", "        \n        return")


@case
def chained_lists_typed_quickly_in_a_page(s):
    chained_lists_typed_quickly(s, {}, "web/chained.jsp", "    \n%>", web_pages={"chained.jsp": CHAINED_PAGE})


def letters_typed_before_the_list_answers(s, sources, opened, line_end, web_pages=None):
    """A name's first letters typed right after the "." in one go, before the list answers (the first
    list of a session reads its classes): the list of what is before the "." still comes, on the entry
    the letters begin, and "(" takes it."""
    app, editor = open_at_the_line_end(s, sources, opened, line_end, web_pages)
    for before, entry, rest, wanted in [
        ("names.ad", "addAll(", "(s);", "names.add(s);"),
        ("s = s.toU", "toUpperCase(", "();", "s = s.toUpperCase();"),
        ("int n = java.util.Collections.emptyList().si", "size(", "() + s.le", None),
    ]:
        s.type(before, delay_ms=5)
        list_holding(app, entry, timeout=120)
        s.type(rest, delay_ms=25)
        if wanted is None:
            # Typed on again at once: the next list comes the same way.
            list_holding(app, "length(", timeout=120)
            s.type("();", delay_ms=25)
            wanted = "int n = java.util.Collections.emptyList().size() + s.length();"
        journey.wait_for(lambda: editor.current_line_text().strip() == wanted, f"the line {wanted!r}",
                         describe=lambda: repr(editor.current_line_text()))
        s.key("Escape", "End", "Return")
    s.key("ctrl+s")
    leave(s, app)


@case
def letters_typed_before_the_list_answers_in_a_class(s):
    letters_typed_before_the_list_answers(s, {"demo/Chained.java": CHAINED}, "src/demo/Chained.java",
                                          "        \n        return")


@case
def letters_typed_before_the_list_answers_in_a_page(s):
    letters_typed_before_the_list_answers(s, {}, "web/chained.jsp", "    \n%>",
                                          web_pages={"chained.jsp": CHAINED_PAGE})


@case
def shared_prefix_names_in_a_page(s):
    """The same in a JSP page's scriptlet: "names.ad(" gives names.add(; and after a class of the project
    named with its package."""
    root = s.path("work", "Site")
    path = journey.write_workspace(root, "Site", {"site/Greeter.java": GREETER}, ["web/shared.jsp"],
                                   web_pages={"shared.jsp": SHARED_PAGE})
    app = start_in_front(s, path, "shared.jsp")
    editor = app.editor()
    editor.click_text("    \n%>", into=0)
    s.key("End")
    type_through_lists(s, app, editor, [
        ("names.", "addAll(", "ad(\"x\");", "names.add(\"x\");"),
        ("boolean has = names.", "containsAll(", "con(\"x\");",
         "boolean has = names.contains(\"x\");"),
        ("String greeting = site.Greeter.", "help(", "hel();", "String greeting = site.Greeter.hello();"),
    ])
    s.key("ctrl+s")
    leave(s, app)
    saved = journey.read(os.path.join(root, "web", "shared.jsp"))
    expect(re.search(r'\n[ \t]*names\.add\("x"\);\n[ \t]*boolean has = names\.contains\("x"\);\n'
                     r'[ \t]*String greeting = site\.Greeter\.hello\(\);\n', saved), f"the page saved: {saved}")


@case
def member_list_in_a_file_of_a_project_not_active(s):
    """After a restart with another project active, a file of the other project still gets the members
    of its project's own types."""
    folder = s.path("work", "two")
    journey.write(os.path.join(folder, "app", "src", "app", "Main.java"), "package app;\npublic class Main {}\n")
    journey.write(os.path.join(folder, "app", "app.cpj"), journey.project_xml())
    journey.write(os.path.join(folder, "lib", "src", "org", "lib", "Bag.java"), BAG)
    journey.write(os.path.join(folder, "lib", "src", "org", "lib", "Counter.java"), COUNTER)
    journey.write(os.path.join(folder, "lib", "lib.cpj"), journey.project_xml())
    workspace = journey.write_workspace_of(folder, "two", ["app/app.cpj", "lib/lib.cpj"])
    journey.write(workspace.replace(".cws", ".cwi"),
                  '<?xml version="1.0" encoding="UTF-8" ?>\n<project version="010100">\n'
                  '    <target name="workspacelayout">\n        <openeddocuments>\n'
                  '            <file>\n                <path>./lib/src/org/lib/Counter.java</path>\n'
                  '                <lineno>1</lineno>\n            </file>\n        </openeddocuments>\n'
                  '        <activedocument>./lib/src/org/lib/Counter.java</activedocument>\n    </target>\n'
                  '    <target name="bookmarks" nextnewbookmarkid="0">\n    </target>\n</project>\n')
    app = s.start(workspace)
    journey.wait_for(lambda: app.active_document_tab() == "Counter.java", "Counter.java in front",
                     describe=app.describe)
    app.document_text().click()
    editor = app.editor()
    editor.click_text("        \n    }\n}", into=0)
    s.key("End")
    s.type("bag.")
    entries = app.member_list(timeout=90)
    for start in ("getCount(", "add("):
        expect(any(e.startswith(start) for e in entries), f"{start!r} is offered for the project's own interface: {entries}")
    s.key("Escape")
    app.exit_discarding_changes()
    s.check_stderr(app)


TOMCAT_HOME = "/usr/share/tomcat10"
# A Tomcat server profile as the Server Profiles dialog keeps it, with the API archives of its kind.


SERVER_SETTINGS = f"""<settings>
    <servers>
        <server type="1" name="Tomcat 10" homepath="{TOMCAT_HOME}" port="8080" cmdStartup="[$HOME]/bin/catalina.sh run" cmdShutdown="[$HOME]/bin/shutdown.sh">
            <classpath path="./lib/jsp-api.jar" />
            <classpath path="./lib/servlet-api.jar" />
        </server>
    </servers>
</settings>
"""


REPLY = """package shop;

import jakarta.servlet.http.HttpServlet;
import jakarta.servlet.http.HttpServletResponse;

public class Reply extends HttpServlet {
    void answer(HttpServletResponse resp) {
        
    }
}
"""


@case
def member_list_of_the_servers_api_in_a_web_project(s):
    """A web project compiles against its server profile's archives (the servlet API of Tomcat) and
    names no JDK of its own: its editor knows what its build knows."""
    journey.write(os.path.join(s.config, "talvor", "settings.xml"), SERVER_SETTINGS)
    folder = s.path("work", "shop")
    journey.write(os.path.join(folder, "web", "index.html"), "<html><body>shop</body></html>\n")
    journey.write(os.path.join(folder, "src", "shop", "Reply.java"), REPLY)
    journey.write(os.path.join(folder, "shop.cpj"), f"""<?xml version="1.0" encoding="UTF-8" ?>
<project type="2" version="010100">
    <target name="compile_project">
        <javac outputpath="./output">
            <src path="./src" />
            <webpages path="./web" />
        </javac>
    </target>
    <target name="proj" />
    <target name="serverprofiles">
        <serverprofile name="Tomcat 10" iscore="0" homepath="{TOMCAT_HOME}" cmdStartup="[$HOME]/bin/catalina.sh run" cmdShutdown="[$HOME]/bin/shutdown.sh" isExt="0" port="8080" />
    </target>
</project>
""")
    workspace = journey.write_workspace_of(folder, "shop", ["shop.cpj"])
    app = s.start(workspace, os.path.join(folder, "src", "shop", "Reply.java"))
    journey.wait_for(lambda: app.active_document_tab() == "Reply.java", "Reply.java in front", describe=app.describe)
    app.document_text().click()
    editor = app.editor()
    editor.click_text("        \n    }\n}", into=0)
    s.key("End")
    s.type("resp.")
    entries = app.member_list(timeout=120)
    for start in ("setStatus(", "getWriter("):
        expect(any(e.startswith(start) for e in entries), f"{start!r} of the servlet API is offered: {entries}")
    s.key("Escape")
    app.exit_discarding_changes()
    s.check_stderr(app)


BOUND = """package demo;

import java.util.List;

public class Bound {
    int run(List<? extends String[]> l) {
        
        return 0;
    }
}
"""


@case
def a_wildcards_array_bound_lists_the_arrays_members_but_no_elements(s):
    """Through List<? extends String[]> an element is, for javac, a type variable bounded by String[]:
    after "l.get(0)." the list offers the array's length and Object's members, not a String's; its clone()
    is an Object; "l.get(0)[0]." lists nothing, as javac refuses to index it. The lines written through
    the lists compile; the refused ones do not."""
    app, editor = open_at_the_blank_line(s, "Bound", BOUND)
    root = s.path("work", "Demo")
    s.type("int n = l.get(0).")
    entries = list_holding(app, "length", timeout=120)
    expect(any(e.startswith("clone(") for e in entries), f"Object's clone() is offered: {entries}")
    expect(not any(e.startswith(("charAt(", "isEmpty(")) for e in entries), f"no member of a String: {entries}")
    s.type("le + 1;", delay_ms=60)
    journey.wait_for(lambda: editor.current_line_text().strip() == "int n = l.get(0).length + 1;",
                     "the line with length", describe=lambda: repr(editor.current_line_text()))
    s.key("Escape", "Return")
    # Its clone() is an Object, no array.
    s.type("Object o = l.get(0).clone().")
    asked = time.monotonic()
    entries = list_holding(app, "getClass(")
    answered = time.monotonic() - asked
    expect(not any(e.startswith("length") for e in entries), f"the clone is no array: {entries}")
    s.type("getC();", delay_ms=60)
    journey.wait_for(lambda: editor.current_line_text().strip() == "Object o = l.get(0).clone().getClass();",
                     "the line with getClass", describe=lambda: repr(editor.current_line_text()))
    s.key("Escape", "Return")
    # An element of it cannot be had: no list comes, where a list did within `answered` seconds.
    refused = "boolean e = l.get(0)[0]."
    s.type(refused)
    deadline = time.monotonic() + max(5.0, 4 * answered)
    while time.monotonic() < deadline:
        shown = app.shown_member_list()
        expect(not shown, f"nothing is offered after {refused!r}: {shown}")
        journey.journey_pause(0.25)
    # The same place without the index lists again.
    s.key(*["BackSpace"] * len("[0]."))
    s.type(".")
    list_holding(app, "length")
    s.key("Escape", *["BackSpace"] * len("boolean e = l.get(0)."))
    journey.wait_for(lambda: editor.current_line_text().strip() == "", "the refused line erased",
                     describe=lambda: repr(editor.current_line_text()))
    s.key("ctrl+s")
    saved = os.path.join(root, "src", "demo", "Bound.java")
    journey.wait_for(lambda: "getClass();" in journey.read(saved), "the file saved", describe=app.describe)
    leave(s, app)

    compiled = subprocess.run(["javac", "-d", s.path("classes"), saved], capture_output=True, text=True, timeout=180)
    expect(compiled.returncode == 0, f"javac compiles the lines written:\n{compiled.stderr}\n{journey.read(saved)}")
    # What the lists did not offer, javac refuses.
    refused_source = journey.write(s.path("refused", "demo", "Bound.java"), journey.read(saved).replace(
        "return 0;", "boolean e = l.get(0)[0].isEmpty();\n        return l.get(0).clone().length;"))
    compiled = subprocess.run(["javac", "-d", s.path("refused-classes"), refused_source], capture_output=True,
                              text=True, timeout=180)
    expect(compiled.returncode != 0 and "array required" in compiled.stderr and "symbol:   variable length"
           in compiled.stderr, f"javac refuses the element and the clone's length:\n{compiled.stderr}")


UNFINISHED = """package demo;

public class Unfinished {
    private int count;

    String run(String s) {
        
        return s;
    }
}
"""


@case
def member_list_after_a_line_without_its_semicolon(s):
    """A method chosen from a list with Enter leaves its line without ";"; the next line's list still comes,
    and so does the list after "this." below a declaration whose ";" is not typed yet."""
    app, editor = open_at_the_blank_line(s, "Unfinished", UNFINISHED)
    s.type("s = s.")
    list_holding(app, "substring(", timeout=120)
    journey.journey_pause(0.5)  # a person reads the list
    s.type("substri", delay_ms=60)
    s.key("Return")
    journey.wait_for(lambda: editor.current_line_text().strip() == "s = s.substring()", "the call written",
                     describe=lambda: repr(editor.current_line_text()))
    s.key("End", "Return")
    s.type("int n = s.")
    entries = list_holding(app, "length(")
    expect(any(e.startswith("isEmpty(") for e in entries), f"a String's members are offered: {entries}")
    s.key("Escape", "End", "Return")
    s.type("int k = 1")
    s.key("Return")
    s.type("this.")
    entries = list_holding(app, "count")
    expect(any(e.startswith("run(") for e in entries), f"the class's members are offered: {entries}")
    s.key("Escape")
    app.exit_discarding_changes()
    s.check_stderr(app)


FIND = """package demo;

public class Find {
    public int alpha() {
        return 1;
    }

}
"""


CALLER = """package demo;

public class Caller {
    int run(Find f) {
        
        return 0;
    }
}
"""


@case
def a_method_typed_then_closed_unsaved_is_no_longer_listed(s):
    """gamma() typed into the open Find.java is listed after "f." in another file at once; Find.java
    closed with No to saving, that list offers Find's methods without gamma, and a call of one chosen
    there builds."""
    root = s.path("work", "Demo")
    path = journey.write_workspace(root, "Demo", {"demo/Find.java": FIND, "demo/Caller.java": CALLER},
                                   ["src/demo/Find.java", "src/demo/Caller.java"])
    app = start_in_front(s, path, "Find.java")
    find = app.editor()
    find.click_text("    }\n\n}", into=len("    }\n"))
    s.type("    public int gamma() { return 3; }")
    journey.wait_for(lambda: "gamma()" in find.text(), "gamma() typed", describe=app.describe)
    # The outline shows the typed method once the program has read it.
    frame = app.main_window()
    frame.wait("page tab", "Outline").click()
    frame.wait("tree item", "gamma()", timeout=60)

    def list_after_f(tab):
        """Caller.java in front by its tab, "f." typed on its blank line; answers the list once it
        offers alpha."""
        app.to_front(tab)
        caller = app.editor()
        caller.click_text("        \n        return", into=0)
        s.key("End")
        s.type("f.")
        return caller, list_holding(app, "alpha(", timeout=120)

    # The unsaved method is offered at once.
    caller, entries = list_after_f("Caller.java")
    expect(any(e.startswith("gamma()") for e in entries), f"the typed gamma() is offered: {entries}")
    s.key("Escape", "BackSpace", "BackSpace")

    # Find.java closed, its change not saved: the file keeps what it held.
    # Both files are marked changed ("*") on their tabs.
    app.to_front("Find.java*")
    app.menu("File", "Close Find.java")
    app.question().press("No")
    journey.wait_for(lambda: not any(t.startswith("Find.java") for t in app.document_tabs()), "Find.java to close",
                     describe=app.describe)
    expect("gamma" not in journey.read(os.path.join(root, "src", "demo", "Find.java")), "Find.java was not saved")

    # The list offers what the file holds, and the call chosen there builds.
    caller, entries = list_after_f("Caller.java*")
    expect(not any(e.startswith("gamma") for e in entries), f"gamma() is no longer offered: {entries}")
    journey.journey_pause(0.5)  # a person reads the list
    s.type("alph();", delay_ms=60)
    journey.wait_for(lambda: caller.current_line_text().strip() == "f.alpha();", "the call written",
                     describe=lambda: repr(caller.current_line_text()))
    save_build_and_exit(s, app, root, "Caller")


if __name__ == "__main__":
    journey.main()
