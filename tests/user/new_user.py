#!/usr/bin/python3
"""A new user's first hour on a real library: JUnit 4's sources made into a project with the New
Project wizard (its main source root only, Debian's hamcrest jar on the class path), built, mended
with Replace in Files where hamcrest 2.2 differs, built again, one test class run through a run
profile of JUnit's runner, and the workspace saved on exit and opened again from the recent list."""
import os

import journey
from journey import case, expect, expect_equal, type_into_chooser
from soak import corpus_path, unpack_junit
from wizards import message_with

SAMPLE_TEST = """package demo;

import static org.junit.Assert.assertEquals;

import org.junit.Test;

public class SampleTest {
    @Test
    public void adds() {
        assertEquals(4, 2 + 2);
    }

    @Test
    public void failsOnPurpose() {
        assertEquals("talvor", "tal" + "war");
    }
}
"""
BROKEN = "CoreMatchers.everyItem(elementMatcher)"
MENDED = "(Matcher) CoreMatchers.everyItem(elementMatcher)"


def junit_tree(s):
    """JUnit 4's tree in the session's home, with a test class of the user's own; returns its folder."""
    expect(corpus_path() is not None, "the JUnit 4 corpus is there")
    folder = unpack_junit(s)
    journey.write(os.path.join(folder, "src", "main", "java", "demo", "SampleTest.java"), SAMPLE_TEST)
    return folder


def new_project_over(s, app, folder, jar):
    s.key("ctrl+shift+n")  # File > New > Project...
    wizard = app.dialog("New Project")
    journey.row(wizard, "Empty Project").click()
    wizard.wait("push button", "Next >").click()
    journey.replace_text(s, wizard.edit_by_label("Name"), "JUnit")
    journey.replace_text(s, wizard.edit_by_label("Path"), folder)
    wizard.wait("push button", "Next >").click()
    # The wizard offers the tree's package roots in place of src: the tests' root goes.
    main_root = os.path.join(folder, "src", "main", "java")
    test_root = os.path.join(folder, "src", "test", "java")
    journey.row(wizard, main_root, timeout=60)
    journey.row(wizard, test_root).click()
    wizard.wait("push button", "Exclude").click()
    journey.wait_for(lambda: wizard.find(("list item", "table cell", "tree item"), test_root) is None,
                     "the tests' root off the list", describe=wizard.dump)
    wizard.wait("push button", "Next >").click()
    wizard.wait("push button", "Add Archive").click()
    chooser = journey.wait_for(lambda: next((w for w in app.windows() if w.role == "file chooser"), None),
                               "the archive chooser", describe=app.describe)
    type_into_chooser(s, chooser, jar, location=True)
    s.key("Return")
    journey.row(wizard, jar, timeout=60)
    wizard.wait("push button", "Next >").click()
    wizard.wait("push button", "Profiles")  # the JDK page
    wizard.wait("push button", "OK").expect_enabled().click()
    # The sample's workspace goes only when the user agrees.
    app.question_saying("Close current workspace?").press("OK")
    journey.window_closed(app, "New Project")
    frame = app.main_window()
    for item in ("Project JUnit", f"Source {main_root}", f"Classpath {jar}"):
        frame.wait("tree item", item, timeout=120)
    expect(frame.find("tree item", f"Source {test_root}") is None, "the tests' root is not a source folder")


def build(app, ending):
    app.menu("Build", "Build Project")
    return journey.wait_for(lambda: ending in app.output_pane("Build").text() and app.output_pane("Build").text(),
                            f"the Build pane to say {ending!r}", timeout=600,
                            describe=lambda: app.output_pane("Build").text()[-1500:])


def replace_in_project(s, app, find, replacement):
    s.key("ctrl+h")  # Search > Replace...
    dialog = app.dialog("Search")
    journey.replace_text(s, dialog.edit_by_label("Find what:"), find)
    journey.replace_text(s, dialog.edit_by_label("Replace with:"), replacement)
    look_in = dialog.find("combo box", "Look in")
    expect(look_in is not None and look_in.chosen == "Current Project",
           f"the dialog looks in the project: {look_in and look_in.chosen!r} in {dialog.dump()}")
    dialog.wait("push button", "Replace All").click()
    message_with(app, "is not undoable").press("Yes")  # closed files are written
    done = message_with(app, "occurrence(s) replaced")
    expect(done.says("1 occurrence(s) replaced."), f"one place replaced: {done.text()!r}")
    done.press("OK")
    dialog.wait("push button", "Cancel").click()
    journey.window_closed(app, "Search")


def add_run_profile(s, app, name, main_class, parameter):
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    profiles.wait("push button", "Add").click()
    editor = app.dialog("Run Profile")
    journey.replace_text(s, editor.edit_by_label("Name:"), name)
    main = editor.wait("combo box").wait("text")
    journey.replace_text(s, main, main_class)
    journey.replace_text(s, editor.edit_by_label("Class Parameter:"), parameter)
    editor.wait("push button", "OK").click()
    journey.window_closed(app, "Run Profile")
    journey.row(profiles, name)
    profiles.wait("push button", "Close").click()
    journey.window_closed(app, "Run Profiles")


