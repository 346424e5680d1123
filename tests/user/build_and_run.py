#!/usr/bin/python3
"""Building and running the sample from the menus, judged by the output panes' texts; the generated
Ant script of a project with a test runner on its class path, run from the Run menu; Ant run with the
flags of its options."""
import os
import shutil
import signal
import subprocess

import journey
from journey import case, expect


@case
def build_then_execute_the_sample(s):
    app = s.start()
    # The sample's file is coloured first; F7 then builds, and the status bar tells of the build, not of
    # the colouring that finished before it.
    journey.wait_for(lambda: "Initializing style... Completed" in app.status_texts(),
                     "the colouring's completed text in the status bar", timeout=120, describe=app.describe)
    app.focus_editor()
    s.key("F7")
    building = ("Building...", "Build Process Completed")
    shown = journey.wait_for(lambda: next((t for t in app.status_texts() if t in building), None),
                             "the status bar to tell of the build", timeout=120, describe=app.describe)
    print(f"the status bar during the build: {shown!r}", flush=True)
    journey.wait_for(lambda: ">Build Process Completed" in app.output_pane("Build").text(),
                     "the Build pane to say the build completed", timeout=120, describe=app.describe)
    journey.wait_for(lambda: app.status_texts()[:1] == ["Build Process Completed"],
                     "the status bar to say the build completed", timeout=30,
                     describe=lambda: f"status bar: {app.status_texts()}")
    expect("Initializing style... Completed" not in app.status_texts(),
           f"the colouring's text is gone from the status bar: {app.status_texts()}")
    # F7 again with nothing changed: javac is not run again, and the pane says why.
    first = app.output_pane("Build").text()
    app.focus_editor()
    s.key("F7")

    def second_build():
        text = app.output_pane("Build").text()
        return text if text != first and ">Build Process Completed" in text else None
    again = journey.wait_for(second_build, "the second build to complete", timeout=120, describe=app.describe)
    expect(">Nothing changed since the last build" in again and ">Command:" not in again,
           f"the second build with nothing changed ran no javac:\n{again}")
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


@case
def build_workspace_names_what_an_error_left_unbuilt(s):
    """Build Workspace stops at a project that does not compile, and says which it left unbuilt."""
    folder = s.path("work", "three")
    sources = {"alpha": "package alpha;\npublic class Main {}\n",
               "beta": "package beta;\npublic class Main { int x = \"not a number\"; }\n",
               "gamma": "package gamma;\npublic class Main {}\n"}
    for name, text in sources.items():
        journey.write(os.path.join(folder, name, "src", name, "Main.java"), text)
        journey.write(os.path.join(folder, name, f"{name}.cpj"), journey.project_xml())
    workspace = journey.write_workspace_of(folder, "three", [f"{n}/{n}.cpj" for n in sources])
    app = s.start(workspace)
    app.main_window().wait("tree item", "Project gamma", timeout=60)
    app.menu("Build", "Build Workspace")
    build = journey.wait_for(lambda: (lambda t: t if "not built" in t else None)(app.output_pane("Build").text()),
                             "the Build pane to say what was not built", timeout=240, describe=app.describe)
    expect("Build Workspace stopped after the errors in beta; not built: gamma." in build,
           f"the Build pane names the failed project and the one left:\n{build}")
    expect(os.path.isfile(os.path.join(folder, "alpha", "output", "classes", "alpha", "Main.class")),
           "alpha was built before the error")
    expect(not os.path.exists(os.path.join(folder, "gamma", "output", "classes")), "gamma was not built")
    app.exit({"Save": "No"})
    s.check_stderr(app)


JDK_HOME = os.path.dirname(os.path.dirname(os.path.realpath(subprocess.run(
    ["sh", "-c", "command -v javac"], capture_output=True, text=True).stdout.strip() or "/usr/bin/javac")))
# A JDK profile whose own command compiles for Java 7, as a library written for Java 7 needs on a
# newer JDK: its Map implementation's remove(Object, Object) clashes with the default method of 8.
RELEASE_7_SETTINGS = f"""<settings>
    <compilers>
        <compiler version="010100" name="JDK for Java 7" homepath="{JDK_HOME}" default="1" isCustomEdit="1" customcommand="{JDK_HOME}/bin/javac -encoding utf8 -g --release 7" />
    </compilers>
</settings>
"""
LEGACY = """package legacy;

public abstract class Legacy implements java.util.Map<Object, Object> {
    public Object remove(Object key, Object value) {
        return null;
    }
}
"""
LEGACY_MAIN = """package legacy;

public class Main {
    public static void main(String[] args) {
        System.out.println("ran on \u00e4 release 7 build");
    }
}
"""


