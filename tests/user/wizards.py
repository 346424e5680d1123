#!/usr/bin/python3
"""The New Project, New Class and New File wizards and the About box as a person meets them."""
import glob
import os
import re
import subprocess
import time

import journey
from journey import case, expect, expect_equal

def labels(dialog):
    return [n.name for n in dialog.find_all("label") if n.name]


def inside(node, box):
    x, y, w, h = node.extents()
    bx, by, bw, bh = box
    return w > 0 and h > 0 and bx <= x and x + w <= bx + bw and by <= y and y + h <= by + bh


def message_with(app, words, timeout=60):
    """The message box (or the wizard's own question) whose text holds the words."""
    def find():
        for window in app.windows():
            if window.role in ("alert", "dialog", "frame") and window.find("push button") is not None:
                shown = journey.Question(window)
                if words in shown.text():
                    return shown
        return None

    return journey.wait_for(find, f"a message saying {words!r}", timeout=timeout, describe=app.describe)


def open_new_class_wizard(s, project_file, project_name):
    """Starts the program on the project and opens Create New Class on its row."""
    app = s.start(project_file)
    journey.row(app.main_window(), f"Project {project_name}", timeout=60).click(button=3)
    app.context_menu().wait("menu item", "Create New Class").click()
    return app, app.dialog("New Class")


def machine_javac():
    for candidate in sorted(glob.glob("/usr/lib/jvm/*/bin/javac")):
        return candidate
    raise journey.JourneyFailure("no javac on this machine")


@case
def new_project_name_refused(s):
    app = s.start()
    # The start settles with the sample's file in front; its title is the one that must stay.
    title = journey.wait_for(lambda: (lambda t: t if t.startswith("Hello.java") else None)(app.title()),
                             "the sample's file in front", describe=app.describe)
    s.key("ctrl+shift+n")  # File > New > Project...
    wizard = app.dialog("New Project")
    journey.row(wizard, "Java Application").click()
    wizard.wait("push button", "Next >").click()
    name = wizard.edit_by_label("Name")
    journey.replace_text(s, name, 'Say "Hi" & <b>')
    ok = wizard.wait("push button", "OK")
    reason = journey.wait_for(
        lambda: next((t for t in labels(wizard) if "digits, blanks" in t), None),
        "the wizard to say why the name is refused", timeout=10, describe=lambda: "labels: " + repr(labels(wizard)))
    shot = s.screenshot("new-project-refused-name", wizard.extents())
    expect(not ok.enabled, f"OK stays greyed while the name is refused ({reason!r}; {shot.path})")
    # Enter is OK's key: it must not act either.
    s.key("Return")
    journey.journey_pause(1.0)
    expect(any(w.name == "New Project" for w in app.windows()), "the wizard stays open")
    expect_equal(app.title(), title, "the main window's title (the workspace stays open)")
    projects = os.path.join(s.home, "TALVOR Pro", "projects")
    made = os.listdir(projects) if os.path.isdir(projects) else []
    expect(not made, f"nothing was written under {projects}: {made}")

    # Return may have moved on to the next page (Next is the default button then): back to the name.
    if wizard.find("label", "Name") is None:
        wizard.wait("push button", "< Back").click()
    # A name with a character outside the rule, and one too long: the line names the rule it breaks.
    for typed, told in (("Gr\u00f6e:2", "':' is none of them"),
                        ("p" * 300, "at most 200 characters; this one has 300")):
        journey.replace_text(s, wizard.edit_by_label("Name"), typed)
        journey.wait_for(lambda: any(told in t for t in labels(wizard)), f"the wizard to say {told!r}", timeout=10,
                         describe=lambda: "labels: " + repr(labels(wizard)))
        expect(not ok.enabled, f"OK stays greyed for {typed[:12]!r}")
    # A name the model takes enables OK again.
    journey.replace_text(s, wizard.edit_by_label("Name"), "Say Hi")
    journey.wait_for(lambda: ok.enabled, "OK to be enabled for an allowed name", timeout=10,
                     describe=lambda: wizard.dump())

    # The web application's last page at the default font shows all of its rows above the buttons.
    wizard.wait("push button", "< Back").click()
    journey.row(wizard, "Web Application").click()
    for _ in range(6):
        if wizard.find("radio button", "External Server ") is not None:
            break
        wizard.wait("push button", "Next >").click()
        journey.journey_pause()
    box = wizard.extents()
    shot = s.screenshot("web-server-page", box)
    ok_top = wizard.wait("push button", "OK").extents()[1]
    for role, label in (("radio button", "Server Profile in TALVOR"), ("radio button", "External Server "),
                        ("label", "Domain Address:"), ("label", "E.g. http://localhost:8080")):
        node = wizard.wait(role, label, timeout=10)
        expect(inside(node, box), f"{label!r} lies inside the wizard ({node.extents()} in {box}; {shot.path})")
        x, y, w, h = node.extents()
        expect(y + h <= ok_top, f"{label!r} is above the wizard's buttons ({shot.path})")
    address = wizard.edit_by_label("Domain Address:")
    expect(address.extents()[3] >= 24, f"the address box is tall enough for its text ({shot.path})")
    wizard.wait("push button", "Cancel").click()
    journey.window_closed(app, "New Project")
    expect_equal(app.title(), title, "the main window's title after Cancel")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


