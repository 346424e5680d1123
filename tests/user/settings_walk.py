#!/usr/bin/python3
"""The settings windows walked with the keyboard alone, forwards (Tab) and backwards (Shift+Tab), read
as a screen reader reads them: Options page by page (each reached by the keys in its page tree), the
JDK, run and server profile lists and their editors, and a project's properties page by page. Each is
read as a dialog, has a default button, has every stop named and every label beside its field, lets
the keys round and out; Enter in a field never throws away what was typed, and after Escape the keys
are back where they were before the window opened."""
import re

import journey
from journey import case, expect
from journey.core import JourneyFailure, _safe
from journey import reading
from journey.reading import focused, identity, spoken_name, walk

# The Options pages keyboard_walk.py walks already.
WALKED_ELSEWHERE = ("General", "Workspace", "Editor")


def open_demo(s, web=False):
    app = reading.open_demo(s, web_pages={"index.jsp": "<html><body>hi</body></html>\n"} if web else None)
    app.focus_editor()
    return app


class Findings:
    """What the walks found, all windows' together: one run names every fault."""

    def __init__(self):
        self.problems = []

    def attempt(self, what, step):
        try:
            return step()
        except JourneyFailure as failure:
            self.problems.append(f"{what}: {failure}")
            return None

    def check(self, ok, message):
        if not ok:
            self.problems.append(message)

    def expect_none(self):
        expect(not self.problems, f"{len(self.problems)} faults:\n" + "\n".join(self.problems))


def shown(app, name):
    return any(w.name == name for w in app.windows())


def key_focus(window):
    return _safe(lambda: focused(window), None)


def press_by_keys(s, window, role, name, max_stops=40):
    """Tabs to the control and presses it with the space bar, as a keyboard user does."""
    for _ in range(max_stops):
        now = key_focus(window)
        if now is not None and now.role == role and now.name == name:
            s.key("space")
            return
        s.key("Tab")
        journey.journey_pause(0.15)
    raise JourneyFailure(f"Tab does not reach the {role} {name!r} in {window.name!r}")


def read_as_dialog(findings, window, what):
    findings.check(window.role == "dialog", f"{what} is read as a {window.role}, not as a dialog")
    findings.check(any(b.has("is default") for b in window.find_all("push button")),
                   f"{what} has no default button: {[b.name for b in window.find_all('push button')]}")


def walk_both_ways(s, findings, window, what):
    findings.attempt(f"{what} (Tab)", lambda: walk(s, window, what))
    findings.attempt(f"{what} (Shift+Tab)", lambda: walk(s, window, what, backwards=True))


def to_the_tabs(s, window):
    """Tabs on to the window's page tabs; answers their list, or None when Tab does not reach them."""
    for _ in range(30):
        now = key_focus(window)
        if now is not None and now.role in ("page tab list", "page tab"):
            return now if now.role == "page tab list" else now.parent()
        s.key("Tab")
        journey.journey_pause(0.15)
    return None


def chosen_tab(strip):
    return next((c.name for c in strip.children() if c.role == "page tab" and c.selected), None)


def walk_tabs(s, findings, window, what):
    """On the page tabs Right brings each further tab forward, whose page is walked both ways (the
    first page was walked from where the window opened); Home brings the first back."""
    strip = to_the_tabs(s, window)
    if strip is None:
        findings.problems.append(f"Tab does not reach the page tabs of {what}")
        return
    tabs = [c.name for c in strip.children() if c.role == "page tab"]
    for _ in tabs[1:]:
        chosen = chosen_tab(strip)
        s.key("Right")
        try:
            journey.wait_for(lambda: chosen_tab(strip) != chosen, f"Right to go on from the {chosen} tab", timeout=5)
        except JourneyFailure as failure:
            findings.problems.append(f"{what}: {failure}")
            return
        walk_both_ways(s, findings, window, f"{what} > {chosen_tab(strip)}")
        to_the_tabs(s, window)
    s.key("Home")
    journey.wait_for(lambda: chosen_tab(strip) == tabs[0], f"Home to bring the {tabs[0]} tab back", timeout=5)


def escape_back_to(s, app, findings, window, what, owner, before):
    """Escape closes the window; the keys are where they were in `owner` before it opened."""
    title = window.name
    s.key("Escape")
    app.wait_closed(title)
    if before is None:
        return
    try:
        journey.wait_for(lambda: (lambda n: n is not None and identity(n) == identity(before))(key_focus(owner)),
                         f"the keys back on {before!r}", timeout=6)
    except JourneyFailure:
        findings.problems.append(f"after Escape from {what} the keys are on {key_focus(owner)!r}, not back on "
                                 f"{before!r} where they were")


