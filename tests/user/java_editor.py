#!/usr/bin/python3
"""The Java editor on a project's file as a person uses it: its context menu, Next Method, the member
list while a qualified name is typed, Organize Imports from the Edit menu and the class it chooses of
several of one name, and the tips over the text: the preview of a collapsed block under the pointer
(Java and JSP), the call tip after "(", what it reads for a JDK method, and when it goes."""
import os
import shutil
import subprocess
import tarfile
import time

import journey
from journey import case, expect, expect_equal

# A class-path archive with a package and a sub-package, as a servlet library has them.
LIBRARY = {
    "jakarta/servlet/HttpConstraintElement.java":
        "package jakarta.servlet;\npublic class HttpConstraintElement {}\n",
    "jakarta/servlet/HttpMethodConstraintElement.java":
        "package jakarta.servlet;\npublic class HttpMethodConstraintElement {}\n",
    "jakarta/servlet/ServletRequest.java": "package jakarta.servlet;\npublic interface ServletRequest {}\n",
    "jakarta/servlet/http/HttpServletRequest.java":
        "package jakarta.servlet.http;\npublic interface HttpServletRequest extends jakarta.servlet.ServletRequest {}\n",
    "jakarta/servlet/http/HttpServlet.java": "package jakarta.servlet.http;\npublic abstract class HttpServlet {}\n",
}

HANDLER = """package web;

import java.util.Map;

public class Handler {
    HttpServlet servlet;
    int count;

    void first() {
        count = 1;
    }

    void second() {
        count = 2;
    }
}
"""



def make_library(s, jar, library, folder):
    """The archive `jar` of the classes javac compiles from `library` (path -> source) in `folder`."""
    sources = s.path(folder, "src")
    classes = s.path(folder, "classes")
    files = [journey.write(os.path.join(sources, name), text) for name, text in library.items()]
    os.makedirs(classes, exist_ok=True)
    os.makedirs(os.path.dirname(jar), exist_ok=True)
    subprocess.run(["javac", "-d", classes, *files], check=True)
    subprocess.run(["jar", "cf", jar, "-C", classes, "."], check=True)


def start_on_project_file(s, project, jar, library, relative, text):
    """A workspace of the project `project` with the archive `jar` of `library` on its class path and
    the source `relative` (to its src folder) holding `text`, open in front; returns the project's
    folder, the file's path and the program."""
    root = s.path("work", project)
    make_library(s, os.path.join(root, "lib", jar), library, project + "-library")
    journey.write(os.path.join(root, project + ".cpj"), journey.project_xml(classpath=(f"./lib/{jar}",)))
    workspace = journey.write_workspace_of(root, project, [project + ".cpj"])
    path = journey.write(os.path.join(root, "src", relative), text)
    app = s.start(workspace, path)
    name = os.path.basename(relative)
    journey.wait_for(lambda: name in app.document_tabs(), f"the {name} tab", describe=app.describe)
    return root, path, app


def line_of(text, start):
    """The 1-based number of the first line that starts with `start` (after its indentation)."""
    for number, line in enumerate(text.split("\n"), 1):
        if line.strip().startswith(start):
            return number
    raise journey.JourneyFailure(f"no line starts with {start!r} in:\n{text}")