@case
def new_project_where_no_folder_can_be_made(s):
    taken = s.path("Taken")
    journey.write(os.path.join(taken, "src"), "a file where the sources would go\n")
    app = s.start()
    title = journey.wait_for(lambda: (lambda t: t if t.startswith("Hello.java") else None)(app.title()),
                             "the sample's file in front", describe=app.describe)
    below_file = os.path.join(taken, "src", "Probe")
    for place, named in (("/proc/nope/x", "/proc/nope/x"), (below_file, below_file)):
        s.key("ctrl+shift+n")  # File > New > Project...
        wizard = app.dialog("New Project")
        journey.row(wizard, "Java Application").click()
        wizard.wait("push button", "Next >").click()
        journey.replace_text(s, wizard.edit_by_label("Name"), "Probe")
        journey.replace_text(s, wizard.edit_by_label("Path"), place)
        ok = wizard.wait("push button", "OK")
        journey.wait_for(lambda: ok.enabled, "OK enabled", timeout=10, describe=lambda: wizard.dump())
        ok.click()
        # The refusal comes while the workspace is still open, and names the folder.
        def refusal():
            for window in app.windows():
                # The box bears the wizard's title; it has OK alone.
                if window.role in ("alert", "dialog", "frame") and window.find("push button", "OK") is not None \
                        and window.find("push button", "Cancel") is None and window.find("label") is not None:
                    return journey.Question(window)
            return None

        box = journey.wait_for(refusal, "the refusal's message", describe=app.describe)
        expect(box.says(named), f"the message names {named!r}: {box.text()!r}")
        expect_equal(app.title(), title, f"the main window's title while {place} is refused")
        box.press("OK")
        expect(any(w.name == "New Project" for w in app.windows()), "the wizard stays open for another path")
        wizard.wait("push button", "Cancel").click()
        journey.window_closed(app, "New Project")
        expect_equal(app.title(), title, "the main window's title after Cancel")
        expect(app.main_window().find("tree item", "Workspace Hello") is not None, "the workspace stays open")
    expect(os.path.isfile(os.path.join(taken, "src")), "the file in the way is left as it was")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


def write_interface_project(folder):
    journey.write(os.path.join(folder, "src", "lab", "TestRunListener.java"),
                  "package lab;\n\n"
                  "import java.io.IOException;\n"
                  "import java.util.List;\n\n"
                  "public interface TestRunListener {\n"
                  "    void testStarted(String name);\n\n"
                  "    int failures(List<String> names) throws IOException;\n"
                  "}\n")
    return journey.write(os.path.join(folder, "Lab.cpj"), journey.project_xml())


