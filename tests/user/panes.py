#!/usr/bin/python3
"""The docked panes as a person reaches them: their group tabs, the Ant view's runs, the tag view."""
import os

import journey
from journey import case, expect, expect_equal

BUILD_XML = """<?xml version="1.0" encoding="UTF-8"?>
<project name="Demo" default="hello">
    <target name="hello">
        <echo message="hello from the ant view"/>
    </target>
</project>
"""


@case
def clicking_a_pane_group_tab_shows_its_pane(s):
    app = s.start()
    frame = app.main_window()
    outline = frame.wait("page tab", "Outline")
    expect(not outline.selected, "the Outline tab is not chosen at first")
    outline.click()
    journey.wait_for(lambda: outline.selected, "the Outline tab to be chosen", describe=app.describe)
    # The outline of the open Hello.java: its class.
    frame.wait("tree item", "Hello")
    frame.wait("page tab", "Search").click()
    journey.wait_for(lambda: frame.find("page tab", "Search").selected, "the Search tab to be chosen",
                     describe=app.describe)
    app.exit()
    s.check_stderr(app)


@case
def an_ant_target_run_brings_the_closed_outputs_up(s):
    root = s.path("work", "Demo")
    workspace = journey.write_workspace(root, "Demo", {"Demo.java": "public class Demo {\n}\n"}, ["src/Demo.java"])
    journey.write(os.path.join(root, "output", "build.xml"), BUILD_XML)
    app = s.start(workspace)
    frame = app.main_window()
    # The Outputs pane closed, the Ant view shown.
    if app.menu_state("View", "Other Windows", "Outputs")[1]:
        app.menu("View", "Other Windows", "Outputs")
    journey.wait_for(lambda: frame.find("page tab", "Build") is None, "the Outputs pane to close",
                     describe=app.describe)
    # Shown already, its entry hides it first; shown, it is chosen in its group.
    if app.menu_state("View", "Ant View")[1]:
        app.menu("View", "Ant View")
    app.menu("View", "Ant View")
    target = frame.wait("tree item", "hello")
    target.click()
    target.click(count=2)
    # The run's output is in front, in its own page.
    ant = frame.wait("page tab", "Ant", timeout=10)
    journey.wait_for(lambda: ant.selected, "the Ant page to be in front", describe=app.describe)
    journey.wait_for(lambda: "hello from the ant view" in app.output_pane("Ant").text(), "the target's echo",
                     timeout=60, describe=lambda: app.output_pane("Ant").text())
    s.screenshot("ant-output")
    app.exit(answers={"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
