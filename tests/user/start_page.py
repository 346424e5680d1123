#!/usr/bin/python3
"""The Start Page as a new user meets it: its links found in the accessibility tree by their names,
followed through their action, and reached with Tab and followed with Enter."""
import journey
from journey import case, expect, expect_equal


def second_start(s):
    """The first start opens the sample; the second shows the Start Page with the sample's workspace among
    the recent ones."""
    app = s.start()
    journey.wait_for(lambda: "Hello.java" in app.document_tabs(), "the sample's Hello.java", describe=app.describe)
    expect_equal(app.exit(), 0, "the exit status of the first start")
    app = s.start()
    journey.wait_for(lambda: "Start Page" in app.document_tabs(), "the Start Page", describe=app.describe)
    return app


def links(frame):
    """The page's links and the checks drawn as links ("[x] ..."), by name."""
    return {node.name: node for node in frame.find_all(("link", "check box"))}


def page_links(app, frame, *names):
    return journey.wait_for(lambda: (lambda found: found if all(n in found for n in names) else None)(links(frame)),
                            f"the links {names} on the Start Page", timeout=30, describe=app.describe)


@case
def a_new_user_starts_a_project_and_opens_a_recent_workspace_from_the_start_page(s):
    app = second_start(s)
    frame = app.main_window()
    names = ("Open a file...", "New file...", "Hello.cws", "Open a workspace or project...", "New project...",
             "Show this page at start-up", "Do not show it")
    found = page_links(app, frame, *names)
    for name in names:
        _, _, width, height = found[name].extents()
        expect(width > 0 and height > 0, f"the link {name!r} has a place on the screen")
        expect_equal(found[name].actions(), ["activate"], f"the actions of the link {name!r}")
    expect_equal(found["Hello.cws"].parent().role, "document frame", "the role of the page holding the links")
    expect(found["Hello.cws"].description.endswith("/Hello/Hello.cws"),
           f"the recent workspace's link tells its full path: {found['Hello.cws'].description!r}")

    # "New project..." through its action, as a screen reader follows it: the wizard opens.
    found["New project..."].do_action("activate")
    wizard = app.dialog("New Project")
    wizard.wait("push button", "Cancel").click()
    journey.wait_for(lambda: not any(w.name == "New Project" for w in app.windows()), "the wizard to close",
                     describe=app.describe)

    # The recent workspace with the keyboard: into the page, Tab until the tree says the link has the
    # focus, Enter.
    page = found["Hello.cws"].parent()
    x, y, width, height = page.extents()
    page.click(at=(width - 20, height - 20))
    for _ in range(len(names) + 1):
        if links(frame)["Hello.cws"].has("focused"):
            break
        s.key("Tab")
        journey.journey_pause(0.2)
    expect(links(frame)["Hello.cws"].has("focused"), "Tab reaches the recent workspace's link")
    focused = [name for name, node in links(frame).items() if node.has("focused")]
    expect_equal(focused, ["Hello.cws"], "the links that have the focus")
    s.key("shift+Tab")
    journey.wait_for(lambda: not links(frame)["Hello.cws"].has("focused"), "Shift+Tab to move the focus off the link")
    s.key("Tab")
    journey.wait_for(lambda: links(frame)["Hello.cws"].has("focused"), "Tab to bring it back")
    s.key("Return")
    frame.wait("tree item", "Project Hello", timeout=60)
    journey.wait_for(lambda: "Hello" in app.title(), "the window title to name the workspace", describe=app.describe)
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def a_clicked_link_has_the_focus_and_a_refreshed_page_shows_its_new_links(s):
    """A mouse click on a link gives it the keyboard focus, as Tab does; "Do not show it" clicked reads
    at once as the check set, "Show this page at start-up" as the one cleared; the page refreshed from
    its menu is read with its new links, not the ones it showed before."""
    app = second_start(s)
    frame = app.main_window()
    found = page_links(app, frame, "Show this page at start-up", "Do not show it")
    # Clicked at its start: the link's words only.
    found["Do not show it"].click(at=(4, found["Do not show it"].extents()[3] // 2))
    question = app.question()
    expect(question.says("Startup Page will not appear"), f"the click followed the link: {question.text()!r}")
    question.press("OK")

    def checks():
        return {name: node.checked for name, node in links(frame).items() if node.role == "check box"}

    journey.wait_for(lambda: checks() == {"Show this page at start-up": False, "Do not show it": True},
                     "the option pair to read the setting just made", describe=lambda: repr(checks()))
    journey.wait_for(lambda: links(frame)["Do not show it"].has("focused"),
                     "the clicked link to have the keyboard focus", describe=app.describe)
    s.key("shift+Tab")
    journey.wait_for(lambda: links(frame)["Show this page at start-up"].has("focused"),
                     "Shift+Tab to go on from the clicked link", describe=app.describe)

    # Refreshed: the check box pair reads as before the refresh, and only the new names are there. (The
    # links found first went with the page the click replaced.)
    page = links(frame)["Do not show it"].parent()
    x, y, width, height = page.extents()
    page.click(button=3, at=(width - 20, height - 20))
    app.context_menu().wait("menu item", "Refresh").click()
    journey.wait_for(lambda: "Do not show it" in links(frame) and links(frame)["Do not show it"].checked,
                     "the refreshed page's checks", describe=app.describe)
    expect_equal(checks(), {"Show this page at start-up": False, "Do not show it": True},
                 "the checks of the refreshed page, each read with its state")
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


@case
def tab_goes_through_the_links_and_on(s):
    """Tab from the page (clicked off its links, read by its title) goes through every link in turn
    and on out of the page; Shift+Tab comes back in on the last. The option pair reads as two check
    boxes by their words, the one set checked."""
    app = second_start(s)
    frame = app.main_window()
    names = ["Open a file...", "New file...", "Hello.cws", "Open a workspace or project...", "New project...",
             "Show this page at start-up", "Do not show it"]
    found = page_links(app, frame, *names)
    checks = {name: (found[name].role, found[name].checked) for name in names[-2:]}
    expect_equal(checks, {"Show this page at start-up": ("check box", True), "Do not show it": ("check box", False)},
                 "the option pair read as check boxes")
    order = sorted(found.values(), key=lambda n: (n.extents()[1] // 8, n.extents()[0]))
    page = order[0].parent()
    # In by a click on the page away from the links: the page has the keys, read by its title.
    _, _, width, height = page.extents()
    page.click(at=(width - 20, height - 20))
    journey.wait_for(lambda: page.has("focused"), "the page clicked to have the keys", describe=app.describe)
    expect_equal(page.name, "Start Page", "the name of the page focused off its links")

    def on_link():
        now = [name for name, node in links(frame).items() if node.has("focused")]
        return now[0] if len(now) == 1 else None

    passed = []
    for _ in range(len(names) + 3):
        s.key("Tab")
        journey.journey_pause(0.3)
        now = on_link()
        if now is None:
            break
        if not passed or passed[-1] != now:
            passed.append(now)
    expect_equal(sorted(passed), sorted(links(frame)), "the links Tab passes, each once")
    expect(on_link() is None and not page.has("focused"), "Tab goes on out of the page after the last link")
    s.key("shift+Tab")
    journey.wait_for(lambda: on_link() == passed[-1], "Shift+Tab to come back in on the last link",
                     describe=app.describe)
    expect_equal(app.exit(), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