def other_window(app, besides):
    return next((w for w in app.windows() if w.name not in besides and w.find("menu bar") is None
                 and w.find("push button") is not None), None)


def enter_keeps_the_text(s, app, findings, window, owner, what, label, typed):
    """Types into the field read by `label` and presses Enter: the window takes it (closes with the
    text listed in `owner`) or stays with the text still there; a message box may say what is missing."""
    field = journey.wait_for(lambda: next((n for n in window.find_all("text") if spoken_name(n).startswith(label)),
                                          None), f"the {label} field of {what}", describe=window.dump)
    field.click()
    s.key("ctrl+a", "BackSpace")
    s.type(typed)
    journey.wait_for(lambda: field.text() == typed, f"{typed!r} typed", timeout=10, describe=lambda: repr(field.text()))
    title = window.name
    s.key("Return")
    journey.journey_pause(1.0)
    box = other_window(app, (title, owner.name))
    if box is not None:
        s.key("Return")
        journey.wait_for(lambda: other_window(app, (title, owner.name)) is None, "the message box to close")
    if any(w.name == title for w in app.windows()):
        findings.check(typed in _safe(field.text, ""), f"Enter in {what} lost the typed {typed!r}")
        return False
    listed = owner.find(("table cell", "list item"), typed)
    findings.check(listed is not None, f"Enter closed {what} without keeping {typed!r}: {owner.dump()}")
    return True


def walk_pages(s, findings, dialog, what, skip=()):
    """From the first page's focus back (Shift+Tab) to the page tree, then page by page with Down
    (Right opens a shut branch), walking each page not in `skip` both ways. Answers the pages reached."""
    journey.wait_for(lambda: key_focus(dialog), f"a focused object in {what}", describe=dialog.dump)
    row = None
    for _ in range(30):
        now = key_focus(dialog)
        if now is not None and now.role in ("tree item", "tree", "list item", "table cell"):
            row = now
            break
        s.key("shift+Tab")
        journey.journey_pause(0.15)
    expect(row is not None, f"Shift+Tab reaches the page tree of {what}: {dialog.dump()}")
    seen = [row.name]
    if row.name not in skip:
        walk_both_ways(s, findings, dialog, f"{what} > {row.name}")

    def next_row():
        return journey.wait_for(lambda: (lambda n: n if n is not None and n.name not in seen else None)(
            key_focus(dialog)), "Down to reach the next page", timeout=3)

    for _ in range(20):
        s.key("Down")
        try:
            row = next_row()
        except JourneyFailure:
            s.key("Right")
            journey.journey_pause(0.4)
            s.key("Down")
            try:
                row = next_row()
            except JourneyFailure:
                break
        seen.append(row.name)
        journey.wait_for(lambda: row.selected, f"the {row.name} page chosen", timeout=5)
        journey.journey_pause(0.5)
        if row.name not in skip:
            walk_both_ways(s, findings, dialog, f"{what} > {row.name}")
    return seen


@case
def options_pages(s):
    """Every Options page the page tree lists past General, Workspace and Editor (Syntax, Keyword,
    File Association, Ant, ...), reached by the keys in the tree and walked both ways."""
    app = open_demo(s)
    findings = Findings()
    frame = app.main_window()
    before = app.editor()
    app.menu("Tools", "Options...")
    options = app.dialog("Options")
    read_as_dialog(findings, options, "Options")
    options.wait("label", re.compile("Maximum recent files"))
    seen = walk_pages(s, findings, options, "Options", skip=WALKED_ELSEWHERE)
    findings.check(all(p in seen for p in ("Syntax", "Keyword", "File Association", "Ant")),
                   f"the keys reach every page: {seen}")
    escape_back_to(s, app, findings, options, "Options", frame, before)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    findings.expect_none()


