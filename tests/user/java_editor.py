#!/usr/bin/python3
"""The Java editor on a project's file as a person uses it: its context menu, Next Method, the member
list while a qualified name is typed, and Organize Imports from the Edit menu."""
import os
import subprocess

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



def make_library(s, jar):
    sources = s.path("library", "src")
    classes = s.path("library", "classes")
    files = [journey.write(os.path.join(sources, name), text) for name, text in LIBRARY.items()]
    os.makedirs(classes, exist_ok=True)
    os.makedirs(os.path.dirname(jar), exist_ok=True)
    subprocess.run(["javac", "-d", classes, *files], check=True)
    subprocess.run(["jar", "cf", jar, "-C", classes, "."], check=True)


def line_of(text, start):
    """The 1-based number of the first line that starts with `start` (after its indentation)."""
    for number, line in enumerate(text.split("\n"), 1):
        if line.strip().startswith(start):
            return number
    raise journey.JourneyFailure(f"no line starts with {start!r} in:\n{text}")


@case
def java_commands_member_list_and_organize_imports(s):
    root = s.path("work", "App")
    make_library(s, os.path.join(root, "lib", "servlet.jar"))
    journey.write(os.path.join(root, "App.cpj"), journey.project_xml(classpath=("./lib/servlet.jar",)))
    workspace = journey.write_workspace_of(root, "App", ["App.cpj"])
    handler = journey.write(os.path.join(root, "src", "web", "Handler.java"), HANDLER)
    app = s.start(workspace, handler)
    journey.wait_for(lambda: "Handler.java" in app.document_tabs(), "the Handler.java tab",
                     describe=app.describe)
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


if __name__ == "__main__":
    journey.main()
