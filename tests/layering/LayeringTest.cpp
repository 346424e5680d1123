/*
 * Holds the source tree to its layer order and pins down the checker that does so. Two tests walk
 * the real tree, with the order, the wx folders and the root taken from macros. The table tests
 * pass single lines through expectRules, mostly with a made-up order, and their paths are only
 * text, so no such files need exist. Two more write a scratch tree and read the report of
 * checkTree, which brings in file gathering and the definitions of other files. The last runs
 * CMake on a scratch project, because the link rule lives in the build scripts and not in the
 * checker.
 */
#include "layering/IncludeLayerCheck.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <span>
#include <sstream>

namespace talvor {

namespace {

using layering::IncludeLayerCheck;
using layering::LayerViolation;

// Keeps the order of the items, which buildCheck relies on: the position in the list becomes the
// rank of the layer. Empty items are dropped, so "a,,b" gives a and b, and an empty text gives an
// empty list.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty())
            items.push_back(item);
    return items;
}

IncludeLayerCheck buildCheck() {
    return IncludeLayerCheck(splitList(TALVOR_LAYER_ORDER), splitList(TALVOR_WX_FOLDERS));
}

// One violation per line, for failure messages; an empty list gives an empty text.
std::string describeAll(const std::vector<LayerViolation>& violations) {
    std::string text;
    for (const auto& violation : violations)
        text += describe(violation) + "\n";
    return text;
}

TEST(LayeringTest, EveryLibraryIncludesOnlyItsLayerAndThoseBelow) {
    std::vector<LayerViolation> violations = buildCheck().checkTree(TALVOR_SOURCE_DIR);
    // The whole report goes into the message, so a single run shows each broken line and not just
    // the first.
    EXPECT_TRUE(violations.empty()) << describeAll(violations);
}

// A library folder missing from the layer order is neither built in order nor checked.
TEST(LayeringTest, EveryLibraryFolderIsInTheLayerOrder) {
    // Walks the tree from its root and not from the layer list, since checkTree looks only into
    // listed folders and would pass over a forgotten one in silence.
    IncludeLayerCheck check = buildCheck();
    const std::filesystem::path root = TALVOR_SOURCE_DIR;
    std::vector<std::string> unlisted;
    // The iterator is written out because disable_recursion_pending is called on it, which a
    // range-based for would not allow.
    for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::end(it);
         ++it) {
        std::string relative = it->path().lexically_relative(root).generic_string();
        // relative starts at the root, so these prefixes match top-level names only: build-debug
        // is skipped, while a folder ui/build is still entered. tests and bench must match in
        // full.
        if (it->is_directory() && (relative.starts_with(".") || relative.starts_with("build") ||
                                   relative == "tests" || relative == "bench")) {
            // continue alone would skip just this entry; without this call the next increment
            // would still descend into the folder.
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().filename() != "CMakeLists.txt")
            continue;
        std::ifstream in(it->path());
        // The extra parentheses around the first iterator matter: without them the line would
        // declare a function named text.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // layerOf looks at ancestor folders, so a library in a subfolder of a listed layer is
        // covered by that layer and needs no entry of its own.
        if (text.find("talvor_add_library(") != std::string::npos && check.layerOf(relative) < 0)
            unlisted.push_back(relative);
    }
    EXPECT_TRUE(unlisted.empty()) << "libraries outside cmake/TalvorLayers.cmake: "
                                  << testing::PrintToString(unlisted);
}

// One include line as it would stand in file, and the outcome expected of it.
struct IncludeCase {
    const char* file;
    const char* line;
    const char* rule; // a part of the rule named, or "" when the include is allowed
};