@case
def a_class_implementing_a_project_interface_compiles(s):
    folder = s.path("Lab")
    app, wizard = open_new_class_wizard(s, write_interface_project(folder), "Lab")
    journey.replace_text(s, wizard.edit_by_label("Class name"), "Recorder")
    journey.replace_text(s, wizard.edit_by_label("Package"), "lab")
    wizard.wait("push button", "Next >").click()
    # The tree fills while the page shows: a click made as rows come in can land on another row, and a
    # person clicks again.
    def lab_selected():
        package = journey.row(wizard, "lab", timeout=60)
        if not package.selected:
            package.click()
            journey.journey_pause(0.5)
        return package.selected
    journey.wait_for(lab_selected, "the package lab selected", timeout=60, describe=lambda: wizard.dump())
    s.key("Right")
    listener = journey.row(wizard, "TestRunListener", timeout=60)
    listener.click()
    s.key("space")
    journey.journey_pause(0.5)
    ok = wizard.wait("push button", "OK")
    journey.wait_for(lambda: ok.enabled, "OK enabled", timeout=10, describe=lambda: wizard.dump())
    ok.click()
    journey.window_closed(app, "New Class")
    recorder = os.path.join(folder, "src", "lab", "Recorder.java")
    journey.wait_for(lambda: os.path.isfile(recorder), "Recorder.java to be written", timeout=20)
    text = journey.read(recorder)
    expect("implements TestRunListener" in text, "the class implements the interface:\n" + text)
    # Named and throwing as the interface declares them.
    for stub in ("public void testStarted(String name) {", "public int failures(List<String> names) throws IOException {"):
        expect(stub in text, f"the stub {stub!r}:\n" + text)
    compiled = subprocess.run([machine_javac(), "-d", s.path("classes"),
                               os.path.join(folder, "src", "lab", "TestRunListener.java"), recorder],
                              capture_output=True, text=True, timeout=180)
    expect(compiled.returncode == 0, "javac compiles the new class:\n" + compiled.stderr + "\n" + text)
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


OP = """package lab;

import java.util.List;

public interface Op<T extends Number> {
    T apply(T l, T r);

    List<T> history(int max, String... tags);

    int[] codes();
}
"""

SHAPE = """package lab;

public abstract class Shape {
    abstract double eval(double x);

    public String describe() {
        return "shape";
    }
}
"""


@case
def generic_supertypes_build(s):
    """New Class over a generic interface of the project (a bound, an array result, a variable-arity
    parameter) and an abstract superclass: the interface page offers interfaces only, and the class
    written builds without an error."""
    folder = s.path("Lab")
    journey.write(os.path.join(folder, "src", "lab", "Op.java"), OP)
    journey.write(os.path.join(folder, "src", "lab", "Shape.java"), SHAPE)
    project = journey.write(os.path.join(folder, "Lab.cpj"), journey.project_xml())
    app = s.start(project)
    # The page lists the packages known when the wizard opens: until the JDK's are read (a while after
    # the start on a busy machine), a person closes it and opens it again.
    deadline = time.monotonic() + 240
    while True:
        journey.row(app.main_window(), "Project Lab", timeout=60).click(button=3)
        app.context_menu().wait("menu item", "Create New Class").click()
        wizard = app.dialog("New Class")
        journey.replace_text(s, wizard.edit_by_label("Class name"), "Adder")
        journey.replace_text(s, wizard.edit_by_label("Package"), "lab")
        journey.replace_text(s, wizard.edit_by_label("Extends"), "lab.Shape")
        wizard.wait("push button", "Next >").click()
        journey.row(wizard, "lab", timeout=60)
        if wizard.find("tree item", "java") is not None or time.monotonic() > deadline:
            break
        wizard.wait("push button", "Cancel").click()
        journey.window_closed(app, "New Class")
        journey.journey_pause(5)
    # java.lang lists the interfaces a class implements, not annotation types or what it cannot see.
    journey.row(wizard, "java", timeout=120).click()
    s.key("Right")
    lang = journey.row(wizard, "lang", timeout=60)
    lang.click()
    s.key("Right")
    # Its interfaces follow its sub-packages, below the tree's lower edge.
    journey.wait_for(lambda: lang.find("tree item", "Runnable", only_showing=False), "Runnable among java.lang's",
                     timeout=120, describe=lambda: lang.dump())
    shown = [n.name for n in lang.children()]
    for absent in ("Override", "Deprecated", "FunctionalInterface", "LiveStackFrame"):
        expect(absent not in shown, f"the interface page does not offer {absent}: {shown}")
    s.key("Left")
    journey.row(wizard, "java").click()
    s.key("Left")
    journey.row(wizard, "lab", timeout=60).click()
    s.key("Right")
    journey.row(wizard, "Op", timeout=60).click()
    s.key("space")
    journey.journey_pause(0.5)
    ok = wizard.wait("push button", "OK")
    journey.wait_for(lambda: ok.enabled, "OK enabled", timeout=10, describe=lambda: wizard.dump())
    ok.click()
    journey.window_closed(app, "New Class")
    adder = os.path.join(folder, "src", "lab", "Adder.java")
    journey.wait_for(lambda: os.path.isfile(adder), "Adder.java to be written", timeout=20)
    text = journey.read(adder)
    for stub in ("public class Adder extends Shape implements Op<Number>", "double eval(double x)",
                 "public Number apply(Number l, Number r)", "public List<Number> history(int max, String... tags)",
                 "public int[] codes() {\n\t\treturn null;"):
        expect(stub in text, f"the class holds {stub!r}:\n" + text)
    journey.wait_for(lambda: "Adder.java" in app.document_tabs(), "Adder.java open", describe=app.describe)
    build = app.build_project()
    expect(">Build Process Completed" in build and "error" not in build,
           f"the project builds without an error:\n{build}\n{text}")
    expect(os.path.exists(os.path.join(folder, "output", "classes", "lab", "Adder.class")), "Adder.class was written")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


