#!/usr/bin/python3
"""A JDK built without jmods (its classes only in its runtime image, lib/modules): the JDK's classes
reach the editor's member lists and the class wizard, and a new profile on it saves its image as its
class path whatever page the user opened first."""
import os
import re
import time

import journey
from journey import case, expect, expect_equal

INSTALLED = "/usr/lib/jvm/java-17-openjdk-amd64"
USE = "public class Use {\n    void take(String text) {\n        \n    }\n}\n"


def image_only_jdk(s):
    """The installed JDK as a folder of links to all it holds but its jmods."""
    home = s.path("jdks", "image-only")
    os.makedirs(home)
    for name in os.listdir(INSTALLED):
        if name != "jmods":
            os.symlink(os.path.join(INSTALLED, name), os.path.join(home, name))
    return home


def settings_file(s):
    return journey.read(os.path.join(s.config, "talvor", "settings.xml"))


def saved_class_path(s, profile):
    """The class-path entries settings.xml holds for the profile."""
    found = re.search(r'<compiler[^>]*name="%s"[^>]*>(.*?)</compiler>' % re.escape(profile), settings_file(s), re.S)
    expect(found is not None, f"settings.xml holds the profile {profile}:\n{settings_file(s)}")
    return re.findall(r'<classpath path="([^"]*)"', found.group(1))


@case
def the_image_gives_the_editor_and_the_class_wizard_the_jdk_classes(s):
    home = image_only_jdk(s)
    cws = journey.write_workspace(s.path("work", "Demo"), "Demo", {"Use.java": USE}, ["src/Use.java"])
    # The JDK the program finds first is the one without jmods: the first start's profile is on it.
    app = s.start(cws, extra_env={"JAVA_HOME": home})
    expect_equal(saved_class_path(s, "Default_JDK"), [f"{home}/lib/modules"], "the first profile's class path")
    journey.wait_for(lambda: app.active_document_tab() == "Use.java", "Use.java in front", describe=app.describe)
    app.document_text().click()
    editor = app.editor()
    editor.click_text("        \n    }\n}", into=0)
    s.key("End")
    s.type("text.")
    entries = app.member_list(timeout=120)
    for entry in ("length()  -  int", "isEmpty()  -  boolean"):
        expect(entry in entries, f"String's {entry!r} is offered: {entries}")
    s.key("Escape", *["BackSpace"] * len("text."))

    # The class wizard's interface page lists java.lang's interfaces. It lists the packages known when
    # it opens: until the JDK's are read, a person closes it and opens it again.
    deadline = time.monotonic() + 240
    while True:
        journey.row(app.main_window(), "Project Demo", timeout=60).click(button=3)
        app.context_menu().wait("menu item", "Create New Class").click()
        wizard = app.dialog("New Class")
        journey.replace_text(s, wizard.edit_by_label("Class name"), "Task")
        wizard.wait("push button", "Next >").click()
        journey.journey_pause(2)
        if wizard.find("tree item", "java") is not None or time.monotonic() > deadline:
            break
        wizard.wait("push button", "Cancel").click()
        journey.window_closed(app, "New Class")
        journey.journey_pause(5)
    journey.row(wizard, "java", timeout=60).click()
    s.key("Right")
    lang = journey.row(wizard, "lang", timeout=60)
    lang.click()
    s.key("Right")
    journey.wait_for(lambda: lang.find("tree item", "Runnable", only_showing=False), "Runnable among java.lang's",
                     timeout=120, describe=lambda: lang.dump())
    shown = [n.name for n in lang.children()]
    for wanted in ("Comparable", "CharSequence", "AutoCloseable"):
        expect(wanted in shown, f"the interface page offers {wanted}: {shown}")
    wizard.wait("push button", "Cancel").click()
    journey.window_closed(app, "New Class")
    expect_equal(app.exit_discarding_changes(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_new_profile_saves_its_image_whatever_is_opened_first(s):
    home = image_only_jdk(s)
    app = s.start()
    app.menu("Tools", "JDK Profiles...")
    profiles = app.dialog("JDK Profiles")
    # OK straight from the General page, then a second one with its Class Path page seen first.
    for name, class_path_first in (("Straight", False), ("Looked", True)):
        profiles.wait("push button", "Add").click()
        editor = app.dialog("JDK Profile")
        journey.replace_text(s, editor.edit_by_label("Name"), name)
        journey.replace_text(s, editor.edit_by_label("Home"), home)
        if class_path_first:
            editor.wait("page tab", "Class Path").click()
            journey.wait_for(lambda: [n.name for n in editor.find_all("list item") if n.name] == ["./lib/modules"],
                             "the Class Path page to list the image", timeout=20,
                             describe=lambda: repr([n.name for n in editor.find_all("list item")]))
        editor.wait("push button", "OK").click()
        journey.window_closed(app, "JDK Profile")
        expect_equal(saved_class_path(s, name), [f"{home}/lib/modules"], f"{name}'s saved class path")
    profiles.wait("push button", "Close").click()
    journey.window_closed(app, "JDK Profiles")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_jdk_whose_classes_cannot_be_read_is_told_in_the_build_pane(s):
    # A JDK home whose runtime image the user may not read (and no jmods).
    home = s.path("jdks", "locked")
    os.makedirs(os.path.join(home, "lib"))
    os.symlink(os.path.join(INSTALLED, "bin"), os.path.join(home, "bin"))
    journey.write(os.path.join(home, "release"), 'JAVA_VERSION="25"\n')
    image = journey.write(os.path.join(home, "lib", "modules"), "not for you\n")
    os.chmod(image, 0)
    cws = journey.write_workspace(s.path("work", "Demo"), "Demo", {"Use.java": USE}, ["src/Use.java"])
    app = s.start(cws, extra_env={"JAVA_HOME": home}, ordinary_user=True)
    told = journey.wait_for(
        lambda: (lambda t: t if "gives no class archives" in t else None)(app.output_pane("Build").text()),
        "the Build pane to say the JDK gives no classes", timeout=120,
        describe=lambda: app.output_pane("Build").text())
    expect(home in told and "java.lang" in told, f"the line names the home and what is missing:\n{told}")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
