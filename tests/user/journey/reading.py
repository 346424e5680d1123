"""How a screen reader and a keyboard user meet a window: the name a control is read by, the one
focused object, the labels tied to their fields, and the walk round a window's Tab stops that fails on
whatever a reader or a keyboard user cannot get past."""

from . import tree
from .core import JourneyFailure, _safe, wait_for
from .files import write_workspace
from .tree import Node

# The one class of the project the walking journeys open.
DEMO_MAIN = """package demo;

public class Main {
    public static void main(String[] args) {
        System.out.println("hi");
    }
}
"""


def open_demo(s, sources=None, front="demo/Main.java", web_pages=None):
    """The program on a workspace of one project (its folder s.path("work", "Demo")) of `sources`
    (relative to src/; Main.java by default), with `front` open in front."""
    path = write_workspace(s.path("work", "Demo"), "Demo", sources or {"demo/Main.java": DEMO_MAIN},
                           ["src/" + front], web_pages=web_pages)
    app = s.start(path)
    name = front.rsplit("/", 1)[-1]
    wait_for(lambda: app.active_document_tab() == name, f"{name} in front", describe=app.describe)
    return app


def front_tab(app, name):
    """Brings the pane tab `name` to the front of its group, by a click."""
    tab = app.main_window().wait("page tab", name, only_showing=False)
    if not tab.selected:
        tab.click()
        wait_for(lambda: tab.selected, f"the {name} tab to be chosen", describe=app.describe)
    return tab

# Roles a Tab stop never has: a person hears nothing of them.
BLANK = ("panel", "filler", "unknown", "redundant object", "scroll pane", "layered pane")


def relation_targets(node, kind):
    pyatspi = tree._atspi()
    wanted = getattr(pyatspi, kind)
    found = []
    for relation in _safe(lambda: node.acc.getRelationSet(), []) or []:
        if relation.getRelationType() == wanted:
            found += [Node(node.session, relation.getTarget(i)) for i in range(relation.getNTargets())]
    return found


def spoken_name(node):
    """The name a reader speaks: its own, else its labels'; the text field of an editable drop-down
    list is read by the list's."""
    if node.name.strip():
        return node.name
    labels = " ".join(label.name for label in relation_targets(node, "RELATION_LABELLED_BY")).strip()
    if not labels and node.role == "text":
        holder = _safe(node.parent, None)
        if holder is not None and holder.role == "combo box":
            return spoken_name(holder)
    return labels


def is_within(node, ancestor):
    at = node
    for _ in range(40):
        at = _safe(lambda: at.parent(), None)
        if at is None:
            return False
        if at.acc == ancestor.acc:
            return True
    return False


def focused(window):
    """The object with the keyboard: the deepest focused one (a tree's row inside its tree). Fails when
    two objects apart are focused."""
    found = [n for n in window.walk() if _safe(lambda: n.has("focused"), False)]
    if not found:
        return None
    deepest = [n for n in found if not any(o is not n and is_within(o, n) for o in found)]
    if len(deepest) > 1:
        raise JourneyFailure(f"{len(deepest)} objects focused at once in {window.name!r}: {deepest}")
    return deepest[0]


def identity(node):
    return (node.role, node.name, tuple(_safe(node.extents, (0, 0, 0, 0))))


def beside_or_below(label, field):
    """A field a person reads the label for: on the label's row to its right, or just below it."""
    lx, ly, lw, lh = label.extents()
    fx, fy, fw, fh = field.extents()
    same_row = fy < ly + lh and fy + fh > ly and fx >= lx + lw // 2
    below = fx < lx + lw and fx + fw > lx and -2 <= fy - (ly + lh) <= lh + 8
    return same_row or below


# Controls a label names: those that carry no caption of their own.
FIELDS = ("text", "password text", "combo box", "spin button", "list", "list box", "tree", "tree table", "table",
          "slider")


