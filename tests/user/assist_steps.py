"""What the code-assistance journeys share: the small projects they open and how a case starts and
ends. A module of steps, not a journey: it holds no case."""
import journey

USE = """package demo;

import java.util.ArrayList;

public class Use {
    private int total;

    int twice(int n) {
        return n * 2;
    }

    void run() {
        ArrayList<String> names = new ArrayList<String>();
        total = twice(Helper.compute()) + missing;
    }

    void take(java.util.List<String> names) {
        
    }
}
"""


HELPER = """package demo;

public class Helper {
    public static int compute() {
        return 42;
    }
}
"""


def open_demo(s):
    path = journey.write_workspace(s.path("work", "Demo"), "Demo", {"demo/Use.java": USE, "demo/Helper.java": HELPER},
                                   ["src/demo/Use.java", "src/demo/Helper.java"])
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Use.java", "Use.java in front", describe=app.describe)
    # A person starts by clicking into the text.
    app.document_text().click()
    app.editor()
    return app


def open_at_the_blank_line(s, name, source):
    """A project of the one class demo.`name`, its file in front, the caret at the end of the blank line
    before its `return`, as a person clicks there."""
    root = s.path("work", "Demo")
    path = journey.write_workspace(root, "Demo", {f"demo/{name}.java": source}, [f"src/demo/{name}.java"])
    app = start_in_front(s, path, f"{name}.java")
    editor = app.editor()
    editor.click_text("        \n        return", into=0)
    s.key("End")
    return app, editor


PAGE = """<%@ page import="java.util.*" %>
<html><body>
<%
    Date g = new Date();
    
%>
<p><%= g %></p>
</body></html>
"""


def start_in_front(s, path, tab, *more):
    """Starts the program on the workspace `path` (and `more` paths), waits for the tab `tab` in front
    and clicks into its text, as a person starts."""
    app = s.start(path, *more)
    journey.wait_for(lambda: app.active_document_tab() == tab, f"{tab} in front", describe=app.describe)
    app.document_text().click()
    return app


def leave(s, app):
    """File > Exit without saving the workspace, and nothing on standard error."""
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)