def exit_saving_workspace(s, app, name):
    app.menu("File", "Exit")
    message_with(app, "Save current workspace?").press("Yes")
    chooser = journey.wait_for(lambda: next((w for w in app.windows() if w.role == "file chooser"), None),
                               "the Save workspace chooser", timeout=60, describe=app.describe)
    type_into_chooser(s, chooser, name)
    s.key("Return")
    return app.wait_exit(timeout=120)


@case
def a_library_made_into_a_project_built_run_and_reopened(s):
    jar = journey.hamcrest()
    folder = junit_tree(s)
    app = s.start()
    new_project_over(s, app, folder, jar)
    expect(os.path.isfile(os.path.join(folder, "JUnit.cpj")), "JUnit.cpj written")

    # hamcrest 2.2 types everyItem otherwise than the JUnit of these sources expects.
    build(app, ">Build Process Failed: the compiler exited with code 1")
    expect("JUnitMatchers.java:60: error" in app.output_pane("Build").text(), "javac names the line")
    matchers = os.path.join(folder, "src", "main", "java", "org", "junit", "matchers", "JUnitMatchers.java")
    status, _, err = s.run_program(matchers, without_display=True, timeout=120)
    expect(status == 0, f"the hand-over of JUnitMatchers.java ended with {status}: {err}")
    journey.wait_for(lambda: app.active_document_tab() == "JUnitMatchers.java", "JUnitMatchers.java in front",
                     timeout=60, describe=app.describe)
    replace_in_project(s, app, BROKEN, MENDED)
    app.document_text().click()
    journey.wait_for(lambda: MENDED in app.document_text().text(), "the open file to show the replacement",
                     describe=lambda: app.document_text().text()[:400])
    s.key("ctrl+s")
    journey.wait_for(lambda: MENDED in journey.read(matchers), "the replacement saved", timeout=60)
    build(app, ">Build Process Completed")

    # The test class grows a list; Organize Imports writes its imports (java.awt's List takes no
    # type arguments, so it is no candidate).
    sample = os.path.join(folder, "src", "main", "java", "demo", "SampleTest.java")
    status, _, err = s.run_program(sample, without_display=True, timeout=120)
    expect(status == 0, f"the hand-over of SampleTest.java ended with {status}: {err}")
    journey.wait_for(lambda: app.active_document_tab() == "SampleTest.java", "SampleTest.java in front",
                     timeout=60, describe=app.describe)
    editor = app.document_text()
    editor.click_text("public class SampleTest {", into=len("public class SampleTest"))
    s.key("End", "Return")
    s.type("List<String> names = new ArrayList<String>();")
    app.menu("Edit", "Organize Imports")
    journey.wait_for(lambda: "import java.util.List;" in editor.text(), "the imports written",
                     timeout=60, describe=lambda: editor.text()[:400])
    organized = editor.text()
    expect("import java.util.ArrayList;" in organized and "java.awt" not in organized,
           f"java.util's classes imported, java.awt's List not offered:\n{organized[:400]}")
    # The report shows in the Build pane; the keys stay with the file.
    s.key("ctrl+s")
    journey.wait_for(lambda: "import java.util.List;" in journey.read(sample), "SampleTest.java saved", timeout=60)

    add_run_profile(s, app, "Sample tests", "org.junit.runner.JUnitCore", "demo.SampleTest")
    app.menu("Run", "Execute as", "Sample tests")
    # SampleTest.java changed since the build.
    message_with(app, "Updated class files not found. Rebuild?").press("Yes")
    ended = journey.wait_for(
        lambda: ">Run Process Completed" in app.output_pane("Run").text() and app.output_pane("Run").text(),
        "the run's end in the Run pane", timeout=300, describe=lambda: app.output_pane("Run").text()[-1500:])
    expect("Tests run: 2,  Failures: 1" in ended, f"JUnit ran both tests, one failing:\n{ended}")
    expect(">Run Process Completed: the program exited with code 1" in ended,
           f"the failed run says so:\n{ended[-400:]}")

    expect_equal(exit_saving_workspace(s, app, "JUnit"), 0, "the exit status")
    s.check_stderr(app)
    expect(os.path.isfile(os.path.join(folder, "JUnit.cws")), "JUnit.cws written beside the project")

    # A new start offers the workspace among the recent ones; it opens with its file.
    again = s.start()
    submenu = again.menu_entry("File", "Recent Projects")
    entry = journey.wait_for(lambda: next((c.name for c in submenu.children() if "JUnit.cws" in c.name), None),
                             "File > Recent Projects to list JUnit.cws", timeout=30,
                             describe=lambda: [c.name for c in submenu.children()])
    s.key("Escape", "Escape")
    again.menu("File", "Recent Projects", entry)
    again.main_window().wait("tree item", f"Source {os.path.join(folder, 'src', 'main', 'java')}", timeout=120)
    journey.wait_for(lambda: "JUnitMatchers.java" in again.document_tabs(), "JUnitMatchers.java open again",
                     timeout=60, describe=again.describe)
    expect_equal(again.exit({"Save current workspace?": "No"}), 0, "the second exit status")
    s.check_stderr(again)


if __name__ == "__main__":
    # The helpers' modules have cases of their own: only this file's run here.
    journey._cases[:] = [c for c in journey._cases if c.__module__ == "__main__"]
    journey.main()