def write_project_with_base(folder):
    journey.write(os.path.join(folder, "src", "com", "acme", "Base.java"),
                  "package com.acme;\n\n"
                  "import java.io.File;\n"
                  "import java.io.IOException;\n\n"
                  "public class Base {\n"
                  "    public Base(int count, File file) throws IOException {\n"
                  "    }\n"
                  "}\n")
    return journey.write(os.path.join(folder, "Shapes.cpj"), """<?xml version="1.0" encoding="UTF-8" ?>
<project type="0" version="010100">
    <target name="compile_project">
        <javac outputpath="./output">
            <src path="./src" />
        </javac>
    </target>
    <target name="proj" />
    <target name="runprofiles" />
</project>
""")


@case
def new_class_compiles(s):
    folder = s.path("Shapes")
    app, wizard = open_new_class_wizard(s, write_project_with_base(folder), "Shapes")
    journey.replace_text(s, wizard.edit_by_label("Class name"), "Derived")
    journey.replace_text(s, wizard.edit_by_label("Package"), "com.acme.shapes")
    journey.replace_text(s, wizard.edit_by_label("Extends"), "com.acme.Base")
    constructors = wizard.wait("check box", "Create constructors from superclass")
    if not constructors.checked:
        constructors.click()
    journey.wait_for(lambda: constructors.checked, "the constructors box checked", timeout=10)
    ok = wizard.wait("push button", "OK")
    journey.wait_for(lambda: ok.enabled, "OK enabled", timeout=10, describe=lambda: wizard.dump())
    ok.click()
    journey.window_closed(app, "New Class")
    derived = os.path.join(folder, "src", "com", "acme", "shapes", "Derived.java")
    journey.wait_for(lambda: os.path.isfile(derived), "Derived.java to be written", timeout=20)
    text = journey.read(derived)
    expect("public Derived(int count, File file) throws IOException {\n\t\tsuper(count, file);" in text,
           "the constructor stub:\n" + text)
    out = s.path("classes")
    compiled = subprocess.run([machine_javac(), "-d", out, os.path.join(folder, "src", "com", "acme", "Base.java"),
                               derived], capture_output=True, text=True, timeout=180)
    expect(compiled.returncode == 0, "javac compiles the new class:\n" + compiled.stderr + "\n" + text)
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


SHAPE_WITH_EQUALS = """package com.acme;

public abstract class Shape {
    protected Shape(String name) {
    }

    public abstract boolean equals(Object other);

    public abstract int hashCode();

    public abstract double area();
}
"""


@case
def a_class_named_like_its_superclass_builds(s):
    """A person names the new class as its superclass of another package is named, a superclass that
    asks its subclasses for equals and hashCode again: the class written names its superclass in full,
    implements all three methods, and the project builds."""
    folder = s.path("Shapes")
    journey.write(os.path.join(folder, "src", "com", "acme", "Shape.java"), SHAPE_WITH_EQUALS)
    project = journey.write(os.path.join(folder, "Shapes.cpj"), journey.project_xml())
    app, wizard = open_new_class_wizard(s, project, "Shapes")
    journey.replace_text(s, wizard.edit_by_label("Class name"), "Shape")
    journey.replace_text(s, wizard.edit_by_label("Package"), "com.acme.round")
    journey.replace_text(s, wizard.edit_by_label("Extends"), "com.acme.Shape")
    ok = wizard.wait("push button", "OK")
    journey.wait_for(lambda: ok.enabled, "OK enabled", timeout=10, describe=lambda: wizard.dump())
    shot = s.screenshot("class-named-like-its-superclass", wizard.extents())
    ok.click()
    journey.window_closed(app, "New Class")
    made = os.path.join(folder, "src", "com", "acme", "round", "Shape.java")
    journey.wait_for(lambda: os.path.isfile(made), "Shape.java to be written", timeout=60)
    text = journey.read(made)
    for piece in ("public class Shape extends com.acme.Shape {", "public Shape(String name) {",
                  "public boolean equals(Object other) {", "public int hashCode() {", "public double area() {"):
        expect(piece in text, f"the class holds {piece!r} ({shot.path}):\n" + text)
    expect("import com.acme.Shape;" not in text, "no import of a second Shape:\n" + text)
    journey.wait_for(lambda: "Shape.java" in app.document_tabs(), "Shape.java open", describe=app.describe)
    build = app.build_project()
    shot = s.screenshot("class-named-like-its-superclass-built")
    expect(">Build Process Completed" in build and "error" not in build,
           f"the project builds without an error ({shot.path}):\n{build}\n{text}")
    expect(os.path.exists(os.path.join(folder, "output", "classes", "com", "acme", "round", "Shape.class")),
           "the new Shape.class was written")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


