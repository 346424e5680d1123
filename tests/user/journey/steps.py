"""Small steps several journey files take: a row found by its name, a window awaited gone, a field's
text replaced as a person replaces it."""
import re

from .core import DEFAULT_TIMEOUT, wait_for
from .app import type_text

ROW_ROLES = ("list item", "table cell", "tree item", "icon")


def row(container, name, timeout=DEFAULT_TIMEOUT):
    """The row (list item, table cell, tree item or icon) named `name` in `container`, once there."""
    return wait_for(lambda: next((n for n in container.find_all(ROW_ROLES) if n.name == name), None),
                    f"the row {name!r}", timeout=timeout, describe=lambda: container.dump())


def whole_row(caption):
    """A pattern for the row a list of several columns reads whole, by its first cell: "Bookmarks1, File
    Location /w/A.java, Line Number 3", a property's "File Name: A.java", or the caption alone."""
    return re.compile("^" + re.escape(caption) + "(?=$|, |: )")


def caption_of(node):
    """The first cell of a row read whole (see `whole_row`)."""
    return re.split(", |: ", node.name, maxsplit=1)[0]


def search_for(s, app, words):
    """Search > Find... with `words` typed into the Find Text page's field; answers the Search window."""
    app.menu("Search", "Find...")
    dialog = app.dialog("Search")
    page = dialog.wait("page tab", "Find Text").children()[0]
    field = next(c for c in page.children() if c.role == "combo box")
    field.click()
    s.key("ctrl+a")
    s.type(words)
    return dialog


def window_closed(app, name):
    """Waits until no window of the program is named `name`."""
    wait_for(lambda: not any(w.name == name for w in app.windows()), f"the {name} window to close",
             describe=app.describe)


def replace_text(s, edit, text):
    """Clicks into the field, selects all it holds and types `text` over it."""
    edit.click()
    s.key("ctrl+a", "BackSpace")
    type_text(s, text)
    wait_for(lambda: edit.text() == text, f"the edit to hold {text!r}", timeout=20,
             describe=lambda: f"it holds {edit.text()!r}")