def field_beside(label, fields):
    """The field a person reads the label for: the nearest beside it on its row, else just below it."""
    lx, ly, lw, lh = label.extents()
    near = [f for f in fields if beside_or_below(label, f)]
    return min(near, key=lambda f: (abs(f.extents()[1] - ly) > lh // 2, abs(f.extents()[0] - (lx + lw))),
               default=None)


def check_labels(window, problems):
    fields = None
    for label in window.find_all("label"):
        for field in relation_targets(label, "RELATION_LABEL_FOR"):
            if not _safe(lambda: field.showing, False):
                continue
            if not label.name.strip():
                problems.append(f"a blank label is tied to {field.role} {spoken_name(field)!r}")
            elif not beside_or_below(label, field):
                problems.append(f"label {label.name!r} is tied to {field.role} {spoken_name(field)!r}, which is "
                                f"not beside or below it")
            else:
                # Beside it is not enough: a button further along the row is not the field the label names.
                if fields is None:
                    fields = [n for n in window.walk() if n.role in FIELDS]
                beside = field_beside(label, fields)
                if beside is not None and beside.role != field.role and beside.acc != field.acc and \
                        not is_within(field, beside) and not is_within(beside, field):
                    problems.append(f"label {label.name!r} is tied to {field.role} {spoken_name(field)!r}, not to "
                                    f"the {beside.role} beside it")


# A row takes the keys for the list, tree or table that holds it: a reader speaks the holder's name as
# the keys come in, so the holder needs one too.
ROWS = ("list item", "tree item", "table cell")
HOLDERS = ("list", "list box", "tree", "table", "tree table")


def unnamed_holder(node):
    """For a row with the keys: the list, tree or table holding it when that has no name."""
    if node.role not in ROWS:
        return None
    holder = _safe(node.parent, None)
    for _ in range(3):
        if holder is None or holder.role in HOLDERS:
            break
        holder = _safe(holder.parent, None)
    if holder is None or holder.role not in HOLDERS:
        return None
    return None if spoken_name(holder) else holder


def unnamed_told(session, heard):
    """What of the events heard a reader would speak as nothing: a focus or an active descendant whose
    object has no name (its own or its labels')."""
    found = []
    for kind, detail, source, data in heard:
        if kind == "object:state-changed:focused" and detail == 1:
            told = source
        elif kind == "object:active-descendant-changed":
            told = data
        else:
            continue
        node = Node(session, told) if told is not None else None
        name = _safe(lambda: spoken_name(node), "") if node is not None else ""
        if not name.strip():
            role = _safe(lambda: node.role, "?") if node is not None else "nothing"
            line = f"{kind} on {role} {name!r}"
            if line not in found:
                found.append(line)
    return found


def walk(s, window, what, backwards=False, max_stops=60, ear=None):
    """Tabs round the window from its focus; answers the stops as (role, spoken name) and fails on
    any problem a reader or a keyboard user meets. With `ear` (a journey.listening.Ear), also on any
    focus or active descendant told on an object without a name on the way."""
    problems = []
    check_labels(window, problems)
    if ear is not None:
        ear.clear()
    start = wait_for(lambda: focused(window), f"a focused object in {what}", describe=window.dump)
    # Labels are tied once the window is laid out, just after it shows: on a loaded machine the first
    # focus can be read before that.
    try:
        start = wait_for(lambda: (lambda n: n if n is not None and spoken_name(n) else None)(
            focused(window)), f"the focused object in {what} named", timeout=10)
    except JourneyFailure:
        start = focused(window) or start
    stops = []
    seen = set()
    node = start
    for _ in range(max_stops):
        name = spoken_name(node)
        stops.append((node.role, name))
        if node.role in BLANK:
            problems.append(f"a blank Tab stop: {node.role} {name!r}")
        elif not name:
            problems.append(f"a Tab stop without a name: {node.role}")
        elif node.role == "push button" and name.strip() in ("...", "\u2026"):
            problems.append("a button read as '...': a reader cannot tell what it is for")
        elif (holder := unnamed_holder(node)) is not None:
            problems.append(f"{node.role} {name!r} is in a {holder.role} without a name")
        seen.add(identity(node))
        before = identity(node)
        s.key("shift+Tab" if backwards else "Tab")
        try:
            node = wait_for(lambda: (lambda n: n if n is not None and identity(n) != before else None)(
                focused(window)), "the focus to move", timeout=4)
        except JourneyFailure:
            # A drop-down list keeps the keyboard in a button of its own the tree does not show: one
            # more Tab goes on from it.
            if focused(window) is not None:
                problems.append(f"Tab does not leave {node.role} {name!r}")
                break
            shown = None
            for _ in range(4):
                s.key("shift+Tab" if backwards else "Tab")
                try:
                    shown = wait_for(lambda: focused(window), "the focus to show again", timeout=3)
                    break
                except JourneyFailure:
                    continue
            if shown is None:
                problems.append(f"Tab does not leave the objects after {node.role} {name!r}")
                break
            node = shown
        if identity(node) == identity(start):
            break
    else:
        problems.append(f"the Tab cycle does not come back to its start after {max_stops} stops")
    if ear is not None:
        ear.pump(0.5)
        problems += [f"a reader hears nothing of {told}" for told in unnamed_told(s, ear.heard)]
    if problems:
        raise JourneyFailure(f"{what}:\n  " + "\n  ".join(problems) + f"\nstops: {stops}")
    return stops