@case
def new_file_and_about(s):
    app = s.start()
    s.key("ctrl+n")  # File > New > File...
    wizard = app.dialog("New File")
    journey.row(wizard, "Java Source Code")
    journey.journey_pause(1.0)  # drawn
    shot = s.screenshot("new-file", wizard.extents())
    box = wizard.extents()
    for name in ("Java Source Code", "Text", "Web", "XML"):
        expect(inside(journey.row(wizard, name), box), f"the category {name!r} shows in the list ({shot.path})")
    # The header picture (blue-grey tile) and the lists' icons are drawn.
    picture = shot.count((70, 130, 180))
    expect(picture > 500, f"the header picture shows ({picture} pixels of its colour; {shot.path})")
    folder_icons = shot.count((230, 190, 70))
    expect(folder_icons > 4 * 60, f"each category shows its icon ({folder_icons} pixels; {shot.path})")
    wizard.wait("push button", "Cancel").click()
    journey.window_closed(app, "New File")

    app.menu("Help", "About TALVOR...")
    about = app.dialog("About TALVOR")
    about.wait("push button", "Log Export")
    journey.journey_pause(1.0)  # drawn
    shot = s.screenshot("about", about.extents())
    shown = labels(about)
    for text in ("Dravelin", "Copyright (C) Dravelin. All rights reserved.", "WebSite:", "Support:"):
        expect(text in shown, f"the About box shows {text!r} ({shown}; {shot.path})")
    support = about.wait(("push button", "link", "label"), "Support Center")
    support.click()
    journey.wait_for(lambda: any("SupportCenter.html" in line for line in s.opened()),
                     "the support page to be opened", timeout=10, describe=lambda: repr(s.opened()))
    # Log Export starts in the default folder and names the file with ".log".
    about.wait("push button", "Log Export").click()
    chooser = app.window(name="Log Export", role=("dialog", "file chooser", "frame"))
    journey.type_into_chooser(s, chooser, "mylog")
    s.key("Return")
    # The settings' default folder: the documents folder's "TALVOR Pro".
    # The safe write's temporary file is no export.
    found = journey.wait_for(lambda: [f for f in glob.glob(os.path.join(s.home, "**", "mylog*"), recursive=True)
                                      if ".tmp" not in f],
                             "the exported log to be written", timeout=20, describe=app.describe)
    exported = found[0]
    expect(exported.endswith(os.path.join("TALVOR Pro", "mylog.log")),
           f"the log went to the default folder with its extension: {found}")
    expect(os.path.getsize(exported) > 0, "the exported log holds the log")
    about.wait("push button", "OK").click()
    journey.window_closed(app, "About TALVOR")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


@case
def new_file_by_enter_on_a_template(s):
    """Enter on a template of New File makes the file from it, as a double-click does."""
    app = s.start()
    before = app.document_tabs()
    s.key("ctrl+n")  # File > New > File...
    wizard = app.dialog("New File")
    journey.row(wizard, "Text").click()
    lists = journey.wait_for(lambda: (lambda found: found if len(found) == 2 and found[1].find("list item") else None)(
        wizard.find_all("list")), "the templates listed", describe=wizard.dump)
    template = lists[1].find("list item")
    template.click()
    journey.wait_for(lambda: template.selected, f"the template {template.name!r} chosen", describe=wizard.dump)
    s.key("Return")
    journey.window_closed(app, "New File")
    journey.wait_for(lambda: len(app.document_tabs()) > len(before), "a document made from the template",
                     describe=app.describe)
    app.exit({"Save file": "No"})
    s.check_stderr(app)