// Checks each case as a file of its own. No definitions are passed to checkFile, so a forward
// declaration would not be reported here; that rule needs a tree.
void expectRules(const IncludeLayerCheck& check, std::span<const IncludeCase> cases) {
    for (const IncludeCase& c : cases) {
        std::istringstream text(std::string("// first line\n") + c.line + "\n");
        std::vector<LayerViolation> found = check.checkFile(c.file, text);
        if (std::string(c.rule).empty()) {
            EXPECT_TRUE(found.empty()) << c.file << ": " << c.line << " -> " << describeAll(found);
            continue;
        }
        // ASSERT_EQ leaves the function on failure, which protects the reads of found[0] but also
        // means that the remaining cases are not run.
        ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.line;
        EXPECT_EQ(found[0].file, c.file);
        EXPECT_EQ(found[0].line, 2);
        EXPECT_NE(found[0].rule.find(c.rule), std::string::npos) << found[0].rule;
    }
}

TEST(LayeringTest, IncludeRules) {
    // The ranks run from platform at 0 to shell at 5. parsers/java shows a layer of two path
    // components, and shell is a wx folder as a whole, so no wx/ subfolder is needed there.
    const IncludeLayerCheck check({"platform", "core", "symbols", "parsers/java", "editing", "shell"},
                                  {"platform/wx", "editing/wx", "shell"});
    // The allowed cases matter as much as the refused ones. A commented-out include starts with
    // '/' and not '#', coreutils only shares its first letters with core, and files under tests/
    // have no layer, so they may include anything. The Pump.cpp pair shows that leave to use wx
    // does not lift a file's rank: platform is 0 and core is 1, so the include still goes upward.
    const IncludeCase cases[] = {
        {"core/String.cpp", "#include \"core/String.h\"", ""},
        {"core/String.cpp", "#include \"platform/Mutex.h\"", ""},
        {"core/String.cpp", "  #  include \"symbols/ClassInfo.h\"",
         "upward include: core/ may not include symbols/"},
        {"symbols/A.h", "#include \"parsers/java/JavaTokenTypes.hpp\"", "may not include parsers/java/"},
        {"parsers/java/JavaParser.g", "#include \"editing/TextModel.h\"", "may not include editing/"},
        {"parsers/java/TNode.h", "#include \"symbols/ClassInfo.h\"", ""},
        {"core/String.cpp", "#include <string>", ""},
        {"core/String.cpp", "#include <antlr/AST.hpp>", ""},
        {"core/Log.cpp", "#include <wx/string.h>", "wx header <wx/string.h> in headless core/"},
        {"core/Log.cpp", "#include \"wx/string.h\"", "wx header"},
        {"editing/TextModel.h", "#include <wx/stc/stc.h>", "wx header"},
        {"editing/TextModel.h", "#include \"editing/wx/StcTextModel.h\"", "headless editing/ includes"},
        {"editing/wx/StcTextModel.h", "#include <wx/stc/stc.h>", ""},
        {"editing/wx/StcTextModel.h", "#include \"editing/TextModel.h\"", ""},
        {"shell/Frame.cpp", "#include \"editing/wx/StcTextModel.h\"", ""},
        {"platform/wx/Pump.cpp", "#include <wx/app.h>", ""},
        {"platform/wx/Pump.cpp", "#include \"core/Logger.h\"", "may not include core/"},
        {"core/Test.cpp", "#include \"tests/support/TemporaryFolder.h\"", "test or benchmark code"},
        {"core/Test.cpp", "#include \"bench/LockProbe.h\"", "test or benchmark code"},
        {"core/String.cpp", "// #include \"symbols/ClassInfo.h\" once the model is split", ""},
        {"core/String.cpp", "#include \"coreutils/Other.h\"", ""},
        {"tests/core/StringTest.cpp", "#include <wx/string.h>", ""},
        {"tests/core/StringTest.cpp", "#include \"shell/Frame.h\"", ""},
    };
    expectRules(check, cases);
}

