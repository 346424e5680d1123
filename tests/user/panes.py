#!/usr/bin/python3
"""The docked panes as a person reaches them: their group tabs."""
import journey
from journey import case, expect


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


if __name__ == "__main__":
    journey.main()