@case
def java_commands_member_list_and_organize_imports(s):
    _, handler, app = start_on_project_file(s, "App", "servlet.jar", LIBRARY, "web/Handler.java", HANDLER)
    editor = app.editor()

    # The context menu over the text holds Go To Definition and Organize Imports.
    app.go_to_line(line_of(HANDLER, "count = 1;"))
    x, y, w, h = editor.line_extents(line_of(HANDLER, "count = 1;"))
    s.click_at(x + 4 * w, y + h // 2, button=3)
    menu = app.context_menu()
    entries = [item.name for item in menu.children()]
    for wanted in ("Go To Definition", "Organize Imports"):
        expect(wanted in entries, f"the context menu holds {wanted!r}: {entries}")
    s.key("Escape")

    # Ctrl+PgDn from inside first() goes to second(), Ctrl+PgUp back.
    s.key("ctrl+Next")
    journey.wait_for(lambda: editor.caret_line()[0] == line_of(HANDLER, "void second()"),
                     "the caret on second()'s line", describe=lambda: repr(editor.caret_line()))
    expect(editor.line_extents(line_of(HANDLER, "void second()"))[3] > 0, "second() is in view")
    s.key("ctrl+Prior")
    journey.wait_for(lambda: editor.caret_line()[0] == line_of(HANDLER, "void first()"),
                     "the caret on first()'s line", describe=lambda: repr(editor.caret_line()))

    # A qualified name typed through the member lists stays as typed: "." after "http" commits no
    # entry the typed word does not select.
    app.go_to_line(line_of(HANDLER, "count = 2;"))
    s.key("End", "Return")
    s.type("jakarta.servlet.", delay_ms=80)
    journey.journey_pause(1.5)  # a person looks at the list
    s.screenshot("member-list")
    s.type("http.HttpServletRequest request;", delay_ms=80)
    typed = "        jakarta.servlet.http.HttpServletRequest request;"
    journey.wait_for(lambda: typed in editor.text().split("\n"), "the typed line as typed",
                     describe=lambda: editor.text())

    # Edit > Organize Imports rewrites the imports and reports in the Build pane.
    app.menu("Edit", "Organize Imports")
    journey.wait_for(lambda: "import jakarta.servlet.http.HttpServlet;" in editor.text(),
                     "the import the code needs", describe=lambda: editor.text())
    expect("import java.util.Map;" not in editor.text(), "the unused import went")
    journey.wait_for(lambda: "Organize Imports done." in app.output_pane("Build").text(),
                     "the Build pane's report", describe=app.describe)

    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    expect_equal(journey.read(handler), HANDLER, "the file on disk (not saved)")
    s.check_stderr(app)


# A test class as JUnit's users write them: the annotation's import, and collections named without.
NAMES_TEST = """package lab;

import java.util.HashMap;
import java.util.Map;
import org.junit.Test;

public class NamesTest {
    @Test
    public void collects() {
        List<String> names = new ArrayList<String>();
        names.add("a");
    }

    @Test
    public void counts() {
        Map<String, Integer> counts = new HashMap<>();
        counts.put("a", 1);
    }
}
"""

# The test library's annotation, as JUnit's archive holds it.
JUNIT = {"org/junit/Test.java": "package org.junit;\nimport java.lang.annotation.*;\n"
                                "@Retention(RetentionPolicy.RUNTIME) @Target(ElementType.METHOD)\n"
                                "public @interface Test {}\n"}


@case
def organized_test_class_builds(s):
    root, test, app = start_on_project_file(s, "Lab", "junit.jar", JUNIT, "lab/NamesTest.java", NAMES_TEST)
    editor = app.editor()

    # Edit > Organize Imports: java.util's classes, the annotation's import kept, and those of the
    # diamond's line, which the parser does not read: the Build pane says why.
    app.menu("Edit", "Organize Imports")
    journey.wait_for(lambda: "import java.util.List;" in editor.text(), "the import of List",
                     describe=lambda: editor.text())
    organized = editor.text()
    for wanted in ("import org.junit.Test;", "import java.util.ArrayList;", "import java.util.List;",
                   "import java.util.HashMap;", "import java.util.Map;"):
        expect(wanted in organized, f"the organized text holds {wanted!r}:\n{organized}")
    expect("com.sun" not in organized and "Arrays.ArrayList" not in organized,
           f"no class of the JDK's internals, no private class:\n{organized}")
    report = journey.wait_for(lambda: (lambda t: t if "Organize Imports done." in t else None)(
        app.output_pane("Build").text()), "the Build pane's report", describe=app.describe)
    expect(">Warning: parts of the file could not be read, so no import was removed." in report,
           f"the report says why the imports stay:\n{report}")
    s.screenshot("organized-test-class")

    # Saved and built: javac compiles it.
    s.key("ctrl+s")
    journey.wait_for(lambda: "import java.util.List;" in journey.read(test), "the file saved",
                     describe=lambda: journey.read(test))
    build = app.build_project()
    expect(">Build Process Completed" in build and "error" not in build,
           f"the build completed without errors:\n{build}")
    expect(os.path.exists(os.path.join(root, "output", "classes", "lab", "NamesTest.class")), "the class file was written")

    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)




TABLE = """package lab;

import java.util.Map;

import java.io.Serializable;

public class Table<K extends Comparable<K>, V> implements Serializable {
    Map<K, V> rows;

    <T extends V> T pick(T... from) {
        return from[0];
    }

    class Cell<C extends Number> {
        C value;
    }
}
"""