// The real layer order: editor views may open the UI foundation's dialogs, the foundation's
// headless half stays free of wx and of the editors above it.
TEST(LayeringTest, UiFoundationSitsBelowTheEditors) {
    const IncludeLayerCheck check = buildCheck();
    // The case of CommandRegistry.cpp expects the wx rule and not the upward one. checkInclude
    // tests the order first, so this holds only as long as ui/wx is not listed as a layer above
    // ui.
    const IncludeCase cases[] = {
        {"editors/wx/JavaEditorView.cpp", "#include \"ui/wx/DlgGotoLine.h\"", ""},
        {"editors/GenericEditorDoc.cpp", "#include \"ui/CommandRegistry.h\"", ""},
        {"shell/wx/MainFrame.cpp", "#include \"ui/wx/CommandBars.h\"", ""},
        {"ui/wx/DlgSave.cpp", "#include \"project/workspace/DocumentHost.h\"", ""},
        {"ui/AnchorGeometry.h", "#include <wx/gdicmn.h>", "wx header"},
        {"ui/CommandRegistry.cpp", "#include \"ui/wx/CommandBars.h\"", "headless ui/ includes"},
        {"ui/wx/ZemitDialog.cpp", "#include \"editors/wx/JavaEditorView.h\"", "may not include editors/"},
    };
    expectRules(check, cases);
}

// GTK, ATK and GLib stay in the gtk/ folders of the wx/ folders, however deep below them; the other wx
// code, a gtk/ folder outside a wx/ folder and the headless folders reach the toolkit only through
// headers of ours, never through a gtk/ folder's own headers.
TEST(LayeringTest, ToolkitHeadersOnlyInGtkFolders) {
    const IncludeLayerCheck check({"platform", "ui", "shell"}, {"platform/wx", "ui/wx", "shell/wx"});
    // Near misses are included on purpose: gtkmm-free and gtkhooks begin like gtk but are other
    // folder names. The quoted "gtk/gtk.h" shows that the toolkit rule does not depend on the form
    // of the include, and wx/gtk/private/wrapgtk.h is refused although its includer may use wx.
    // ui/gtk/Hook.cpp has a gtk folder, but under no wx folder.
    const IncludeCase cases[] = {
        {"ui/wx/gtk/TipHook.cpp", "#include <gtk/gtk.h>", ""},
        {"ui/wx/gtk/TipHook.cpp", "#include <gtk/gtk-a11y.h>", ""},
        {"ui/wx/gtk/TextObject.h", "#include <atk/atk.h>", ""},
        {"platform/wx/gtk/Name.cpp", "#include <glib.h>", ""},
        {"shell/wx/web/gtk/Menu.cpp", "#include <gdk/gdk.h>", ""},
        {"shell/wx/web/gtk/Menu.cpp", "#include <glib-object.h>", ""},
        {"ui/wx/gtk/TipHook.cpp", "#include \"ui/wx/gtk/TextObject.h\"", ""},
        {"ui/wx/gtk/TipHook.cpp", "#include \"ui/wx/TipHook.h\"", ""},
        {"ui/wx/TipHook.cpp", "#include \"ui/wx/TipHook.h\"", ""},
        {"ui/wx/TipHook.cpp", "#include <wx/window.h>", ""},
        {"ui/wx/TipHook.cpp", "#include <gtkmm-free/header.h>", ""},
        {"ui/wx/TipHook.cpp", "#include <gtk/gtk.h>",
         "GTK header <gtk/gtk.h> in ui/wx/: only a gtk/ folder inside a wx/ folder includes GTK, ATK or "
         "GLib"},
        {"ui/wx/TipHook.cpp", "#include \"gtk/gtk.h\"", "GTK header"},
        {"ui/wx/gtkhooks/TipHook.cpp", "#include <gtk/gtk.h>", "GTK header"},
        {"ui/wx/TipHook.h", "#include <atk/atk.h>", "GTK header <atk/atk.h> in ui/wx/"},
        {"platform/wx/Name.cpp", "#include <gdk/gdkx.h>", "GTK header"},
        {"shell/wx/web/Page.cpp", "#include <glib-object.h>", "GTK header <glib-object.h> in shell/wx/web/"},
        {"shell/wx/web/Page.cpp", "#include <gobject/gsignal.h>", "GTK header"},
        {"shell/wx/web/Page.cpp", "#include <gio/gio.h>", "GTK header"},
        {"shell/wx/web/Page.cpp", "#include <webkit2/webkit2.h>", "GTK header"},
        {"ui/wx/TipHook.cpp", "#include <wx/gtk/private/wrapgtk.h>", "GTK header"},
        {"ui/gtk/Hook.cpp", "#include <gtk/gtk.h>", "GTK header <gtk/gtk.h> in ui/gtk/"},
        {"ui/Registry.cpp", "#include <glib.h>", "GTK header <glib.h> in ui/"},
        {"ui/wx/TipHook.cpp", "#include \"ui/wx/gtk/TextObject.h\"",
         "ui/wx/ includes \"ui/wx/gtk/TextObject.h\" of a gtk/ folder"},
        {"shell/wx/Frame.cpp", "#include \"ui/wx/gtk/TextObject.h\"", "of a gtk/ folder"},
        {"tests/gui/TipTest.cpp", "#include <gtk/gtk.h>", ""},
    };
    expectRules(check, cases);
}