@case
def the_ant_script_compiles_as_the_jdk_profile_does(s):
    """A JDK profile's own compiler options (--release 7) reach the generated Ant script: Ant compiles
    and runs what the program's own build compiles."""
    journey.write(os.path.join(s.config, "talvor", "settings.xml"), RELEASE_7_SETTINGS)
    root = s.path("work", "legacy")
    journey.write(os.path.join(root, "src", "legacy", "Legacy.java"), LEGACY)
    journey.write(os.path.join(root, "src", "legacy", "Main.java"), LEGACY_MAIN)
    journey.write(os.path.join(root, "legacy.cpj"), journey.project_xml())
    app = s.start(journey.write_workspace_of(root, "legacy", ["legacy.cpj"]))
    row = app.main_window().wait("tree item", "Project legacy", timeout=60)
    app.menu("Build", "Build Project")
    build = journey.wait_for(lambda: (lambda t: t if ">Build Process" in t else None)(app.output_pane("Build").text()),
                             "the build's end", timeout=180, describe=app.describe)
    expect(">Build Process Completed" in build, f"the program's build compiles the library:\n{build}")
    # Ant's javac leaves up-to-date classes alone: it compiles afresh.
    shutil.rmtree(os.path.join(root, "output", "classes"))
    row.click(button=3)
    app.context_menu().wait("menu item", "Generate Ant Script").click()
    journey.wait_for(lambda: "is generated sucessfully" in app.output_pane("Ant").text(),
                     "the Ant pane to say the script was written", timeout=60, describe=app.describe)
    app.menu("Run", "Execute Ant Script")
    output = journey.wait_for(lambda: (lambda t: t if "Execute ant script" in t else None)(
        app.output_pane("Ant").text()), "Ant's end", timeout=240, describe=app.describe)
    expect("BUILD SUCCESSFUL" in output and "release 7 build" in output,
           f"Ant compiled with the profile's options and ran the class:\n{output}")
    app.exit({"Save": "No"})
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


# A program that runs until it is ended, as a server does.
TICKER = """public class Ticker {
    public static void main(String[] args) throws Exception {
        for (int i = 0; ; i++) {
            System.out.println("tick " + i);
            Thread.sleep(300);
        }
    }
}
"""
TICKER_PROJECT = journey.project_xml(main_class="Ticker")


def ended(pid):
    """Whether the process is gone (a zombie waiting for whoever adopted it counts as gone)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def run_the_ticker(s, **start):
    """The Ticker project built and run from the Run menu; returns the program and the pid of the
    java it runs."""
    root = s.path("work", "ticker")
    journey.write(os.path.join(root, "src", "Ticker.java"), TICKER)
    journey.write(os.path.join(root, "ticker.cpj"), TICKER_PROJECT)
    workspace = journey.write_workspace_of(root, "ticker", ["ticker.cpj"])
    app = s.start(workspace, **start)
    app.build_project()
    app.menu("Run", "Execute")
    journey.wait_for(lambda: "tick 2" in app.output_pane("Run").text(), "the program's ticks in the Run pane",
                     timeout=120, describe=app.describe)

    def java_of_the_ticker():
        for pid in app.pids() - {app.pid}:
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    argv = f.read().split(b"\0")
            except OSError:
                continue
            if b"Ticker" in argv and not ended(pid):
                return pid
        return None

    return app, journey.wait_for(java_of_the_ticker, "the java that runs Ticker", describe=app.describe)


@case
def a_running_program_ends_with_the_ide_when_it_is_killed(s):
    app, java = run_the_ticker(s)
    s.signal(app, signal.SIGKILL)
    app.wait_exit(timeout=15)
    journey.wait_for(lambda: ended(java), "the program started from the IDE to end with it", timeout=20)


@case
def a_running_program_ends_with_the_ide_when_its_display_goes(s):
    server, display = s.second_display()
    with s.on_display(display):
        app, java = run_the_ticker(s, extra_env={"DISPLAY": display})
    server.kill()
    server.wait(timeout=10)
    app.wait_exit(timeout=30)
    journey.wait_for(lambda: ended(java), "the program started from the IDE to end with it", timeout=20)


if __name__ == "__main__":
    journey.main()