@case
def organize_twice(s):
    """Organize Imports on a generic class: its own type parameters, its method's and its member class's
    are no missing names; the groups of imports become one block, with no alternative for a name written
    with type arguments; run again, the text stays as it is; saved, the project builds."""
    root = s.path("work", "Tables")
    path = journey.write_workspace(root, "Tables", {"lab/Table.java": TABLE}, ["src/lab/Table.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Table.java", "Table.java in front", describe=app.describe)
    editor = app.focus_editor()
    app.go_to_line(line_of(TABLE, "Map<K, V> rows;"))
    s.key("End", "Return")
    s.type("List<V> values;", delay_ms=80)
    journey.wait_for(lambda: "    List<V> values;" in editor.text().split("\n"), "the typed line",
                     describe=lambda: editor.text())

    app.menu("Edit", "Organize Imports")
    once = journey.wait_for(lambda: (lambda t: t if "import java.util.List;" in t else None)(editor.text()),
                            "the import of List", timeout=60, describe=lambda: editor.text())
    # java.awt.List takes no type arguments: no alternative to List<V>.
    expect("import java.io.Serializable;\nimport java.util.List;\n"
           "import java.util.Map;\n\npublic class Table" in once,
           f"one block of imports, one blank line after:\n{once}")
    report = journey.wait_for(lambda: (lambda t: t if "Organize Imports done." in t else None)(
        app.output_pane("Build").text()), "the Build pane's report", describe=app.describe)
    expect("missing" not in report, f"no name is missing:\n{report}")
    s.screenshot("organized-once")

    app.document_text().click()
    app.menu("Edit", "Organize Imports")
    journey.wait_for(lambda: app.output_pane("Build").text().count("Organize Imports done.") == 2,
                     "the Build pane's second report", timeout=60, describe=app.describe)
    editor = app.focus_editor()
    expect_equal(editor.text(), once, "the text after a second run")
    expect("missing" not in app.output_pane("Build").text(), "no name is missing the second time either")

    s.key("ctrl+s")
    table = os.path.join(root, "src", "lab", "Table.java")
    journey.wait_for(lambda: "import java.util.List;" in journey.read(table), "Table.java saved")
    build = app.build_project()
    expect(">Build Process Completed" in build and "error" not in build,
           f"the project builds without an error:\n{build}")
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


# A shop's project: a catalog package with a Label of its own beside java.awt's and a class with a
# member class, and a check that already draws on hamcrest's Matcher.
SHOP = {
    "shop/catalog/Product.java": """package shop.catalog;

public class Product {
    private final String name;

    public Product(String name) {
        this.name = name;
    }

    public String name() {
        return name;
    }
}
""",
    "shop/catalog/Label.java": """package shop.catalog;

public class Label {
    private final String text;

    public Label(String text) {
        this.text = text;
    }

    public String printed() {
        return "[" + text + "]";
    }
}
""",
    "shop/catalog/Catalog.java": """package shop.catalog;

public class Catalog {
    public static class Shelf {
        public String code() {
            return "A1";
        }
    }
}
""",
    "shop/check/AmountMatchers.java": """package shop.check;

import org.hamcrest.CoreMatchers;
import org.hamcrest.Matcher;

public class AmountMatchers {
    public static Matcher<Object> present() {
        return CoreMatchers.notNullValue();
    }
}
""",
    # Label: the catalog's, whose Product the file imports; List and Entry: java.util's; Shelf: the
    # catalog's member class.
    "shop/report/PriceList.java": """package shop.report;

import shop.catalog.Product;

public class PriceList {
    private final List<Label> labels = new ArrayList<Label>();

    public void add(Product product, Entry<String, Integer> price) {
        labels.add(new Label(product.name() + " " + price.getKey() + " " + price.getValue()));
    }

    public String first(Shelf shelf) {
        return shelf.code() + labels.get(0).printed();
    }
}
""",
    # Matcher: hamcrest's, as the project's other files import it, not java.util.regex's; Entry:
    # java.util's Map.Entry, though the file names nothing else of java.util.
    "shop/check/PriceCheck.java": """package shop.check;

public class PriceCheck {
    private final Matcher<Object> rule = AmountMatchers.present();

    public boolean accepts(Entry<String, Integer> price) {
        return rule.matches(price.getValue());
    }
}
""",
}


def organize_in_front(s, app, tab, first_import):
    """Brings the tab to the front, clicks into its text and chooses Edit > Organize Imports; answers the
    editor's text once it holds `first_import`, a line the command writes."""
    app.page_tab(tab).click()
    journey.wait_for(lambda: app.active_document_tab() == tab, f"{tab} in front", describe=app.describe)
    app.document_text().click()
    editor = app.editor()
    app.menu("Edit", "Organize Imports")
    return journey.wait_for(lambda: (lambda t: t if first_import in t.split("\n") else None)(editor.text()),
                            f"{first_import!r} in {tab}", timeout=60, describe=lambda: editor.text())


@case
def organize_imports_chooses_the_class_the_project_means(s):
    """Of several public classes of one name, Organize Imports writes the one the project means: the one
    of a package the file draws on, the one the project's other files import, java.util's before another
    package of the JDK; the others stay comments. A member class of the project's is imported through its
    outer class. Both files saved, the project builds."""
    root = s.path("work", "Shop")
    path = journey.write_workspace(root, "Shop", SHOP, ["src/shop/report/PriceList.java", "src/shop/check/PriceCheck.java"],
                                   classpath=(journey.hamcrest(),))
    app = s.start(path)
    journey.wait_for(lambda: {"PriceList.java", "PriceCheck.java"} <= set(app.document_tabs()), "both files open",
                     describe=app.describe)

    text = organize_in_front(s, app, "PriceList.java", "import shop.catalog.Label;")
    lines = text.split("\n")
    for wanted in ("import java.util.ArrayList;", "import java.util.List;", "import java.util.Map.Entry;",
                   "import shop.catalog.Catalog.Shelf;", "import shop.catalog.Label;", "import shop.catalog.Product;",
                   "  // import java.awt.Label;"):
        expect(wanted in lines, f"PriceList.java holds {wanted!r}:\n{text}")
    for unwanted in ("import java.awt.Label;", "import java.awt.List;", "import java.security.KeyStore.Entry;"):
        expect(unwanted not in lines, f"PriceList.java does not import {unwanted[7:-1]}:\n{text}")
    report = journey.wait_for(lambda: (lambda t: t if "Organize Imports done." in t else None)(
        app.output_pane("Build").text()), "the Build pane's report", describe=app.describe)
    duplicated = [line for line in report.split("\n") if "Warning: more than one class bears these names" in line]
    expect(duplicated and "Label" in duplicated[0].split(": ")[-1], f"the report names Label:\n{report}")
    s.screenshot("organized-price-list")
    s.key("ctrl+s")

    text = organize_in_front(s, app, "PriceCheck.java", "import org.hamcrest.Matcher;")
    lines = text.split("\n")
    for wanted in ("import java.util.Map.Entry;", "import org.hamcrest.Matcher;"):
        expect(wanted in lines, f"PriceCheck.java holds {wanted!r}:\n{text}")
    # java.util.regex.Matcher and KeyStore.Entry take no type arguments: no alternatives to
    # Matcher<Object> and Entry<String, Integer>.
    for unwanted in ("import java.util.regex.Matcher;", "import java.security.KeyStore.Entry;",
                     "  // import java.util.regex.Matcher;", "  // import java.security.KeyStore.Entry;"):
        expect(unwanted not in lines, f"PriceCheck.java does not import {unwanted[7:-1]}:\n{text}")
    journey.wait_for(lambda: app.output_pane("Build").text().count("Organize Imports done.") == 2,
                     "the Build pane's second report", describe=app.describe)
    s.screenshot("organized-price-check")
    s.key("ctrl+s")

    for relative, wanted in (("shop/report/PriceList.java", "import shop.catalog.Label;"),
                             ("shop/check/PriceCheck.java", "import org.hamcrest.Matcher;")):
        saved = os.path.join(root, "src", *relative.split("/"))
        journey.wait_for(lambda: wanted in journey.read(saved), f"{relative} saved", describe=lambda: journey.read(saved))
    build = app.build_project()
    s.screenshot("organized-shop-built")
    expect(">Build Process Completed" in build and "error" not in build,
           f"the build completed without errors:\n{build}")
    for built in ("shop/report/PriceList.class", "shop/check/PriceCheck.class"):
        expect(os.path.exists(os.path.join(root, "output", "classes", *built.split("/"))), f"{built} was written")

    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


NOTES = """public class Notes {
    /**
     * The first line of the comment.
     * The second line of the comment.
     */
    int area(int w, int h) {
        return w * h;
    }

    int use() {
        return 0;
    }
""" + "".join(f"    int filler{n};\n" for n in range(60)) + "}\n"

PAGE = """<html>
<body>
<%
    int n = 0;
    if (n == 0) {
        n = 1;
    }
%>
<p>done</p>
</body>
</html>
"""

# The colours the editors' set-up chose: the call tip's ground, the placeholder box's frame.
TIP = (255, 255, 204)
PLACEHOLDER = (128, 128, 128)


def tip_lines(s, editor, name):
    """The call tip over the editor as a person reads it: None when none is drawn, else (lines, width)
    of its text, the rows of ink counted as lines and the width the ink spans in pixels."""
    x, y, w, h = editor.extents()
    picture = s.screenshot(name, (x, y, w, h))
    ground = [(px, py) for py in range(0, h, 2) for px in range(0, w, 2) if picture.pixel(px, py) == TIP]
    if len(ground) < 50:
        return None
    left, right = min(p[0] for p in ground), max(p[0] for p in ground)
    top, bottom = min(p[1] for p in ground), max(p[1] for p in ground)
    ink_rows, ink_columns = [], []
    for py in range(top + 1, bottom):
        for px in range(left + 1, right):
            if max(picture.pixel(px, py)) < 160:
                ink_rows.append(py)
                ink_columns.append(px)
    lines = sum(1 for i, row in enumerate(sorted(set(ink_rows))) if i == 0 or row - sorted(set(ink_rows))[i - 1] > 2)
    return lines, (max(ink_columns) - min(ink_columns)) if ink_columns else 0


def wait_tip(s, editor, name, wanted=True, timeout=8):
    """Waits for a call tip to be drawn (or, with wanted False, to be gone); answers what tip_lines saw."""
    deadline = time.monotonic() + timeout
    while True:
        seen = tip_lines(s, editor, name)
        if (seen is not None) == wanted:
            return seen
        if time.monotonic() > deadline:
            raise journey.JourneyFailure(f"after {timeout} s a call tip is {'not ' if wanted else ''}drawn "
                                         f"over the editor (see {name}.png)")
        time.sleep(0.3)


def rest_on_placeholder(s, editor, line):
    """Rests the pointer over the right end of the placeholder box drawn on the 1-based line, as a hand
    comes to it: from the left, then still."""
    x, y, w, h = editor.extents()
    left, top, _, height = editor.line_extents(line)
    picture = s.screenshot(f"placeholder-{line}", (left, top, x + w - left, height))
    frame = [px for py in range(picture.height) for px in range(picture.width)
             if journey.frame_grey(picture.pixel(px, py), PLACEHOLDER)]
    expect(frame, f"a placeholder box drawn on line {line}")
    end = left + max(frame) - 3
    s.point_at(end - 12, top + height // 2)
    time.sleep(0.2)
    s.point_at(end, top + height // 2)


@case
def tips_over_the_text_come_and_go(s):
    # A web project's class and page, both open: the call tips come from the project's model.
    workspace = journey.write_workspace(s.path("work", "Web"), "Web", {"Notes.java": NOTES}, ["src/Notes.java", "web/page.jsp"],
                                        web_pages={"page.jsp": PAGE})
    app = s.start(workspace)
    journey.wait_for(lambda: app.active_document_tab() == "Notes.java", "the Notes.java tab in front",
                     describe=app.describe)
    editor = app.editor()

    # The collapsed doc comment's box, the pointer resting over its right end: the hidden comment
    # shows in a tip, its four lines, as wide as its longest.
    app.menu("Edit", "Folding", "Collapse All JavaDoc")
    journey.wait_for(lambda: editor.line_extents(3)[3] == 0, "the doc comment to fold", describe=app.describe)
    journey.journey_pause(0.5)
    rest_on_placeholder(s, editor, 2)
    lines, width = wait_tip(s, editor, "doc-preview")
    expect_equal(lines, 4, "the lines of text in the preview")
    # The tip's letters are a little narrower than the editor's.
    character = editor.line_extents(1)[2]
    expect(width >= 0.7 * len("* The second line of the comment.") * character,
           f"the preview is about as wide as the comment's longest line ({width} pixels)")
    # The pointer goes on: the preview goes.
    x, y, w, h = editor.extents()
    s.point_at(x + w - 20, y + h - 20)
    wait_tip(s, editor, "doc-preview-gone", wanted=False)

    # A call tip after "(" goes when its line scrolls out of view ...
    use = line_of(NOTES, "return 0;")
    app.go_to_line(use)
    s.key("Home")
    s.type("area(")
    wait_tip(s, editor, "call-tip")
    s.point_at(x + w // 2, y + h // 2)
    for _ in range(6):
        s.click_at(x + w // 2, y + h // 2, button=5)
    journey.wait_for(lambda: editor.line_extents(use)[3] == 0 or editor.line_extents(use)[1] < y,
                     "the tip's line to scroll out of view", describe=lambda: repr(editor.line_extents(use)))
    wait_tip(s, editor, "call-tip-scrolled", wanted=False)
    # ... and when the focus goes to another pane.
    app.go_to_line(use)
    s.key("End", "Return")
    s.type("area(")
    wait_tip(s, editor, "call-tip-again")
    app.main_window().wait("page tab", "Project Manager").click()
    journey.wait_for(lambda: app.focused_editor() is None, "the focus to leave the editor", describe=app.describe)
    wait_tip(s, editor, "call-tip-focus-gone", wanted=False)

    # The JSP editor previews a collapsed block the same way: all twelve lines of the page.
    app.main_window().wait("page tab", "page.jsp").click()
    journey.wait_for(lambda: app.active_document_tab() == "page.jsp", "the page.jsp tab in front",
                     describe=app.describe)
    jsp = app.document_text()
    jsp.click_text("done")
    journey.wait_for(lambda: app.focused_editor() is not None, "the focus in the page", describe=app.describe)
    app.menu("Edit", "Folding", "Collapse All")
    journey.wait_for(lambda: jsp.line_extents(2)[3] == 0, "the page to fold", describe=app.describe)
    journey.journey_pause(0.5)
    rest_on_placeholder(s, jsp, 1)
    lines, width = wait_tip(s, jsp, "jsp-preview")
    expect_equal(lines, len(PAGE.strip().split("\n")), "the lines of text in the page's preview")

    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_collapsed_comment_deleted_takes_its_preview_with_it(s):
    """Delete at a collapsed comment's start takes the comment whole; the preview of it that the
    pointer brought up goes with it, and the file holds what the screen shows."""
    path = journey.write(s.path("work", "Notes.java"), NOTES)
    app = s.start(path)
    editor = app.editor()
    journey.wait_for(lambda: "Initializing style... Completed" in app.status_texts(),
                     "the status bar to say the colouring completed", describe=lambda: repr(app.status_texts()))
    app.go_to_line(2)
    if editor.line_extents(3)[3] > 0:  # unless the settings fold comments when a file opens
        s.key("alt+comma")
    journey.wait_for(lambda: editor.line_extents(3)[3] == 0, "the doc comment to fold", describe=app.describe)
    s.key("Home")
    start = NOTES.index("/**")
    journey.wait_for(lambda: editor.caret() == start, "the caret at the comment's start",
                     describe=lambda: f"caret at {editor.caret_line()}")
    journey.journey_pause(0.5)
    rest_on_placeholder(s, editor, 2)
    wait_tip(s, editor, "comment-preview")
    s.key("Delete")
    text = NOTES.replace("/**\n     * The first line of the comment.\n     * The second line of the comment.\n     */", "")
    journey.wait_for(lambda: editor.text() == text, "the comment to go", describe=lambda: repr(editor.text()[:200]))
    wait_tip(s, editor, "comment-preview-gone", wanted=False)
    s.key("ctrl+s")
    journey.wait_for(lambda: journey.read(path) == text, "the file saved", describe=lambda: journey.read(path)[:200])
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


FIELDS = """package demo;

public class Fields {
    protected String label = "x";
    protected String other;

    int use() {
        return label.length() + other.length();
    }
}
"""


@case
def hover_shows_a_fields_initial_value(s):
    """The tip over a field's name shows its declaration with the value it is initialised with: wider
    than the tip of a field of the same type and name length that has none."""
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"demo/Fields.java": FIELDS},
                                   ["src/demo/Fields.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Fields.java", "Fields.java in front", describe=app.describe)
    editor = app.editor()
    x, y, w, h = editor.extents()
    text = editor.text()
    widths = {}
    for name in ("label", "other"):
        cx, cy, cw, ch = editor.character_extents(text.index(name + ".length") + 2)
        # Until the project's first parse is in, resting shows nothing; a person moves off and rests
        # again, as here, for as long as a loaded machine takes.
        deadline = time.monotonic() + 90
        while True:
            s.point_at(cx - 15, cy + ch // 2)
            time.sleep(0.2)
            s.point_at(cx, cy + ch // 2)
            try:
                lines, widths[name] = wait_tip(s, editor, f"hover-{name}", timeout=6)
                break
            except journey.JourneyFailure:
                if time.monotonic() > deadline:
                    raise
        expect_equal(lines, 1, f"the lines of the tip over {name}")
        s.point_at(x + w - 20, y + h - 20)
        wait_tip(s, editor, f"hover-{name}-gone", wanted=False)
    # ' = "x"': six characters more, in the tip's letters a little narrower than the editor's.
    expect(widths["label"] - widths["other"] >= 0.6 * 6 * cw,
           f"the tip over label ({widths['label']} pixels) shows more than the one over other ({widths['other']})")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


MIRROR = """package demo;

public abstract class Mirror {
    abstract java.util.List<java.lang.Integer> put(java.lang.String key, java.util.List<java.lang.Integer> value);

    char charAt(int index) {
        return 'a';
    }
}
"""

CALLS = """package demo;

import java.util.*;

public class Calls {
    void run(Map<String, List<Integer>> map, Mirror mir, String txt) {
        
    }
}
"""


def tip_ink(s, editor, name):
    """The letters of the call tip drawn over the editor (a long one reaches out past its right edge), as
    a pattern of pixels placed from its top left one; None when no tip is drawn."""
    x, y, w, h = editor.extents()
    w = int(journey.screen_size().split("x")[0]) - x
    picture = s.screenshot(name, (x, y, w, h))
    ground = [(px, py) for py in range(h) for px in range(w) if picture.pixel(px, py) == TIP]
    if len(ground) < 50:
        return None
    left, right = min(p[0] for p in ground), max(p[0] for p in ground)
    top, bottom = min(p[1] for p in ground), max(p[1] for p in ground)
    # Letters of any colour: the parameter being typed is drawn highlighted.
    ink = [(px, py) for py in range(top + 1, bottom) for px in range(left + 1, right)
           if sum(abs(a - b) for a, b in zip(picture.pixel(px, py), TIP)) > 150]
    if not ink:
        return None
    ox, oy = min(p[0] for p in ink), min(p[1] for p in ink)
    return frozenset((px - ox, py - oy) for px, py in ink)


def call_tip_of(s, editor, call, timeout=90):
    """Types the call up to its "(" on a line of its own and reads the tip drawn; until the project's first
    parse is in there is none, so a person takes back the "(" and types it again. Answers the tip's letters
    and leaves the call closed."""
    s.type(call)
    deadline = time.monotonic() + timeout
    while True:
        s.type("(")
        journey.journey_pause(1)
        ink = tip_ink(s, editor, call.replace(".", "-"))
        if ink is not None or time.monotonic() > deadline:
            break
        s.key("Escape", "BackSpace")
    expect(ink is not None, f"a call tip after {call}( (see {call.replace('.', '-')}.png)")
    s.key("Escape")
    s.type(");")
    s.key("Return")
    return ink


@case
def call_tips_of_the_jdk_read_as_declared(s):
    """The call tip of a JDK method reads as that of a project method declared with what javac sees: the
    type arguments at every depth (put of a Map<String, List<Integer>>) and the parameters' names, of an
    interface's method (from the JDK's sources) and of a class's (String's charAt)."""
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"demo/Calls.java": CALLS, "demo/Mirror.java": MIRROR},
                                   ["src/demo/Calls.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Calls.java", "Calls.java in front", describe=app.describe)
    app.document_text().click()
    editor = app.editor()
    editor.click_text("        \n    }", into=0)
    s.key("End")
    # Each pair at one column: the tips stand at one place.
    for jdk, project in (("map.put", "mir.put"), ("txt.charAt", "mir.charAt")):
        declared = call_tip_of(s, editor, project)
        expect(call_tip_of(s, editor, jdk) == declared,
               f"the tip after {jdk}( reads as the one after {project}( (see {jdk.replace('.', '-')}.png and "
               f"{project.replace('.', '-')}.png)")
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


# Joda-Time as Debian ships it (tests/corpora), its tests compiled against these jars.
JODA_CORPUS = os.path.join(journey.SOURCE_DIR, "tests", "corpora", "joda-time-2.10.14.tar.xz")
JODA_JARS = ("/usr/share/java/joda-convert.jar", "/usr/share/java/junit4.jar")
ZONE_TEST = "org/joda/time/TestDateTimeZone.java"


@case
def organize_imports_from_nothing_in_a_real_library(s):
    for needed in (JODA_CORPUS, *JODA_JARS):
        expect(os.path.exists(needed), f"{needed} is there (scripts/setup.sh installs the jars)")
    # Joda-Time's main and test sources in one source folder, its jars on the class path.
    unpacked = s.path("joda-unpacked")
    with tarfile.open(JODA_CORPUS) as archive:
        archive.extractall(unpacked, members=[m for m in archive.getmembers()
                                              if (m.isfile() or m.isdir()) and ".." not in m.name.split("/")])
    root = s.path("work", "Joda")
    sources = os.path.join(root, "src")
    for part in ("main", "test"):
        shutil.copytree(os.path.join(unpacked, "joda-time-2.10.14", "src", part, "java"), sources, dirs_exist_ok=True)
    jars = []
    for jar in JODA_JARS:
        jars.append(os.path.join(root, "lib", os.path.basename(jar)))
        os.makedirs(os.path.dirname(jars[-1]), exist_ok=True)
        shutil.copyfile(jar, jars[-1])
    journey.write(os.path.join(root, "Joda.cpj"),
                  journey.project_xml(classpath=tuple("./lib/" + os.path.basename(j) for j in jars)))
    workspace = journey.write_workspace_of(root, "Joda", ["Joda.cpj"])
    # The test of time zones with every import line deleted.
    path = os.path.join(sources, ZONE_TEST)
    original = journey.read(path)
    stripped = "".join(line for line in original.splitlines(True) if not line.startswith("import "))
    journey.write(path, stripped)

    app = s.start(workspace, path)
    name = os.path.basename(path)
    journey.wait_for(lambda: name in app.document_tabs(), f"the {name} tab", describe=app.describe)
    editor = app.editor()
    app.menu("Edit", "Organize Imports")
    # The library's Provider, beside the four other classes of its package the file names; neither
    # the JDK's member interface nor an internal class of the JDK.
    organized = journey.wait_for(lambda: (lambda t: t if "import org.joda.time.tz.Provider;" in t else None)(
        editor.text()), "the library's Provider imported", timeout=180, describe=lambda: editor.text())
    lines = organized.split("\n")
    for unwanted in ("import java.util.ServiceLoader.Provider;", "import java.security.Provider;"):
        expect(unwanted not in lines, f"no line {unwanted!r} in:\n{organized}")
    for unwanted in ("org.jcp.", "com.sun.", "import sun."):
        expect(unwanted not in organized, f"no {unwanted!r} in:\n{organized}")
    # Groups: java's, then junit's, then org's, one blank line between them.
    for seam in ("import java.util.TimeZone;\n\nimport junit.framework.TestCase;",
                 "import junit.framework.TestSuite;\n\nimport org.joda.time.tz.DefaultNameProvider;"):
        expect(seam in organized, f"the groups apart ({seam!r}) in:\n{organized}")
    report = journey.wait_for(lambda: (lambda t: t if "Organize Imports done." in t else None)(
        app.output_pane("Build").text()), "the Build pane's report", describe=app.describe)
    expect("may be missing" not in report and "may be duplicated" not in report,
           f"no warning that names nothing:\n{report}")
    # The test's own constants (PARIS.getMillisKeepLocal(...)) are fields, not classes to import.
    for field in ("LONDON", "PARIS"):
        expect(field not in report, f"no class looked for the field {field}:\n{report}")
    s.screenshot("organized-from-nothing")

    # Saved: javac compiles the file on disk.
    s.key("ctrl+s")
    journey.wait_for(lambda: "import org.joda.time.tz.Provider;" in journey.read(path), "the file saved",
                     describe=lambda: journey.read(path))
    classes = s.path("joda-classes")
    os.makedirs(classes, exist_ok=True)
    javac = subprocess.run(["javac", "-nowarn", "-d", classes, "-cp", ":".join(jars), "-sourcepath", sources,
                            "-implicit:none", path], capture_output=True, text=True)
    expect_equal(javac.returncode, 0, f"javac's status over the organized file:\n{javac.stderr}\n{journey.read(path)}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
