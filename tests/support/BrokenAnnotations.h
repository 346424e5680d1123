#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace talvor {

namespace testsupport {

// Annotations whose arguments are being typed, on every kind of declaration an annotation can modify.
// Each place is a member of the class Probe (`member`) and a type after it (`topLevel`); "@@" stands for
// the annotation, and the declared `x` is used at "x./*.at*/" (a member list there answers its type's
// `present` member) and at "/*@def*/x" (a name that resolves to the declaration).
struct AnnotatedPlace {
    const char* kind;
    std::string member;
    std::string topLevel = {};
    std::string present = "length";
};

inline const std::vector<AnnotatedPlace>& annotatedPlaces() {
    static const std::vector<AnnotatedPlace> places = {
        {"local",
         "void m() {\n        @@\n        String x = \"\";\n        /*@def*/x./*.at*/length();\n    }"},
        {"final local",
         "void m() {\n        @@\n        final String x = \"\";\n        /*@def*/x./*.at*/length();\n    }"},
        {"local of a generic type",
         "void m() {\n        @@\n        java.util.List<String> x = null;\n        "
         "/*@def*/x./*.at*/size();\n    }",
         "", "size"},
        {"parameter", "void m(@@ String x) { /*@def*/x./*.at*/length(); }"},
        {"second parameter", "void m(int i, @@ String x) { /*@def*/x./*.at*/length(); }"},
        {"final parameter", "void m(@@ final String x) { /*@def*/x./*.at*/length(); }"},
        {"variable-arity parameter", "void m(@@ String... x) { /*@def*/x[0]./*.at*/length(); }"},
        {"parameter of a generic type", "void m(@@ java.util.List<String> x) { /*@def*/x./*.at*/size(); }",
         "", "size"},
        {"constructor parameter", "Probe(@@ String x) { /*@def*/x./*.at*/length(); }"},
        {"catch parameter",
         "void m() {\n        try {\n        } catch (@@ RuntimeException x) {\n"
         "            /*@def*/x./*.at*/getMessage();\n        }\n    }",
         "", "getMessage"},
        {"for variable", "void m() {\n        for (@@ String x = \"\"; x.length() < 3;) {\n"
                         "            /*@def*/x./*.at*/length();\n        }\n    }"},
        {"enhanced for variable", "void m(java.util.List<String> l) {\n        for (@@ String x : l) {\n"
                                  "            /*@def*/x./*.at*/length();\n        }\n    }"},
        {"parameter in an anonymous class",
         "Object o = new Object() {\n        void m(@@ String x) { /*@def*/x./*.at*/length(); }\n    };"},
        {"field", "@@\n    String x = \"\";\n    void m() { /*@def*/x./*.at*/length(); }"},
        {"method", "@@\n    String f() { return \"\"; }\n    String x = /*@def*/f()./*.at*/trim();", "",
         "trim"},
        {"generic method",
         "@@\n    <T> T f(T t) { return t; }\n    String x = /*@def*/f(\"\")./*.at*/trim();", "", "trim"},
        {"constructor",
         "@@\n    Probe() {}\n    String x = \"\";\n    void m() { /*@def*/x./*.at*/length(); }"},
        {"nested class",
         "@@\n    static class N { String x = \"\"; }\n    void m() { new N()./*@def*/x./*.at*/length(); }"},
        {"local class", "void m() {\n        @@\n        class L { String x = \"\"; }\n"
                        "        new L()./*@def*/x./*.at*/length();\n    }"},
        {"interface method",
         "interface I {\n        @@\n        String x();\n    }\n    void m(I i) { "
         "i./*@def*/x()./*.at*/trim(); }",
         "", "trim"},
        {"enum constant", "enum E {\n        @@\n        ONE, TWO;\n        String x = \"\";\n    }\n"
                          "    void m() { E.ONE./*@def*/x./*.at*/length(); }"},
        {"top-level class", "void m() { new Other()./*@def*/x./*.at*/length(); }",
         "@@\nclass Other { String x = \"\"; }\n"},
        {"top-level enum", "void m() { Kind.ONE./*@def*/x./*.at*/length(); }",
         "@@\nenum Kind { ONE; String x = \"\"; }\n"},
    };
    return places;
}

// The annotation as finished (javac compiles every place with it) and cut short as it is typed: left open,
// a value missing, an array initializer unfinished, a stray token.
inline const std::string kFinishedAnnotation = "@SuppressWarnings(value = {\"unchecked\", \"rawtypes\"})";

inline const std::vector<std::string>& brokenAnnotations() {
    static const std::vector<std::string> shapes = {
        // Left open.
        "@SuppressWarnings(",
        "@SuppressWarnings(\"unchecked\"",
        "@SuppressWarnings(\"unch",
        "@SuppressWarnings(value = ",
        "@SuppressWarnings(String.",
        // A value missing.
        "@SuppressWarnings(value = )",
        "@SuppressWarnings(value = , v = 1)",
        "@SuppressWarnings(String.)",
        // An array initializer unfinished.
        "@SuppressWarnings(value = {\"unchecked\", )",
        "@SuppressWarnings({\"unchecked\" )",
        "@SuppressWarnings({\"unchecked\", ",
        // A stray token.
        "@SuppressWarnings(\"unchecked\" \"rawtypes\")",
        "@SuppressWarnings(value = \"unchecked\" rawtypes)",
        "@SuppressWarnings(value = {\"unchecked\" \"rawtypes\"})",
        "@SuppressWarnings(value = = \"unchecked\")",
    };
    return shapes;
}

// Whether the place keeps its declaration with that annotation: a string left open runs to the end of
// its line, as javac reads it, so it takes a declaration written on the annotation's line.
inline bool keepsDeclaration(const AnnotatedPlace& place, const std::string& annotation) {
    const bool stringOpen = std::count(annotation.begin(), annotation.end(), '"') % 2 != 0;
    const std::string& text = place.member.find("@@") != std::string::npos ? place.member : place.topLevel;
    const std::size_t mark = text.find("@@");
    return !stringOpen || (mark + 2 < text.size() && text[mark + 2] == '\n');
}

// `text` with each "@@" replaced by `annotation`.
inline std::string withAnnotation(std::string text, const std::string& annotation) {
    for (std::size_t at = text.find("@@"); at != std::string::npos;
         at = text.find("@@", at + annotation.size()))
        text.replace(at, 2, annotation);
    return text;
}

// The source of app/Probe.java for a place.
inline std::string annotatedSource(const AnnotatedPlace& place, const std::string& annotation) {
    return withAnnotation("package app;\nclass Probe {\n    " + place.member + "\n}\n" + place.topLevel,
                          annotation);
}

} // namespace testsupport

} // namespace talvor