// A scratch tree with one upward include among clean files: the report names that file, line and rule.
TEST(LayeringTest, TreeReportNamesFileLineAndRule) {
    testsupport::TemporaryFolder root;
    root.write("core/Clean.h", "#pragma once\n#include \"platform/Mutex.h\"\n");
    root.write("core/deep/Upward.cpp", "#include \"core/Clean.h\"\n\n#include \"parsers/java/TNode.h\"\n");
    // Two files repeat the upward include and must stay out of the report: this one because .txt
    // is not a checked extension, and CleanTest.cpp because tests is not a layer.
    root.write("core/notes.txt", "#include \"parsers/java/TNode.h\"\n");
    root.write("parsers/java/TNode.h", "#pragma once\n#include \"core/Clean.h\"\n");
    root.write("tests/core/CleanTest.cpp", "#include \"parsers/java/TNode.h\"\n");
    // platform is listed but never created, so this also covers a missing layer folder. Clean.h
    // may still name platform/Mutex.h, since targets are judged by their path and not opened.
    const IncludeLayerCheck check({"platform", "core", "parsers/java"}, {});

    std::vector<LayerViolation> found = check.checkTree(root.path());
    ASSERT_EQ(found.size(), 1u) << describeAll(found);
    EXPECT_EQ(describe(found[0]),
              "core/deep/Upward.cpp:3: upward include: core/ may not include parsers/java/ "
              "(\"parsers/java/TNode.h\"), which is above it in the layer order");
}

// A class defined only above a file's layer may not be forward-declared there: the declaration hands
// the higher layer's type down without an include to flag. One defined at or below the layer may be.
TEST(LayeringTest, ForwardDeclarationOfAHigherLayersClass) {
    // The ranks used below are core 1, symbols 2 and parsers/web 3. Both is defined in core and in
    // parsers/web, and the lower layer counts, so symbols may declare it.
    testsupport::TemporaryFolder root;
    root.write("core/Text.h", "#pragma once\nclass Text final : public Base {\n};\n");
    root.write("core/Both.cpp", "struct Both {\n};\n");
    root.write("parsers/web/TagTree.h", "#pragma once\nclass TagTree {\n};\nstruct Both\n    : Base {};\n");
    root.write("parsers/web/Templated.h", "template <typename T> class Templated {\n};\n");
    // Declares the class from within the layer that defines it; equal ranks are allowed.
    root.write("parsers/web/Uses.h", "class TagTree;\n");
    root.write("symbols/FileInfo.h", "#pragma once\n"
                                     "class Text;\n"
                                     "class Both;\n"
                                     "class FromAntlr;\n"
                                     "    friend class TagTree;\n"
                                     "// class TagTree;\n"
                                     "class TagTree;\n"
                                     "  struct Templated; // the tree's\n");
    root.write("tests/symbols/FileInfoTest.cpp", "class TagTree;\n");
    const IncludeLayerCheck check({"platform", "core", "symbols", "parsers/web"}, {});

    std::vector<LayerViolation> found = check.checkTree(root.path());
    ASSERT_EQ(found.size(), 2u) << describeAll(found);
    EXPECT_EQ(describe(found[0]), "symbols/FileInfo.h:7: forward declaration of TagTree, which parsers/web/ "
                                  "defines above symbols/ in the layer order: reach it through a type of "
                                  "this layer or a lower one");
    EXPECT_EQ(found[1].line, 8);
    EXPECT_NE(found[1].rule.find("forward declaration of Templated"), std::string::npos) << found[1].rule;
}

