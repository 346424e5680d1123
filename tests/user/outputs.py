#!/usr/bin/python3
"""The output panes as a user reads them: a compiler message or a stack-trace line double-clicked
opens its place; a run of stale classes builds first and shows the run layout while it runs; Clear,
from the pane's button or its menu, empties a pane."""
import os
import re

import journey
from journey import case, expect, expect_equal


@case
def double_clicking_an_error_of_a_failed_compile_opens_its_line(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    editor = app.editor()
    # Line 12, after the sample's eleven lines: a class that does not compile, and one more after it.
    s.key("ctrl+End")
    s.type("class Broken { int x = ; }")
    s.key("Return")
    s.type("class After {}")
    journey.wait_for(lambda: "class After {}" in editor.text(), "the typed classes", describe=app.describe)

    app.menu("Build", "Compile Hello.java")
    build = journey.wait_for(lambda: (lambda t: t if "Hello.java:12:" in t and "Failed" in t else None)(
        app.output_pane("Build").text()), "the failed compile's messages", timeout=180, describe=app.describe)
    expect("User request terminated." not in build, f"nobody cancelled the compile:\n{build}")

    # A line typed above it since the compile started moves the error to line 13.
    editor = journey.wait_for(lambda: next((n for n in app.main_window().walk() if n.role == "text" and
                                            n.has("editable") and n.parent().role == "scroll pane"), None),
                              "the editor of Hello.java", describe=app.describe)
    editor.click()
    editor = app.editor()
    s.key("ctrl+Home", "Return")
    journey.wait_for(lambda: editor.text().startswith("\n"), "the new first line", describe=app.describe)

    pane = app.output_pane("Build")
    text = pane.text()
    # The message's line, near its start: the path may run past the pane's right edge.
    offset = text.rindex("\n", 0, text.index("Hello.java:12:")) + 3
    # The pane shows a few lines from the end: the wheel brings the message's line into view, as a
    # person scrolls to it.
    px, py, pw, ph = pane.extents()
    for _ in range(20):
        x, y = pane.character_point(offset)
        if py <= y < py + ph:
            break
        s.click_at(px + pw // 2, py + ph // 2, button=4 if y < py else 5)
        journey.journey_pause(0.3)
    expect(py <= y < py + ph, f"the message's line scrolled into the Build pane's view ({x}, {y})")
    # javac's message, from its error stream, is drawn navy.
    # The pane paints after it scrolled: read the line until it shows.
    journey.wait_for(lambda: navy_ink(s, pane, offset, 10, "javac-error") > 20, "javac's message drawn navy",
                     timeout=10)

    def editor_on_line(line):
        for node in app.main_window().walk():
            if node.role == "text" and node.has("focused") and node.has("editable"):
                return node if node.caret_line()[0] == line else None
        return None

    # A loaded machine may take two clicks apart; a person then double-clicks again.
    for attempt in range(3):
        s.click_at(x, y, count=2)
        try:
            journey.wait_for(lambda: editor_on_line(13), "the editor's caret on the error's line", timeout=10)
            break
        except journey.JourneyFailure:
            if attempt == 2:
                raise
    editor = app.editor()
    expect(editor.current_line_text().startswith("class Broken"),
           f"the caret's line is the error's, moved by the line typed since: {editor.current_line_text()!r}")
    # The line typed is taken back; the file is as the compile saved it.
    s.key("ctrl+z")
    journey.wait_for(lambda: not app.editor().text().startswith("\n"), "the undo", describe=app.describe)

    # The error's line deleted since the compile: its message leads nowhere, and the caret stays on
    # its line rather than going to the line that took the deleted one's place.
    app.go_to_line(12)
    s.key("Home", "shift+Down", "Delete")
    journey.wait_for(lambda: "class Broken" not in app.editor().text(), "the error's line deleted",
                     describe=app.describe)
    s.key("ctrl+Home")
    double_click_until(s, app.output_pane("Build"), "Hello.java:12:", lambda: app.focused_editor(),
                       "the editor in front again")
    journey.journey_pause(0.5)
    expect_equal(app.editor().caret_line()[0], 1, "the caret's line after the deleted line's message")
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


def again_until(act, done):
    """Acts, then runs `done` (a wait of 10 s that fails by raising), three times at most: a loaded
    machine may lose a click, and a person who sees nothing happen clicks again."""
    for attempt in range(3):
        act()
        try:
            return done()
        except journey.JourneyFailure:
            if attempt == 2:
                raise
    return None


def double_click_until(s, pane, text, done, what):
    """Double-clicks near the start of the line of the pane that holds `text` until `done()` answers
    (two clicks a loaded machine takes apart make no double click)."""
    whole = pane.text()
    x, y = pane.character_point(whole.rindex("\n", 0, whole.index(text)) + 3)
    return again_until(lambda: s.click_at(x, y, count=2), lambda: journey.wait_for(done, what, timeout=10))


def click_until_closed(app, dialog, button, title):
    """Clicks the dialog's button until the window of that title is gone (a click may still land on a
    dialog closed just before, whose window leaves the screen after the tree)."""
    again_until(lambda: dialog.wait("push button", button).click(), lambda: app.wait_closed(title, timeout=10))


def clear_button(app):
    """The Clear button of the output panes: the one beside their tabs."""
    node = app.main_window().wait("page tab", "Build").parent()
    while node is not None:
        button = node.find("push button", "Clear")
        if button is not None:
            return button
        node = node.parent()
    raise journey.JourneyFailure("no Clear button beside the output tabs")


def pane_menu(s, app, pane):
    """Right-clicks the pane's text and answers the menu that opens, as {label: enabled}, with it."""
    x, y, w, h = pane.extents()
    s.click_at(x + w // 2, y + h // 2, button=3)
    menu = app.context_menu()
    entries = journey.wait_for(
        lambda: {c.name: c.enabled for c in menu.children() if c.role == "menu item"} or None,
        "the menu's entries", describe=app.describe)
    return entries, menu


@case
def clear_empties_the_pane_in_front(s):
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    app.menu("Build", "Build Project")
    journey.wait_for(lambda: ">Build Process Completed" in app.output_pane("Build").text(),
                     "the Build pane to say the build completed", timeout=180, describe=app.describe)
    app.menu("Run", "Execute")
    journey.wait_for(lambda: "Hello, world!" in app.output_pane("Run").text(),
                     "the Run pane to show the program's greeting", timeout=120, describe=app.describe)

    # The button clears the pane in front only.
    clear_button(app).click()
    journey.wait_for(lambda: app.output_pane("Run").text() == "", "the Run pane to be empty",
                     describe=lambda: repr(app.output_pane("Run").text()))
    expect(">Build Process Completed" in app.output_pane("Build").text(), "the Build pane keeps its text")

    # The pane's own menu, not the toolkit's: nothing of the build's text can be cut or deleted.
    build = app.output_pane("Build")
    entries, menu = pane_menu(s, app, build)
    expect_equal(list(entries), ["Clear", "Cut", "Copy", "Paste", "Delete", "Select All"], "the menu's entries")
    expect(entries["Clear"] and entries["Select All"], f"Clear and Select All are offered: {entries}")
    expect(not entries["Cut"] and not entries["Paste"] and not entries["Delete"],
           f"the build's output cannot be changed: {entries}")
    menu.wait("menu item", "Clear").click()
    journey.wait_for(lambda: build.text() == "", "the Build pane to be empty", describe=lambda: repr(build.text()))
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_new_web_projects_ant_script_and_server_line_clear_too(s):
    # A web project as the wizard leaves it: nothing built, no output folder yet.
    folder = s.path("work", "Shop")
    workspace = journey.write_workspace(folder, "Shop", {}, ["web/index.jsp"],
                                        web_pages={"index.jsp": "<html><body>Shop</body></html>\n",
                                                   "WEB-INF/web.xml": "<web-app/>\n"})
    app = s.start(workspace)
    project = app.main_window().wait("tree item", "Project Shop", timeout=60)

    # Its build file goes into the output folder, made for it.
    project.click(button=3)
    app.context_menu().wait("menu item", "Generate Ant Script").expect_enabled().click()
    build_xml = os.path.join(folder, "output", "build.xml")
    ant = journey.wait_for(lambda: (lambda p: p if "generated" in p.text() or "No such" in p.text() else None)(
        app.output_pane("Ant")), "the Ant pane's report", describe=app.describe)
    expect(f">{build_xml} is generated sucessfully." in ant.text(), f"the Ant pane reports the file: {ant.text()!r}")
    expect("<war destfile=" in journey.read(build_xml), "build.xml is the web project's")
    entries, menu = pane_menu(s, app, ant)
    expect(entries.get("Clear"), f"the Ant pane's menu offers Clear: {entries}")
    menu.wait("menu item", "Clear").click()
    journey.wait_for(lambda: ant.text() == "", "the Ant pane to be empty", describe=lambda: repr(ant.text()))

    # A run without a server profile packs the archive, and says in the Server pane that there is no
    # server to start; the button clears that pane.
    app.menu("Run", "Execute")
    journey.wait_for(lambda: ">Build Process Completed" in app.output_pane("Build").text(),
                     "the archive to be packed", timeout=120, describe=app.describe)
    server = app.output_pane("Server")
    expect("Invalid Server profile" in server.text(), f"the Server pane's line: {server.text()!r}")
    clear_button(app).click()
    journey.wait_for(lambda: server.text() == "", "the Server pane to be empty", describe=lambda: repr(server.text()))
    app.exit({"Save": "No"})
    s.check_stderr(app)


# The program runs until the journey lets it go on (a file appears), for at most a minute.
MAIN = """package demo;

public class Main {
    public static void main(String[] args) throws Exception {
        System.out.println("started");
        for (int i = 0; i < 600 && !new java.io.File("%s").exists(); i++)
            Thread.sleep(100);
        Helper.fail();
    }
}
"""
HELPER = """package demo;

class Helper {
    static void fail() {
        throw new IllegalStateException("boom");
    }
}
"""


@case
def a_stale_run_builds_then_runs_in_the_run_layout(s):
    work = s.path("work")
    go = s.path("go")
    workspace = journey.write_workspace(work, "Demo", {"demo/Main.java": MAIN % go, "demo/Helper.java": HELPER},
                                        ["src/demo/Main.java"])
    app = s.start(workspace)
    journey.wait_for(lambda: "Main.java" in app.document_tabs(), "Main.java open", describe=app.describe)
    frame = app.main_window()
    expect(frame.find("page tab", "Search") is not None, "the Search tab shows before the run")

    # Nothing was built: the run asks, and Yes builds, then runs.
    app.menu("Run", "Execute")
    question = app.question(timeout=60)
    expect(question.says("Rebuild?"), f"the run asks to rebuild: {question.text()!r}")
    question.press("Yes")
    journey.wait_for(lambda: "started" in app.output_pane("Run").text(), "the run after the build", timeout=180,
                     describe=app.describe)
    expect(os.path.exists(os.path.join(work, "output", "classes", "demo", "Main.class")), "the build made Main.class")
    # The clean that goes first says so, and its line stays above the compile's.
    build = app.output_pane("Build").text()
    expect(">Start cleaning project Demo ..." in build and build.index(">Start cleaning project Demo ...")
           < build.index(">Start compiling [Demo]"), f"the Build pane shows the clean, then the compile:\n{build}")
    run = app.output_pane("Run").text()
    command = next((line for line in run.splitlines() if line.startswith(">Command:")), "")
    expect("java" in command and ".jmod" not in command, f"the run's class path holds no JDK module file: {command}")

    # While it runs the outputs have the bottom to themselves; its end brings the other tabs back.
    expect(frame.find("page tab", "Search") is None and frame.find("page tab", "Bookmarks") is None,
           "the run layout hides Search and Bookmarks while the program runs")
    journey.write(go, "")
    pane = journey.wait_for(lambda: (lambda p: p if "Helper.java:5)" in p.text() else None)(app.output_pane("Run")),
                            "the stack trace", timeout=60, describe=app.describe)
    journey.wait_for(lambda: frame.find("page tab", "Search") is not None, "the Search tab back after the run",
                     describe=app.describe)
    s.screenshot("after-run")

    # The trace's line of Helper opens Helper.java on the line that threw.
    def helper_on_line_five():
        editor = app.focused_editor()
        if editor is None or app.active_document_tab() != "Helper.java":
            return None
        return editor if editor.caret_line()[0] == 5 else None

    double_click_until(s, pane, "at demo.Helper.fail(Helper.java:5)", helper_on_line_five,
                       "Helper.java in front with the caret on line 5")
    expect("IllegalStateException" in app.editor().current_line_text(), "the caret's line is the throw")

    # The project's built-in run profile opens read-only, and says why and what to do instead.
    app.menu("Run", "Profiles...")
    profiles = app.dialog("Run Profiles")
    journey.wait_for(lambda: next((n for n in profiles.find_all(("table cell", "list item")) if n.name == "Run"),
                                  None), "the row of the built-in profile", describe=profiles.dump).click()
    profiles.wait("push button", "Edit").click()
    editor = app.dialog("Run Profile")
    journey.wait_for(lambda: editor.find("label", match=lambda n: re.search(r"built-in\s+run\s+profile.*Duplicate",
                                                                            n.name, re.S)),
                     "the reason it cannot be changed", describe=editor.dump)
    s.screenshot("built-in-profile")
    s.key("Escape")
    journey.wait_for(lambda: not any(w.name == "Run Profile" for w in app.windows()), "the profile's dialog to close",
                     describe=app.describe)
    click_until_closed(app, profiles, "Close", "Run Profiles")
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


# Asks for two names, writes down what it read (and when the second comes, one line on its error
# stream), and says goodbye.
ASKING = """package demo;

import java.io.*;

public class Ask {
    public static void main(String[] args) throws Exception {
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in));
        Writer out = new FileWriter("%s");
        System.out.println("Name?");
        out.write(in.readLine() + "\\n");
        out.flush();
        System.out.println("Second name?");
        out.write(in.readLine() + "\\n");
        out.close();
        System.err.println("an error line of the program");
        System.out.println("Bye");
    }
}
"""

NAVY = (0x00, 0x00, 0x80)


def navy_ink(s, pane, offset, length, name):
    """The pixels of the `length` characters from `offset` in the pane that are drawn navy or nearly
    so (the glyphs' edges blend it with the ground)."""
    x, y, w, h = pane.character_extents(offset)
    px0, _, pw, _ = pane.extents()
    picture = s.screenshot(name, (x, y, max(1, min(px0 + pw - x, length * max(w, 1))), max(h, 1)))
    return sum(1 for py in range(picture.height) for px in range(picture.width)
               if (lambda p: p[2] >= 100 and p[2] - max(p[0], p[1]) >= 60)(picture.pixel(px, py)))


@case
def the_run_console_takes_each_key_typed_after_the_programs_output(s):
    """A program asks for names: typed in the Run pane at a person's pace after its question, each
    key goes to it, and the program reads the lines as typed. What it writes on its error stream is
    drawn navy, its standard output black."""
    work = s.path("work")
    answers = s.path("answers.txt")
    workspace = journey.write_workspace(work, "Ask", {"demo/Ask.java": ASKING % answers}, ["src/demo/Ask.java"])
    app = s.start(workspace)
    journey.wait_for(lambda: "Ask.java" in app.document_tabs(), "Ask.java open", describe=app.describe)
    app.menu("Run", "Execute")
    question = app.question(timeout=60)
    question.press("Yes")
    pane = journey.wait_for(lambda: (lambda p: p if "Name?" in p.text() else None)(app.output_pane("Run")),
                            "the program's question", timeout=180, describe=app.describe)
    x, y, w, h = pane.extents()
    s.click_at(x + w // 2, y + h // 2)
    s.key("ctrl+End")
    s.type("Bob", delay_ms=180)
    journey.wait_for(lambda: pane.text().endswith("Name?\nBob"), "Bob after the question",
                     describe=lambda: repr(pane.text()[-60:]))
    s.key("Return")
    journey.wait_for(lambda: "Second name?" in pane.text(), "the second question", timeout=60,
                     describe=lambda: repr(pane.text()[-60:]))
    s.type("Sue", delay_ms=180)
    s.key("Return")
    journey.wait_for(lambda: ">Run Process Completed" in pane.text(), "the program's end", timeout=60,
                     describe=lambda: repr(pane.text()[-120:]))
    expect_equal(journey.read(answers), "Bob\nSue\n", "what the program read")
    text = pane.text()
    expect("Name?\nBob\nSecond name?\nSue\n" in text, f"the pane shows the dialogue as typed: {text!r}")
    journey.wait_for(lambda: navy_ink(s, pane, text.index("an error line"), 13, "run-error") > 20,
                     "the program's error line drawn navy", timeout=10)
    expect_equal(navy_ink(s, pane, text.index("Bye"), 3, "run-output"), 0, "navy pixels in the program's output")
    expect_equal(app.exit({"Save current workspace?": "No"}), 0, "the exit status")
    s.check_stderr(app)


@case
def a_damaged_jar_on_the_class_path_is_named_once_in_the_build_pane(s):
    root = s.path("work", "lib")
    cut = os.path.join(root, "lib", "cut.jar")
    os.makedirs(os.path.dirname(cut), exist_ok=True)
    # A jar cut short, as a broken download leaves it.
    import zipfile

    with zipfile.ZipFile(cut, "w") as jar:
        for i in range(20):
            jar.writestr(f"p/C{i}.class", b"\xca\xfe\xba\xbe" + bytes(2000))
    with open(cut, "r+b") as f:
        f.truncate(os.path.getsize(cut) // 2)
    cws = journey.write_workspace(root, "Lib", {"A.java": "class A {}\n"}, ["src/A.java"], classpath=("./lib/cut.jar",))
    app = s.start(cws)
    journey.wait_for(lambda: "A.java" in app.document_tabs(), "A.java", describe=app.describe)
    text = journey.wait_for(lambda: (lambda t: t if "cut.jar" in t else None)(app.output_pane("Build").text()),
                            "the Build pane to name the jar", timeout=60, describe=app.describe)
    line = next(line for line in text.splitlines() if "cut.jar" in line)
    expect("cannot be read" in line and "cut short" in line, f"the line says why: {line!r}")
    # Once, however often the jar is looked at.
    journey.journey_pause(3)
    expect_equal(app.output_pane("Build").text().count("cut.jar"), 1, "lines naming the jar")
    app.process.terminate()
    app.wait_exit(timeout=30)
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