BAG = "package org.lib.bag;\n\npublic interface Bag {\n    int getCount(Object object);\n}\n"
BAG_TEST = "package org.lib.bag;\n\npublic class BagTest {\n}\n"


@case
def new_project_over_an_existing_tree(s):
    """A library's tree made into a project: the Source page offers the folders that hold its packages
    in place of a new src folder, and the template adds its Main class only when asked to."""
    tree = s.path("work", "lib")
    journey.write(os.path.join(tree, "src", "main", "java", "org", "lib", "bag", "Bag.java"), BAG)
    journey.write(os.path.join(tree, "src", "test", "java", "org", "lib", "bag", "BagTest.java"), BAG_TEST)
    app = s.start()
    journey.wait_for(lambda: app.title().startswith("Hello.java"), "the sample's file in front", describe=app.describe)
    s.key("ctrl+shift+n")  # File > New > Project...
    wizard = app.dialog("New Project")
    journey.row(wizard, "Java Application").click()
    wizard.wait("push button", "Next >").click()
    journey.replace_text(s, wizard.edit_by_label("Name"), "Lib")
    journey.replace_text(s, wizard.edit_by_label("Path"), tree)
    wizard.wait("push button", "Next >").click()
    main_root = os.path.join(tree, "src", "main", "java")
    test_root = os.path.join(tree, "src", "test", "java")
    journey.row(wizard, main_root, timeout=30)
    journey.row(wizard, test_root)
    shown = [n.name for n in wizard.find_all(journey.ROW_ROLES) if n.name.startswith(tree)]
    expect(os.path.join(tree, "src") not in shown, f"the tree's src folder itself is not offered: {shown}")
    expect(any("hold the packages" in t for t in labels(wizard)), f"the page says what it offers: {labels(wizard)}")
    wizard.wait("push button", "OK").click()

    question = message_with(app, "holds Java sources already")
    expect(question.says("Main.java"), f"the wizard names the class it would add: {question.text()!r}")
    question.press("Leave Out")
    # The sample's workspace goes only when the user agrees.
    app.question_saying("Close current workspace?").press("OK")
    journey.window_closed(app, "New Project")
    project_file = os.path.join(tree, "Lib.cpj")
    journey.wait_for(lambda: os.path.isfile(project_file), "Lib.cpj written", timeout=30)
    text = journey.read(project_file)
    for root in ("./src/main/java", "./src/test/java"):
        expect(f'<src path="{root}"' in text, f"the project compiles {root}:\n{text}")
    expect('<src path="./src"' not in text, f"the project does not take src itself:\n{text}")
    expect(not os.path.exists(os.path.join(main_root, "Main.java")), "no Main.java was added to the library")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


@case
def new_project_asks_before_the_open_workspace_closes(s):
    app = s.start()
    title = journey.wait_for(lambda: (lambda t: t if t.startswith("Hello.java") else None)(app.title()),
                             "the sample's file in front", describe=app.describe)
    s.key("ctrl+shift+n")  # File > New > Project...
    wizard = app.dialog("New Project")
    journey.row(wizard, "Java Application").click()
    wizard.wait("push button", "Next >").click()
    # A name with a blank and letters beyond ASCII.
    journey.replace_text(s, wizard.edit_by_label("Name"), "Pr\u00fcf Eins")
    ok = wizard.wait("push button", "OK")
    journey.wait_for(lambda: ok.enabled, "OK enabled for the name", timeout=10, describe=lambda: wizard.dump())
    # Cancel keeps the workspace and the wizard; asked again, OK lets the workspace go.
    for answer in ("Cancel", "OK"):
        ok.click()
        question = app.question_saying("Close current workspace?")
        question.press(answer)
        if answer == "Cancel":
            journey.journey_pause(1.0)
            expect(any(w.name == "New Project" for w in app.windows()), "the wizard stays open after Cancel")
            expect_equal(app.title(), title, "the main window's title (the workspace stays open)")
            expect(app.main_window().find("tree item", "Workspace Hello") is not None, "the workspace stays open")
    journey.window_closed(app, "New Project")
    app.main_window().wait("tree item", "Project Pr\u00fcf Eins", timeout=60)
    expect(os.path.isfile(os.path.join(s.home, "TALVOR Pro", "projects", "Pr\u00fcf Eins", "Pr\u00fcf Eins.cpj")),
           "the project's file is written under its name")
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