// talvor_add_library fails the configure of a scratch project whose library links a later layer's
// library, or links wx from a headless folder; the message names the CMakeLists.txt and the rule.
TEST(LayeringTest, LinkRuleRefusesALaterLayerAndWxInAHeadlessLibrary) {
    testsupport::TemporaryFolder root;
    // Talvor::wx is declared as an imported target with nothing behind it, so the link rule can be
    // tried without looking for a real wx.
    root.write("CMakeLists.txt", "cmake_minimum_required(VERSION 3.25)\n"
                                 "project(LinkRule LANGUAGES CXX)\n"
                                 "set(TALVOR_LAYERS low high)\n"
                                 "set(TALVOR_WX_FOLDERS low/wx high/wx)\n"
                                 "include(" TALVOR_SOURCE_DIR "/cmake/TalvorTargets.cmake)\n"
                                 "add_library(Talvor::wx INTERFACE IMPORTED)\n"
                                 "add_subdirectory(low)\n"
                                 "add_subdirectory(high)\n");
    // LOW_DEPS comes from the command line, so one scratch project serves every case; when it is
    // empty, talvor_low links nothing.
    root.write("low/CMakeLists.txt", "talvor_add_library(talvor_low SOURCES Low.cpp DEPS ${LOW_DEPS})\n"
                                     "add_subdirectory(wx)\n");
    root.write("low/wx/CMakeLists.txt",
               "talvor_add_library(talvor_low_wx SOURCES LowWx.cpp DEPS talvor_low Talvor::wx)\n");
    root.write("high/CMakeLists.txt", "talvor_add_library(talvor_high SOURCES High.cpp DEPS talvor_low)\n");
    // CMake refuses a target whose source files do not exist. Their content hardly matters, since
    // the project is configured and not built.
    for (const char* source : {"low/Low.cpp", "low/wx/LowWx.cpp", "high/High.cpp"})
        root.write(source, "int unused;\n");

    struct LinkCase {
        const char* lowDeps;
        const char* rule; // "" when the configure succeeds
    };
    // The first case proves that the project configures by itself, so a failure in a later one
    // comes from the library put into LOW_DEPS.
    const LinkCase cases[] = {
        {"", ""},
        {"talvor_high", "low/CMakeLists.txt: talvor_low links talvor_high of high/, a later layer"},
        {"talvor_low_wx",
         "talvor_low links talvor_low_wx, which uses wx: a headless library may not link wx"},
        {"Talvor::wx", "talvor_low links Talvor::wx: a headless library may not link wx"},
    };
    for (const LinkCase& c : cases) {
        // The cases share one build folder, and CMake caches -D values there. LOW_DEPS is
        // therefore passed even when empty; left out, it would keep the value of the run before.
        testsupport::ProgramRun run =
            testsupport::runProgram({TALVOR_CMAKE_COMMAND, "-S", root.path().string(), "-B", root / "build",
                                     std::string("-DLOW_DEPS=") + c.lowDeps},
                                    120000);
        // CMake wraps long messages: compare with the line breaks and indents made single blanks.
        std::string errors;
        // A run of white space becomes one blank and leading white space is dropped: "links\n
        // talvor_high" turns into "links talvor_high". The char c hides the case c inside this
        // loop only.
        for (char c : run.errors)
            if (!std::isspace(static_cast<unsigned char>(c)))
                errors += c;
            else if (!errors.empty() && errors.back() != ' ')
                errors += ' ';
        if (std::string(c.rule).empty()) {
            EXPECT_TRUE(run.succeeded()) << c.lowDeps << ": " << run.errors;
            continue;
        }
        EXPECT_FALSE(run.succeeded()) << c.lowDeps;
        // The search uses the joined text, while the message prints the output as CMake wrote it.
        EXPECT_NE(errors.find(c.rule), std::string::npos) << c.lowDeps << ": " << run.errors;
    }
}

} // namespace

} // namespace talvor