def project_row(s, app, name):
    """The project's row in the Project Manager, chosen, with the keys on it."""
    app.show_pane("Project Manager")
    row = app.main_window().wait("tree item", name)
    x, y, _, h = row.extents()
    s.click_at(x + 24, y + h // 2)
    journey.wait_for(lambda: row.selected, f"{name} chosen", describe=app.describe)
    return row


@case
def project_properties(s):
    """Project Properties of a Java project and of a web project, every page, opened by Shift+F10 on
    the project's row; Escape gives the keys back to the row."""
    findings = Findings()
    for web in (False, True):
        app = open_demo(s, web=web)
        frame = app.main_window()
        project_row(s, app, "Project Demo")
        before = key_focus(frame)
        s.key("shift+F10")
        app.context_menu().wait("menu item", "Properties").click()
        properties = app.dialog("Project Properties")
        what = "Project Properties" + (" of a web project" if web else "")
        read_as_dialog(findings, properties, what)
        seen = walk_pages(s, findings, properties, what, skip=() if web else ("Web Server",))
        wanted = ("General", "Source", "Classpath", "Compiler") + (("Web Server",) if web else ())
        findings.check(len(seen) >= len(wanted), f"the keys reach every page of {what}: {seen}")
        escape_back_to(s, app, findings, properties, what, frame, before)
        app.exit({"Save current workspace?": "No"})
        s.check_stderr(app)
    findings.expect_none()


def the_editor(app, profiles, what):
    return journey.wait_for(lambda: next((w for w in app.windows() if w.name != profiles.name and
                                          w.find("menu bar") is None and w.find("push button")), None),
                            f"the editor of {what}", describe=app.describe)


def profiles_and_editors(s, path, title, kind):
    """A profile list, the editor of a new profile (Enter in its Name keeps the name typed) and the
    editor of an existing one, each opened by its button reached with Tab, then by Enter on its row;
    Escape gives the keys back to the button, and at last to the document's text."""
    app = open_demo(s)
    findings = Findings()
    frame = app.main_window()
    before = app.editor()
    app.menu(*path)
    profiles = app.dialog(re.compile(title))
    read_as_dialog(findings, profiles, title)
    walk_both_ways(s, findings, profiles, title)
    typed = f"Kept by Enter {kind}"
    for what, button in ((f"a new {kind} profile", "Add"), (f"an existing {kind} profile", "Edit")):
        if button == "Edit":
            row = journey.wait_for(lambda: profiles.find(("table cell", "list item"), typed) or next(
                iter(profiles.find_all(("table cell", "list item"))), None), "a listed profile", describe=profiles.dump)
            row.click()
        press_by_keys(s, profiles, "push button", button)
        owner_focus = key_focus(profiles)
        editor = the_editor(app, profiles, what)
        read_as_dialog(findings, editor, f"the editor of {what}")
        walk_both_ways(s, findings, editor, f"the editor of {what}")
        walk_tabs(s, findings, editor, f"the editor of {what}")
        if button == "Add" and enter_keeps_the_text(s, app, findings, editor, profiles, f"the editor of {what}",
                                                    "Name", typed):
            continue
        escape_back_to(s, app, findings, editor, f"the editor of {what}", profiles, owner_focus)
    # Enter on a row edits it, as a double-click does; the list stays open behind the editor.
    row = journey.wait_for(lambda: next(iter(profiles.find_all(("table cell", "list item"))), None), "a listed profile",
                           describe=profiles.dump)
    row.click()
    s.key("Return")
    try:
        editor = the_editor(app, profiles, f"the {kind} profile Enter edits")
        escape_back_to(s, app, findings, editor, "the editor Enter opened", profiles, None)
    except JourneyFailure:
        findings.problems.append(f"Enter on a row of {title} opens no editor"
                                 + ("" if shown(app, profiles.name) else "; it closed the list"))
    if shown(app, profiles.name):
        escape_back_to(s, app, findings, profiles, title, frame, before)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    findings.expect_none()


@case
def jdk_profiles(s):
    """Tools > JDK Profiles, a new and an existing JDK profile."""
    profiles_and_editors(s, ("Tools", "JDK Profiles..."), "JDK Profiles", "JDK")


@case
def run_profiles(s):
    """Run > Profiles, a new and an existing run profile."""
    profiles_and_editors(s, ("Run", "Profiles..."), "Run Profiles", "run")


@case
def server_profiles(s):
    """The server profile list and the Add Server Profile dialog of each kind of server."""
    app = open_demo(s)
    findings = Findings()
    frame = app.main_window()
    before = app.editor()
    app.menu("Tools", "Server Profiles...")
    profiles = app.dialog("Server Profiles")
    read_as_dialog(findings, profiles, "Server Profiles")
    walk_both_ways(s, findings, profiles, "Server Profiles")
    for kind in ("Tomcat", "GlassFish"):
        press_by_keys(s, profiles, "push button", "Add")
        owner_focus = key_focus(profiles)
        app.context_menu().wait("menu item", kind).click()
        editor = app.dialog("Add Server Profile")
        what = f"Add Server Profile ({kind})"
        read_as_dialog(findings, editor, what)
        walk_both_ways(s, findings, editor, what)
        walk_tabs(s, findings, editor, what)
        if not enter_keeps_the_text(s, app, findings, editor, profiles, what, "Name", f"Kept by Enter {kind}"):
            escape_back_to(s, app, findings, editor, what, profiles, owner_focus)
    escape_back_to(s, app, findings, profiles, "Server Profiles", frame, before)
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
    findings.expect_none()


if __name__ == "__main__":
    journey.main()
