#!/usr/bin/python3
"""A session that goes on: projects made one after another, then a class from a JDK superclass."""
import os
import re
import time

import journey
from journey import case, expect


def dfs(node, out=None):
    """The showing objects below the node in reading order (depth first)."""
    out = [] if out is None else out
    for child in node.children():
        try:
            if not child.showing:
                continue
        except Exception:
            continue
        out.append(child)
        dfs(child, out)
    return out


def field_after(dialog, label, role="text", timeout=30):
    """The first field of that role after the label, as a person reads the dialog (waiting while
    the page is still being shown)."""

    def find():
        seen = False
        for node in dfs(dialog):
            if node.role == "label" and node.name == label:
                seen = True
            elif seen and node.role == role:
                return node
        return None

    return journey.wait_for(find, f"a {role} after the label {label!r}", timeout, describe=dialog.dump)


def new_project(s, app, template, name):
    """File > New > Project (its accelerator) with the template and the name; OK, and No to saving
    the workspace it closes. Answers the wizard when it stays open (a refused name), else None."""
    app.main_window()
    s.key("ctrl+shift+n")
    dialog = app.dialog("New Project", timeout=60)
    dialog.wait("list item", template).click()
    dialog.wait("push button", "Next >").click()
    name_field = field_after(dialog, "Name")
    name_field.click()
    s.type(name)
    journey.wait_for(lambda: name_field.text() == name, f"the name {name!r} in its field", timeout=20)
    ok = dialog.wait("push button", "OK")
    # A name the model refuses greys OK and says why in the wizard.
    if not ok.enabled and any(n.role == "label" and n.name.startswith("Error:") for n in dfs(dialog)):
        return dialog
    ok.expect_enabled().click()
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if not any(w.name == "New Project" for w in app.windows()):
            return None
        question = message_box(app, besides="New Project")
        if question is not None:
            text = question.text()
            if "Close current workspace?" in text:
                question.press("OK")
                continue
            question.press("No" if "Save current workspace?" in text else question.buttons()[0])
            if "Save current workspace?" not in text:
                return dialog  # the wizard said why it refuses
        time.sleep(0.3)
    return dialog


def fill_new_class(s, dialog, name, superclass):
    """Types the class's name and its superclass into the New Class wizard."""
    def fields():
        # In reading order: the name, the package's box, the superclass.
        texts = [n for n in dfs(dialog) if n.role == "text"]
        return texts[:3] if len(texts) >= 3 else None

    journey.wait_for(fields, "the New Class wizard's fields", describe=dialog.dump)[0].click()
    s.type(name)
    # Read again: the superclass box may be made anew while the name is typed.
    journey.wait_for(fields, "the New Class wizard's fields", describe=dialog.dump)[-1].click()
    s.type(superclass)


def message_box(app, besides):
    """The open message box other than the named window, or None."""
    for window in app.windows():
        if window.name == besides or "TALVOR Vare" in window.name and window.find("menu bar") is not None:
            continue
        if window.find("push button") is not None and window.find("label") is not None:
            return journey.Question(window)
    return None


def wait_project_tree(app, name, timeout=60):
    frame = app.main_window()
    return frame.wait("tree item", f"Project {name}", timeout=timeout)


def find_file(root, name):
    for folder, _, files in os.walk(root):
        if name in files:
            return os.path.join(folder, name)
    return None


@case
def projects_one_after_another_then_a_class_from_abstract_list(s):
    app = s.start()
    # An application, built and run.
    new_project(s, app, "Java Application", "App1")
    wait_project_tree(app, "App1")
    app.menu("Build", "Build Project")
    journey.wait_for(lambda: ">Build Process Completed" in app.output_pane("Build").text(),
                     "the Build pane to say the build completed", timeout=180, describe=app.describe)
    app.menu("Run", "Execute")
    journey.wait_for(lambda: "App1" in app.output_pane("Run").text(),
                     "the Run pane to show the program's line", timeout=180, describe=app.describe)
    # A web application, a name the wizard refuses, an applet.
    new_project(s, app, "Web Application", "Web1")
    wait_project_tree(app, "Web1")
    refused = new_project(s, app, "Applet Application", "Apl 1?*/")
    expect(refused is not None, "the wizard refused the name 'Apl 1?*/'")
    refused.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == "New Project" for w in app.windows()),
                     "the refused wizard to close", describe=app.describe)
    new_project(s, app, "Applet Application", "Apl1")
    project = wait_project_tree(app, "Apl1")

    # New Class from the project's menu: a list on java.util.AbstractList with its constructors.
    project.click(button=3)
    menu = app.context_menu()
    menu.wait("menu item", "Create New Class").click()
    dialog = app.dialog("New Class", timeout=60)
    fill_new_class(s, dialog, "Tally", "java.util.AbstractList")
    dialog.wait("check box", "Create constructors from superclass").click()
    dialog.wait("push button", "OK").expect_enabled().click()
    journey.wait_for(lambda: "Tally.java" in app.document_tabs(), "a document tab named Tally.java",
                     timeout=60, describe=app.describe)
    path = find_file(s.home, "Tally.java")
    expect(path is not None, "Tally.java was written")
    text = journey.read(path)
    expect("extends java.util.AbstractList" in text or "extends AbstractList" in text,
           f"the class extends AbstractList:\n{text}")
    expect(re.search(r"\bTally\s*\(\s*\)\s*\{", text) is not None,
           f"the wizard wrote AbstractList's constructor for the class:\n{text}")
    app.exit({"Save": "No"})
    # A whole session of ordinary use writes nothing to the error stream.
    s.check_stderr(app, empty=True)


if __name__ == "__main__":
    journey.main()
