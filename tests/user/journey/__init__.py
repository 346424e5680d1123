"""Drives the built program as a person does, for the user-path journeys.

Each journey case runs in a session of its own: a fresh HOME and XDG folders under a temporary
folder, an Xvfb display, a private D-Bus session with the accessibility bus, and a small window
manager. The program is started as its own process and is reached only through what a person
reaches: windows, menus, buttons, rows and tabs found by their visible names in the accessibility
tree, keys and typed text sent as XTest events, clicks at the on-screen extents the tree reports.
What a journey judges is what a person sees: names, states, texts, window titles, files on disk,
the exit status, standard error and, where only pixels tell, a screenshot.

A journey file defines cases with @case and ends with `journey.main()`. Run one by hand with
    /usr/bin/python3 tests/user/FILE.py --program build/test/shell/wx/talvor [--keep] [CASE...]
and see what the program shows to the tree with
    /usr/bin/python3 tests/user/journey --program build/test/shell/wx/talvor --explore [ARG...]
JOURNEY_GDB=1 runs the program under gdb with toolkit criticals fatal (a backtrace in its stdout).

The package's modules, each of one job: core (cases, waiting, checks), tree (the accessibility
tree), app (the program and its dialogs), session (a case's session, standard error, screenshots),
xserver (keys, clicks and windows on the display),
files (the projects and workspaces journeys set up), reading (a window as a screen reader and a
keyboard user meet it: `journey.reading.walk`), listening (the events a screen reader hears:
`journey.listening.Ear`), steps (small steps several files take) and runner (running the cases). Every name a
journey uses is here, as `journey.NAME`.
"""

from .core import (DEFAULT_TIMEOUT, HERE, PYTHON, SOURCE_DIR, JourneyFailure, _cases, _safe, case, expect,
                   expect_equal, journey_pause, wait_for)
from .tree import Node
from .app import App, Question, _has_menu_bar, type_into_chooser, type_text, wait_for_listed_folder
from .session import GTK_WARNINGS, LOG_LINE, SANITIZER_REPORTS, Picture, Session, screen_size
from .files import (HAMCREST, copy_tree, frame_grey, hamcrest, project_xml, read, write, write_workspace,
                    write_workspace_of)
from .steps import ROW_ROLES, caption_of, replace_text, row, search_for, whole_row, window_closed
from .runner import main
