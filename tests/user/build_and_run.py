#!/usr/bin/python3
"""Building and running the sample from the menus, judged by the output panes' texts; the generated
Ant script of a project with a test runner on its class path, run from the Run menu; Ant run with the
flags of its options."""
import os
import subprocess

import journey
from journey import case, expect


@case
def build_then_execute_the_sample(s):
    app = s.start()
    app.menu("Build", "Build Project")
    journey.wait_for(lambda: ">Build Process Completed" in app.output_pane("Build").text(),
                     "the Build pane to say the build completed", timeout=120, describe=app.describe)
    app.menu("Run", "Execute")
    journey.wait_for(lambda: "Hello, world!" in app.output_pane("Run").text(),
                     "the Run pane to show the program's greeting", timeout=120, describe=app.describe)
    app.menu("File", "Exit")
    app.wait_exit()
    # A session of ordinary use (open, build, run, exit) writes nothing to the error stream.
    s.check_stderr(app, empty=True)


# A library with a main method of its own, as a test runner's archive has one.
RUNNER = "package org.junit.runner;\npublic class JUnitCore {\n" \
         "    public static void main(String[] a) { System.out.println(\"OK (0 tests)\"); }\n}\n"
CALC = "package lab;\npublic class Calc {\n    public int add(int a, int b) { return a + b; }\n}\n"
CALC_TEST = "package lab;\nimport org.junit.runner.JUnitCore;\npublic class CalcTest {\n" \
            "    static JUnitCore runner;\n    public static void main(String[] a) {\n" \
            "        System.out.println(\"calc \" + new Calc().add(2, 3));\n    }\n}\n"
# The project's one run profile runs lab.CalcTest; its built-in one names no class.
LAB = """<?xml version="1.0" encoding="UTF-8" ?>
<project version="010100" type="0">
    <target name="compile_project">
        <javac outputpath="./output">
            <src path="./src" />
            <classpath path="./lib/runner.jar" />
        </javac>
    </target>
    <target name="proj">
    </target>
    <target name="runprofiles">
        <runprofile name="CalcTest" mainclass="lab.CalcTest" mainclassparameter="" javaexe="[$JAVAHOME]/bin/java" classpath="" isCustomEdit="0" customcommand="" />
    </target>
</project>
"""


def make_runner_jar(s, jar):
    source = journey.write(s.path("runner", "src", "org", "junit", "runner", "JUnitCore.java"), RUNNER)
    classes = s.path("runner", "classes")
    os.makedirs(classes, exist_ok=True)
    os.makedirs(os.path.dirname(jar), exist_ok=True)
    subprocess.run(["javac", "-d", classes, source], check=True)
    subprocess.run(["jar", "cf", jar, "-C", classes, "."], check=True)


@case
def the_generated_ant_script_runs_the_projects_class(s):
    root = s.path("work", "lab")
    make_runner_jar(s, os.path.join(root, "lib", "runner.jar"))
    journey.write(os.path.join(root, "src", "lab", "Calc.java"), CALC)
    test = journey.write(os.path.join(root, "src", "lab", "CalcTest.java"), CALC_TEST)
    journey.write(os.path.join(root, "lab.cpj"), LAB)
    workspace = journey.write_workspace_of(root, "lab", ["lab.cpj"])
    # The test open in its editor, as a person has it while working on it.
    app = s.start(workspace, test)
    journey.wait_for(lambda: "CalcTest.java" in app.document_tabs(), "CalcTest.java open", describe=app.describe)
    frame = app.main_window()
    # Read, with what it uses: its outline lists the field; the class's menu goes back to the
    # project tree.
    frame.wait("page tab", "Outline").click()
    frame.wait("tree item", "runner", timeout=60)
    frame.wait("tree item", "CalcTest").click(button=3)
    app.context_menu().wait("menu item", "Switch to Project Manager").click()
    row = frame.wait("tree item", "Project lab", timeout=60)
    row.click(button=3)
    app.context_menu().wait("menu item", "Generate Ant Script").click()
    build_xml = os.path.join(root, "output", "build.xml")
    journey.wait_for(lambda: "is generated sucessfully" in app.output_pane("Ant").text(),
                     "the Ant pane to say the script was written", timeout=60, describe=app.describe)
    text = journey.read(build_xml)
    expect('<property name="mainClass" value="lab.CalcTest" />' in text,
           f"the script runs the project's class:\n{text}")
    # Paths as this system writes them: "/" between folders, ":" between entries.
    expect("\\" not in text and ";" not in text, f"the script's paths use / and ':':\n{text}")
    expect(f'value="{root}/lib/runner.jar:"' in text, f"the class path's entries end with ':':\n{text}")

    app.menu("Run", "Execute Ant Script")
    output = journey.wait_for(lambda: (lambda t: t if "Execute ant script" in t else None)(
        app.output_pane("Ant").text()), "Ant's end", timeout=240, describe=app.describe)
    expect("calc 5" in output and "BUILD SUCCESSFUL" in output, f"Ant ran the project's class:\n{output}")
    expect("OK (0 tests)" not in output, f"Ant ran the library's class:\n{output}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


HELLO_XML = """<?xml version="1.0" encoding="UTF-8"?>
<project name="Demo" default="hello">
    <target name="hello">
        <echo message="hello from ant"/>
    </target>
    <target name="bye">
        <echo message="bye from ant"/>
    </target>
</project>
"""


@case
def every_way_of_running_ant_takes_the_flags_of_the_ant_options(s):
    root = s.path("work", "Demo")
    workspace = journey.write_workspace(root, "Demo", {"Demo.java": "public class Demo {\n}\n"}, ["src/Demo.java"])
    journey.write(os.path.join(root, "output", "build.xml"), HELLO_XML)
    app = s.start(workspace)
    frame = app.main_window()
    app.menu("Tools", "Options...")
    options = app.dialog("Options")
    tree = options.wait(("tree", "tree table"))
    tree.find(("tree item", "table cell"), "Ant").click()
    verbose = options.wait("check box", "-verbose, -v")
    verbose.click()
    journey.wait_for(lambda: verbose.checked, "-verbose checked", timeout=10)
    options.wait("push button", "OK").click()
    journey.wait_for(lambda: not any(w.name == "Options" for w in app.windows()), "the Options dialog to close",
                     describe=app.describe)

    def ant_run(what, echo):
        output = journey.wait_for(
            lambda: (lambda t: t if echo in t and "Execute ant script" in t else None)(app.output_pane("Ant").text()),
            f"the end of Ant run by {what}", timeout=240, describe=app.describe)
        # Only Ant's -verbose names the Java it found.
        expect("Detected Java version" in output, f"{what} ran Ant with -verbose:\n{output}")

    app.menu("Run", "Execute Ant Script")
    ant_run("Run > Execute Ant Script", "hello from ant")
    # Shown already, its entry hides it first; shown again, it comes to the front.
    if app.menu_state("View", "Ant View")[1]:
        app.menu("View", "Ant View")
    app.menu("View", "Ant View")
    target = frame.wait("tree item", "bye")
    target.click()
    target.click(count=2)
    ant_run("a double-click in the Ant View", "bye from ant")
    app.exit(answers={"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
