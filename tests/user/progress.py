#!/usr/bin/python3
"""The progress window of a long run in an editor, as a person watches it."""

import journey
from journey import case, expect, expect_equal

TITLE = "Occurrence Marker Progress Bar"


def coloured_pixels(picture):
    """Pixels of a clear colour: the bar's fill, where a blank window holds only greys."""
    n = 0
    for y in range(picture.height):
        for x in range(picture.width):
            r, g, b = picture.pixel(x, y)
            if max(r, g, b) - min(r, g, b) > 60:
                n += 1
    return n


@case
def a_long_mark_all_shows_its_bar_moving(s):
    """Mark All of "a" over 2,000,000 matches runs for seconds: its progress window shows a bar that
    grows."""
    lines = 200000
    root = s.path("work", "Big")
    text = "".join(f"alpha beta alpha gamma alpha delta {i:07d}\n" for i in range(lines))
    path = journey.write_workspace(root, "Big", {"big.txt": text}, ["src/big.txt"])
    app = s.start(path, wait_window=False)
    app.main_window(timeout=400)
    app.wait_splash_gone()
    journey.wait_for(lambda: app.title().startswith("big.txt"), "big.txt in front", timeout=120,
                     describe=app.describe)
    app.document_text().click()
    s.key("ctrl+Home")
    app.menu("Search", "Find...")
    dialog = app.dialog("Search")
    page = dialog.wait("page tab", "Find Text").children()[0]
    find_what = next(c for c in page.children() if c.role == "combo box")
    find_what.click()
    s.key("ctrl+a")
    s.type("a")
    dialog.wait("push button", "Mark All").click()

    box = journey.wait_for(lambda: s.window_box(f"^{TITLE}$"), f"the window {TITLE!r}", timeout=120)
    # What it shows while the run goes on: the bar's fill, in shots half a second apart.
    fills = []
    shots = 0
    while s.window_box(f"^{TITLE}$") is not None and shots < 40:
        journey.journey_pause(0.5)
        box = s.window_box(f"^{TITLE}$") or box
        try:
            picture = s.screenshot(f"progress-{shots}", box)
        except journey.JourneyFailure:
            break
        shots += 1
        if s.window_box(f"^{TITLE}$") is None:
            break  # the window went while the shot was taken: the shot may show what was under it
        fills.append(coloured_pixels(picture))
    print(f"the bar's fill in {len(fills)} shots: {fills}")
    expect(len(fills) >= 2, f"the run lasted long enough for two shots of its window: fills {fills}")
    expect(max(fills) > 0, f"the progress window shows a bar: fills {fills}")
    expect(fills[-1] > fills[0], f"the bar grows while the run goes on: fills {fills}")
    journey.wait_for(lambda: s.window_box(f"^{TITLE}$") is None, "the progress window to go", timeout=240)
    if any(w.name == "Search" for w in app.windows()):
        dialog.wait("push button", "Cancel").click()
    app.menu("File", "Exit")
    expect_equal(app.wait_exit(timeout=120), 0, "the exit status")
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
