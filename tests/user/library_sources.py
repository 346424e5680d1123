#!/usr/bin/python3
"""The sources of a library the project has only as class files: go to definition on one of its
types or members opens a stub written from the class files, in Java the editor reads without error
marks, with the generic declarations the class files hold, the member asked for selected."""
import os
import subprocess

import journey
from journey import case, expect, expect_equal

MATCHING = """package demo;

import org.hamcrest.Matcher;

public class Matching {
    boolean check(Matcher<String> matcher) {
        return matcher.matches("x");
    }
}
"""


@case
def definition_of_a_jar_interface(s):
    """Go to definition on an interface of a jar without sources: its stub is Java (the supertypes after
    "extends", no error marks) and the interface's name is selected in it; so is a method's."""
    path = journey.write_workspace(s.path("work", "Libs"), "Libs", {"demo/Matching.java": MATCHING},
                                   ["src/demo/Matching.java"], classpath=(journey.hamcrest(),))
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Matching.java", "Matching.java in front",
                     describe=app.describe)
    app.document_text().click()
    app.editor().click_text("Matcher<String>", modifiers=("ctrl",))
    stub = app.in_front_with_selected("Matcher.java", "Matcher")
    expect_equal(app.active_document_tab(), "org/hamcrest/Matcher.java", "the stub's tab")
    text = stub.text()
    expect("public interface Matcher<T> extends SelfDescribing {" in text, f"the stub's head:\n{text}")
    expect("implements" not in text, f"an interface implements nothing:\n{text}")
    # No error marks: neither squiggles in the text nor marks in the ruler beside it.
    journey.journey_pause(2)  # the syntax check runs when the typing rests
    x, y, w, h = stub.extents()
    picture = s.screenshot("jar-interface-stub", (x, y, w + 40, h))
    expect_equal(picture.count((255, 0, 0)), 0, f"red error marks in {picture.path}")
    app.to_front("Matching.java")
    app.editor().click_text("matches(", modifiers=("ctrl",))
    app.in_front_with_selected("Matcher.java", "matches")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


GENERIC_CALLS = """package demo;

import org.hamcrest.CoreMatchers;

public class Items {
    Object run() {
        Object every = CoreMatchers.everyItem(CoreMatchers.equalTo("a"));
        return CoreMatchers.hasItem("x");
    }
}
"""


def selected_line(editor):
    """The whole line of the editor's text the selection starts on."""
    text = editor.text()
    start = editor.selection()[0]
    return text[text.rfind("\n", 0, start) + 1:text.find("\n", start)].rstrip("\r")


@case
def definition_of_a_generic_library_method(s):
    """Go to definition on a generic method of a jar without sources: the stub declares it as the jar's
    class file does, with its type parameter, type arguments and wildcards, not erased; of two overloads
    the one called is selected (hasItem("x") is hasItem(T), not hasItem(Matcher))."""
    path = journey.write_workspace(s.path("work", "Libs"), "Libs", {"demo/Items.java": GENERIC_CALLS},
                                   ["src/demo/Items.java"], classpath=(journey.hamcrest(),))
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "Items.java", "Items.java in front", describe=app.describe)
    app.document_text().click()
    app.editor().click_text("everyItem(", modifiers=("ctrl",))
    stub = app.in_front_with_selected("CoreMatchers.java", "everyItem")
    expect_equal(selected_line(stub).strip(),
                 "public static <U> Matcher<Iterable<? extends U>> everyItem(Matcher<U> a1) {",
                 "the declaration the selection is on")
    expect("import java.lang.Iterable;" not in stub.text(), "java.lang needs no import")
    journey.journey_pause(2)  # the syntax check runs when the typing rests
    x, y, w, h = stub.extents()
    picture = s.screenshot("generic-method-stub", (x, y, w + 40, h))
    expect_equal(picture.count((255, 0, 0)), 0, f"red error marks in {picture.path}")
    app.to_front("Items.java")
    app.editor().click_text("hasItem(", modifiers=("ctrl",))
    stub = app.in_front_with_selected("CoreMatchers.java", "hasItem")
    expect_equal(selected_line(stub).strip(), "public static <T> Matcher<Iterable<? super T>> hasItem(T a1) {",
                 "the overload called")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)

TOOL = """package lib;

import java.util.List;

public interface Tool<T> {
    List<T> parts();

    default int count() {
        return parts().size();
    }

    static <T> Tool<T> of(List<T> parts) {
        return () -> parts;
    }
}
"""

USES_TOOL = """package demo;

import lib.Tool;

public class UsesTool {
    int size(Tool<String> tool) {
        return tool.count();
    }
}
"""


@case
def definition_of_an_interfaces_default_method(s):
    """A library built for a newer Java has an interface with a default and a static method: its stub
    shows them without error marks, the default one saying so, and go to definition on the default
    method called selects it."""
    sources = s.path("lib-src")
    journey.write(os.path.join(sources, "lib", "Tool.java"), TOOL)
    classes = s.path("lib-classes")
    compiled = subprocess.run(["javac", "-d", classes, os.path.join(sources, "lib", "Tool.java")],
                              capture_output=True, text=True, timeout=180)
    expect(compiled.returncode == 0, f"javac compiles the library:\n{compiled.stderr}")
    jar = s.path("tool.jar")
    packed = subprocess.run(["jar", "cf", jar, "-C", classes, "lib"], capture_output=True, text=True, timeout=180)
    expect(packed.returncode == 0, f"jar packs the library:\n{packed.stderr}")
    path = journey.write_workspace(s.path("work", "Libs"), "Libs", {"demo/UsesTool.java": USES_TOOL},
                                   ["src/demo/UsesTool.java"], classpath=(jar,))
    app = s.start(path)
    journey.wait_for(lambda: app.active_document_tab() == "UsesTool.java", "UsesTool.java in front",
                     describe=app.describe)
    app.document_text().click()
    app.editor().click_text("count(", modifiers=("ctrl",))
    stub = app.in_front_with_selected("Tool.java", "count")
    expect_equal(selected_line(stub).strip(), "public /* default */ int count();", "the default method's line")
    text = stub.text()
    expect("public static <T> Tool<T> of(List<T> a1) {" in text, f"the static method:\n{text}")
    journey.journey_pause(2)  # the syntax check runs when the typing rests
    x, y, w, h = stub.extents()
    picture = s.screenshot("default-method-stub", (x, y, w + 40, h))
    expect_equal(picture.count((255, 0, 0)), 0, f"red error marks in {picture.path}")
    app.exit({"Save current workspace?": "No"})
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
