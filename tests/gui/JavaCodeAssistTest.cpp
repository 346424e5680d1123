// Code assistance in the Java view of a project file, against the machine JDK's classes and its
// src.zip: member lists on ".", accepting with "." or a double click, paged call tips with the
// parameter highlighted, hover tips, Ctrl+click and Go To Definition, and a view closed while its
// worker runs.

#include "FakeEditorShell.h"
#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/ResourceStrings.h"
#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/JavaEditorView.h"
#include "editors/wx/LanguageTemplates.h"
#include "editors/wx/MemberListImages.h"
#include "project/ScriptedPrompter.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "support/HeldSourceParse.h"
#include "support/SourceMarkers.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace talvor {
namespace {

using guitest::pressKey;
using guitest::typeChar;

using EditorParentFrame = wxDocParentFrameAny<wxAuiMDIParentFrame>;

// An answer once the JDK is read: the worker's parse and evaluation on a busy machine.
constexpr unsigned kAnswerTimeoutMs = 60000;

const char* const kProbe = "package app;\n"
                           "\n"
                           "public class Probe {\n"
                           "    void list(String s) {\n"
                           "        s/*.dot*/\n"
                           "    }\n"
                           "\n"
                           "    void call(String s) {\n"
                           "        /*@call*/s.indexOf\n"
                           "    }\n"
                           "\n"
                           "    void jump(String s, /*@other*/Other o) {\n"
                           "        s./*@indexOf*/indexOf(\"x\");\n"
                           "    }\n"
                           "}\n";

const char* const kOther = "package app;\n"
                           "\n"
                           "public class Other {\n"
                           "    public int count;\n"
                           "\n"
                           "    public void runAll(Class<?>... classes) {\n"
                           "    }\n"
                           "\n"
                           "    public java.util.Map<String, java.util.List<? extends Number>> nested() {\n"
                           "        return null;\n"
                           "    }\n"
                           "}\n";

struct RecordedHistory : NavigationPort {
    void addNavigationEntry(const std::string& path, int line) override { places.emplace_back(path, line); }
    std::vector<std::pair<std::string, int>> places;
};

// Pumps events until `done` holds, at most `ms` milliseconds.
bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    for (int waited = 0; waited < ms; waited += 20) {
        guitest::settle();
        if (done())
            return true;
        wxMilliSleep(20);
    }
    return done();
}

void typeText(EditorControl& control, const std::string& text) {
    for (char ch : text)
        typeChar(control, ch);
}

std::string lineText(EditorControl& control, int line) {
    std::string text(control.GetLine(line).utf8_str());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The package index shuts down once, after the last suite of this file that used it.
bool packageIndexUsed = false;
class PackageIndexShutdown : public ::testing::Environment {
public:
    void TearDown() override {
        if (packageIndexUsed)
            shutdownPackageIndex(kBootstrapLoadTimeoutMs);
    }
};
[[maybe_unused]] ::testing::Environment* const packageIndexShutdown =
    ::testing::AddGlobalTestEnvironment(new PackageIndexShutdown);

class JavaCodeAssistTest : public GuiTest {
protected:
    static void SetUpTestSuite() {
        packageIndexUsed = true;
        if (testsupport::machineJdk())
            loaded = loadBootstrapJdk(testsupport::machineJdk()->home, kBootstrapLoadTimeoutMs);
    }

    void SetUp() override {
        TALVOR_REQUIRE_JDK_SOURCES();
        ASSERT_TRUE(loaded);
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName("jdk");
        jdk->setHomePath(testsupport::machineJdk()->home);
        profiles.setDefaultCompiler(&profiles.addCompiler(std::move(jdk)));

        manager = new wxDocManager;
        frame = new EditorParentFrame(manager, nullptr, wxID_ANY, "assist", wxPoint(0, 0), wxSize(800, 500));
        wxTheApp->SetTopWindow(frame);
        services.settings = &settings;
        LanguageTemplates::add(*manager, services);
        EditorTemplates::addGeneric(*manager, services);
        opener = std::make_unique<EditorDocOpener>(*manager);
        registry.setOpener(opener.get());

        probePath = folder.write("src/app/Probe.java", kProbe);
        otherPath = folder.write("src/app/Other.java", kOther);
        workspace.setFullPath(folder / "ws.cws");
        auto owned = std::unique_ptr<AdmProject>(new AdmAppProject(projectServices));
        owned->setFullPath(folder / "demo.cpj");
        owned->addSourceRoot(folder / "src");
        ASSERT_TRUE(owned->getSourceRoots().front()->loadFromDisk());
        project = owned.get();
        ASSERT_TRUE(workspace.addProject(owned, true));
        registry.setWorkspace(&workspace);
        if (sourcesHeld) {
            ASSERT_TRUE(project->getPackageManager().getCorePackagesReady().wait(kBootstrapLoadTimeoutMs));
            // As when the project opens: its walk over every source file has begun.
            ASSERT_TRUE(project->createThreadForParsingChildFiles());
        } else if (!indexHeld) {
            ASSERT_TRUE(project->getPackageManager().getCorePackagesReady().wait(kBootstrapLoadTimeoutMs));
            // The other class of the package is known to the project, as after its background parse.
            AdmFile* other = project->findSourceFile("/app/Other.java");
            ASSERT_NE(other, nullptr);
            other->reparseIfModified(false, false);
        }
        frame->Show();
        guitest::settle();
    }
    void TearDown() override {
        for (const auto id : registry.documents())
            registry.setModified(id, false);
        if (manager != nullptr)
            manager->CloseDocuments(true);
        registry.setWorkspace(nullptr);
        if (frame != nullptr)
            frame->Destroy();
        guitest::settle();
        wxTheApp->SetTopWindow(nullptr);
        delete manager;
        GuiTest::TearDown();
    }

    JavaEditorView& openProbe() { return openFile(probePath); }
    JavaEditorView& openFile(const std::string& path) {
        const auto id = registry.open(path, project->getName(), nullptr);
        EXPECT_NE(id, 0u);
        guitest::settle();
        auto* view =
            dynamic_cast<JavaEditorView*>(dynamic_cast<EditorDoc*>(registry.editor(id))->editorView());
        EXPECT_NE(view, nullptr);
        view->codeAssist()->setNavigationHistory(&history);
        view->control().SetFocus();
        guitest::settle();
        return *view;
    }
    // The position of a marker of the probe (the marker comments are in the file's text): where
    // "/*.name*/" stands, or after "/*@name*/".
    int at(EditorControl& c, const std::string& marker) {
        const bool caret = marker == "dot";
        const auto [line, column] = caret ? markers.caret(marker) : markers.at(marker);
        return c.FindColumn(line - 1, column - 1);
    }
    AdmFile* probeItem() { return project->findSourceFile("/app/Probe.java"); }

    static inline bool loaded = false;
    // Set by a fixture that holds the JDK's load while the project opens.
    bool indexHeld = false;
    // Set by a fixture whose parser holds the walk over the project's sources.
    bool sourcesHeld = false;
    testsupport::SourceMarkers markers{kProbe};
    testsupport::TemporaryFolder folder;
    testsupport::ScriptedPrompter prompter;
    ProfileRegistry profiles;
    ProjectServices projectServices{profiles, prompter};
    AdmWorkspace workspace{projectServices};
    AdmProject* project = nullptr;
    CGlobalSetting settings{std::string()};
    OpenDocumentRegistry registry{prompter};
    EditorServices services{registry, prompter};
    wxDocManager* manager = nullptr;
    EditorParentFrame* frame = nullptr;
    std::unique_ptr<EditorDocOpener> opener;
    std::string probePath;
    std::string otherPath;
    RecordedHistory history;
};

TEST_F(JavaCodeAssistTest, ADotListsMembersAcceptingWithADotListsTheNextAndADoubleClickAccepts) {
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    const int line = c.LineFromPosition(at(c, "dot"));
    c.GotoPos(at(c, "dot"));
    typeChar(c, '.');
    ASSERT_TRUE(waitFor([&] { return c.AutoCompActive(); })) << "no member list after \"s.\"";
    const std::string list = view.codeAssist()->context()->getCompletionText();
    EXPECT_NE(list.find("\nlength()  -  int"), std::string::npos) << list;
    EXPECT_NE(list.find("\nindexOf(java.lang.String)  -  int"), std::string::npos) << list;
    // Each entry shows its kind's image: public methods and fields in their colours.
    const wxImage shown = guitest::capture(*frame);
    guitest::keepScreenshot(shown, "java-member-list-images");
    const wxRect whole(0, 0, shown.GetWidth(), shown.GetHeight());
    EXPECT_GT(guitest::countPixels(shown, MemberListImages::colour(4), whole, 8), 40) << "method images";
    EXPECT_GT(guitest::countPixels(shown, MemberListImages::colour(7), whole, 8), 40) << "field images";

    // Typing narrows the list; "." takes the entry and lists the members of what it gives.
    typeText(c, "CASE_");
    ASSERT_TRUE(c.AutoCompActive());
    c.AutoCompSelect("CASE_INSENSITIVE_ORDER");
    typeChar(c, '.');
    EXPECT_EQ(lineText(c, line), "        s.CASE_INSENSITIVE_ORDER./*.dot*/");
    ASSERT_TRUE(waitFor([&] { return c.AutoCompActive(); })) << "no list after accepting with \".\"";
    const std::string next = view.codeAssist()->context()->getCompletionText();
    EXPECT_NE(next.find("reversed()"), std::string::npos) << next;

    // A double click (the list's own completion, closed without a character) takes the entry: a
    // method goes in called.
    c.AutoCompSelect("reversed()");
    c.AutoCompComplete();
    guitest::settle();
    EXPECT_FALSE(c.AutoCompActive());
    EXPECT_EQ(lineText(c, line), "        s.CASE_INSENSITIVE_ORDER.reversed()/*.dot*/");

    // In a comment a "." lists nothing.
    c.GotoPos(c.GetLineEndPosition(line) - 3);
    typeChar(c, '.');
    waitFor([] { return false; }, 400);
    EXPECT_FALSE(c.AutoCompActive());
}

TEST_F(JavaCodeAssistTest, AnOpenParenthesisShowsPagedCallTipsWithTheParameterHighlighted) {
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    JavaCodeAssist& assist = *view.codeAssist();
    c.GotoPos(at(c, "call") + 9); // after "s.indexOf"
    typeChar(c, '(');
    ASSERT_TRUE(assist.callTipInProgress());
    EXPECT_TRUE(c.CallTipActive());
    const std::vector<std::string> pages = assist.callTipPages();
    ASSERT_GE(pages.size(), 4u); // int, int+int, String, String+int, ...
    EXPECT_EQ(assist.callTipPage(), 1);
    EXPECT_EQ(pages[0].substr(0, 1), "\001");
    EXPECT_NE(pages[0].find("1 of " + std::to_string(pages.size())), std::string::npos) << pages[0];

    // Up and Down page round; the control's caret stays.
    const int caret = c.GetCurrentPos();
    pressKey(c, WXK_DOWN);
    EXPECT_EQ(assist.callTipPage(), 2);
    pressKey(c, WXK_UP);
    pressKey(c, WXK_UP);
    EXPECT_EQ(assist.callTipPage(), static_cast<int>(pages.size()));
    pressKey(c, WXK_DOWN);
    EXPECT_EQ(assist.callTipPage(), 1);
    EXPECT_EQ(c.GetCurrentPos(), caret);
    EXPECT_TRUE(c.CallTipActive());

    // The highlighted parameter is drawn in red; after a comma it is the second one, further right.
    // Page through to a two-parameter overload first.
    int twoParameters = 0;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].find(',') != std::string::npos && twoParameters == 0)
            twoParameters = static_cast<int>(i) + 1;
    ASSERT_GT(twoParameters, 0);
    while (assist.callTipPage() != twoParameters)
        pressKey(c, WXK_DOWN);
    guitest::settle();
    // The reddish pixels of the highlighted parameter's text (its edges blend into the tip).
    const wxColour red(220, 40, 40);
    guitest::keepScreenshot(guitest::capture(*frame), "java-call-tip-first-parameter");
    const wxImage first = guitest::capture(c);
    // The tip's row below the caret's line, from the caret on: no squiggle or ruler mark there.
    const wxPoint anchor = c.PointFromPosition(c.GetCurrentPos());
    const int row = c.TextHeight(c.GetCurrentLine());
    const wxRect all(anchor.x, anchor.y + row, first.GetWidth() - anchor.x, row + 4);
    const wxRect firstBox = guitest::boundsOf(first, red, all, 60);
    EXPECT_GT(guitest::countPixels(first, red, all, 60), 3);
    typeText(c, "1, ");
    ASSERT_TRUE(assist.callTipInProgress());
    guitest::settle();
    guitest::keepScreenshot(guitest::capture(*frame), "java-call-tip-second-parameter");
    const wxImage second = guitest::capture(c);
    const wxRect secondBox = guitest::boundsOf(second, red, all, 60);
    EXPECT_GT(guitest::countPixels(second, red, all, 60), 3);
    EXPECT_GT(secondBox.GetLeft(), firstBox.GetRight()) << "the highlight moved to the second parameter";
    // A third argument, which the page has no parameter for: nothing stays highlighted.
    typeText(c, "2, ");
    ASSERT_TRUE(assist.callTipInProgress());
    guitest::settle();
    guitest::keepScreenshot(guitest::capture(*frame), "java-call-tip-argument-beyond-the-page");
    EXPECT_TRUE(c.CallTipActive());
    EXPECT_EQ(guitest::countPixels(guitest::capture(c), red, all, 60), 0) << "no parameter highlighted";

    // ";" ends the statement and the tip.
    typeChar(c, ';');
    guitest::settle();
    EXPECT_FALSE(assist.callTipInProgress());
    EXPECT_FALSE(c.CallTipActive());
}

// A "(" typed while the list is open goes in once, after the name the typed word selects; overloads
// count as one entry. Entries whose text holds a wildcard show whole.
TEST_F(JavaCodeAssistTest, AnOpenParenthesisGoesInOnceAfterTheListedName) {
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    const int line = c.LineFromPosition(at(c, "dot"));
    c.GotoPos(at(c, "dot"));
    typeChar(c, '.');
    ASSERT_TRUE(waitFor([&] { return c.AutoCompActive(); })) << "no member list after \"s.\"";
    typeText(c, "indexO");
    ASSERT_TRUE(c.AutoCompActive());
    typeChar(c, '(');
    EXPECT_FALSE(c.AutoCompActive());
    EXPECT_EQ(lineText(c, line), "        s.indexOf(/*.dot*/");
    EXPECT_TRUE(view.codeAssist()->callTipInProgress()) << "the typed \"(\" opens the call tip";
    typeText(c, "\"x\");");
    EXPECT_EQ(lineText(c, line), "        s.indexOf(\"x\");/*.dot*/");

    // Entries whose text holds a wildcard, nested in generics too, show whole: the image number
    // after the text is read as the image, not as part of the text.
    typeText(c, " new Other().");
    ASSERT_TRUE(waitFor([&] { return c.AutoCompActive(); })) << "no member list after \"new Other().\"";
    c.AutoCompSelect("runAll");
    EXPECT_EQ(std::string(c.AutoCompGetCurrentText().utf8_str()), "runAll(Class<?>[] classes)  -  void");
    c.AutoCompSelect("nested");
    EXPECT_EQ(std::string(c.AutoCompGetCurrentText().utf8_str()),
              "nested()  -  java.util.Map<String, java.util.List<? extends Number>>");
    guitest::keepScreenshot(guitest::capture(*frame), "java-member-list-wildcards");
    pressKey(c, WXK_ESCAPE);
}

// Ctrl+Space lists what is visible at the caret: the method's parameter, the class's methods, the
// classes the file can name; the list completes the word before the caret.
TEST_F(JavaCodeAssistTest, CtrlSpaceListsWhatIsVisibleThere) {
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    c.GotoPos(at(c, "dot"));
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    space.m_controlDown = true;
    space.SetEventObject(&c);
    c.ProcessWindowEvent(space);
    ASSERT_TRUE(waitFor([&] { return c.AutoCompActive(); })) << "no list after Ctrl+Space";
    // Each entry as listed, after a line end, with its image.
    const std::string list = "\n" + view.codeAssist()->context()->getCompletionText();
    const auto listed = [&](const std::string& start) {
        return list.find("\n" + start) != std::string::npos;
    };
    EXPECT_TRUE(listed("s  -  ")) << "the parameter";
    EXPECT_TRUE(listed("jump(")) << "a method of the class";
    EXPECT_TRUE(listed("Other")) << "a class of the package";
    EXPECT_EQ(std::string(c.GetTextRange(c.GetCurrentPos() - 1, c.GetCurrentPos()).utf8_str()), "s")
        << "nothing typed by the key";
    // The word typed so far ("s") selects its entry.
    EXPECT_EQ(std::string(c.AutoCompGetCurrentText().utf8_str()).substr(0, 1), "s");
}

// The call tip stays under its argument list as the text scrolls, and goes when the list leaves the
// screen.
TEST_F(JavaCodeAssistTest, TheCallTipFollowsItsAnchorAsTheTextScrolls) {
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    // Lines enough to scroll by.
    c.AppendText(wxString('\n', 120));
    c.GotoPos(at(c, "call") + 9); // after "s.indexOf"
    typeChar(c, '(');
    ASSERT_TRUE(view.codeAssist()->callTipInProgress());
    const auto tipTop = [&]() -> std::optional<int> {
        // The tip is a window of its own over the control.
        for (wxWindow* child : c.GetChildren())
            if (child->IsShown() && child->IsTopLevel() && !child->IsBeingDeleted())
                return child->GetScreenPosition().y;
        return std::nullopt;
    };
    guitest::settle();
    guitest::keepScreenshot(guitest::capture(*frame), "call-tip-before-scroll");
    const std::optional<int> before = tipTop();
    ASSERT_TRUE(before.has_value());
    const int lineHeight = c.TextHeight(0);
    c.LineScroll(0, 3);
    c.Update();
    guitest::settle();
    ASSERT_TRUE(c.CallTipActive());
    guitest::keepScreenshot(guitest::capture(*frame), "call-tip-after-scroll");
    const std::optional<int> after = tipTop();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*before - *after, 3 * lineHeight) << "the tip moved with its line";
    // The argument list's line leaves the screen: the tip goes.
    c.LineScroll(0, 10);
    c.Update();
    guitest::settle();
    EXPECT_FALSE(view.codeAssist()->callTipInProgress());
    EXPECT_FALSE(c.CallTipActive());
}

TEST_F(JavaCodeAssistTest, ADwellShowsTheTipOfTheNameUnderTheMouse) {
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    wxStyledTextEvent dwell(wxEVT_STC_DWELLSTART, c.GetId());
    dwell.SetEventObject(&c);
    dwell.SetPosition(at(c, "other") + 1);
    c.ProcessWindowEvent(dwell);
    ASSERT_TRUE(waitFor([&] { return c.CallTipActive(); })) << "no hover tip";
    EXPECT_EQ(view.codeAssist()->context()->getTipText(), "class app.Other")
        << view.codeAssist()->context()->getTipText();
}

TEST_F(JavaCodeAssistTest, CtrlClickAndGoToDefinitionOpenTheDeclaration) {
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    const std::string probeTitle = registry.title(registry.findOpen(probePath));

    // Ctrl+click on a project class opens its file with the class name selected.
    const wxPoint point = c.PointFromPosition(at(c, "other") + 2);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(point);
    click.SetControlDown(true);
    click.SetEventObject(&c);
    c.ProcessWindowEvent(click);
    guitest::settle();
    const auto otherId = registry.findOpen(otherPath);
    ASSERT_NE(otherId, 0u) << "Other.java not opened";
    EditorControl& other = dynamic_cast<EditorDoc*>(registry.editor(otherId))->editorView()->control();
    EXPECT_EQ(std::string(other.GetSelectedText().utf8_str()), "Other");
    EXPECT_EQ(other.LineFromPosition(other.GetSelectionStart()), 2);
    ASSERT_EQ(history.places.size(), 1u);
    EXPECT_EQ(history.places[0], std::make_pair(probePath, 11));

    // Go To Definition on a JDK method opens the entry of src.zip at the overload called.
    c.GotoPos(at(c, "indexOf") + 2);
    ASSERT_TRUE(view.runCommand(JavaBaseView::kGoToDefinitionCommand));
    guitest::settle();
    EXPECT_EQ(view.codeAssist()->lastDefinitionKind(), DefinitionLocator::Kind::Archive);
    const std::string entry = OpenDocumentRegistry::archiveEntryName(testsupport::machineJdk()->sourceArchive,
                                                                     "java.base/java/lang/String.java");
    OpenEditor* string = nullptr;
    for (const auto id : registry.documents())
        if (registry.editor(id)->document().origin() == entry)
            string = registry.editor(id);
    ASSERT_NE(string, nullptr) << "String.java of src.zip not opened";
    // Titled by its entry, read-only.
    EXPECT_EQ(registry.title(registry.idOf(*string)), "java.base/java/lang/String.java");
    EditorControl& source = dynamic_cast<EditorDoc*>(string)->editorView()->control();
    EXPECT_TRUE(source.GetReadOnly());
    EXPECT_EQ(std::string(source.GetSelectedText().utf8_str()), "indexOf");
    const std::string declaration(
        source.GetTextRange(source.GetSelectionStart(), source.GetSelectionStart() + 19).utf8_str());
    EXPECT_EQ(declaration, "indexOf(String str)");
    EXPECT_EQ(history.places.size(), 2u);
    (void)probeTitle;
}

// Closing the view while its member-list worker runs joins the worker; nothing reaches the closed
// view (the sanitizers watch).
TEST_F(JavaCodeAssistTest, AViewClosedWhileItsWorkerRunsGetsNothing) {
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    c.GotoPos(at(c, "dot"));
    typeChar(c, '.');
    EXPECT_EQ(view.codeAssist()->completionState(), 1);
    registry.setModified(registry.findOpen(probePath), false);
    manager->CloseDocuments(true);
    waitFor([] { return false; }, 500);
    EXPECT_EQ(registry.findOpen(probePath), 0u);
}

// As at the program's start: the JDK's classes are asked for but not read yet (their load held,
// as until the window shows) when the project opens and the user types. The suite's JDK is asked
// for again at the end.
class JavaCodeAssistWhileIndexingTest : public JavaCodeAssistTest {
protected:
    void SetUp() override {
        TALVOR_REQUIRE_JDK_SOURCES();
        ASSERT_TRUE(loaded);
        services.shell = &shell;
        BootstrapLoader::global().hold();
        indexHeld = true;
        // Another list than the suite's, so that a load is asked for: java.base alone.
        BootstrapLoader::global().setBootstrapClassPath({String(machineArchives().front()).value()});
        JavaCodeAssistTest::SetUp();
    }
    void TearDown() override {
        BootstrapLoader::global().release();
        JavaCodeAssistTest::TearDown();
        if (indexHeld) {
            EXPECT_TRUE(loadBootstrapJdk(testsupport::machineJdk()->home, kBootstrapLoadTimeoutMs));
        }
    }
    static std::vector<std::string> machineArchives() { return testsupport::machineJdk()->classArchives; }
    std::string message() { return shell.status[EditorStatusPane::Message]; }
    const std::string reading = loadResourceString(resources::IDS_READING_CLASS_PATH);
    const std::string ready = loadResourceString(resources::IDS_READY);

    FakeEditorShell shell{prompter};
};

// A member list asked for while the JDK's classes are read: the status bar says why nothing shows,
// nothing waits on the UI thread, and the list comes once the classes are read. Then "Ready".
TEST_F(JavaCodeAssistWhileIndexingTest, RequestsWhileTheJdkIsReadAnswerOnceItIsReadForTheTextAtTheCaret) {
    BootstrapLoader& loader = BootstrapLoader::global();
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    JavaCodeAssist& assist = *view.codeAssist();
    ASSERT_FALSE(assist.classPathReady());
    c.GotoPos(at(c, "dot"));
    typeChar(c, '.');
    EXPECT_EQ(message(), reading);
    // Held, the load never ends: no list from the index as it is, and the view goes on.
    EXPECT_FALSE(waitFor([&] { return c.AutoCompActive(); }, 1000));
    loader.release();
    ASSERT_TRUE(waitFor([&] { return c.AutoCompActive(); }, kBootstrapLoadTimeoutMs))
        << "no member list once read";
    EXPECT_NE(assist.context()->getCompletionText().find("\nlength()  -  int"), std::string::npos);
    EXPECT_EQ(message(), ready);
    pressKey(c, WXK_ESCAPE);
    guitest::settle();
}

// Keys typed after "s." before the classes are read, and the line the list then leaves: word
// characters typed on at its end keep the list of "s.", narrowed to them (Tab takes its first
// entry); a deletion, a key that ends the word or a caret moved away drop it.
struct TypedOnCase {
    const char* name;
    const char* keys; // "\b" Backspace, "<" Left
    const char* line; // after Tab, or as typed when no list shows
};

class JavaCodeAssistTypedOnTest : public JavaCodeAssistWhileIndexingTest,
                                  public ::testing::WithParamInterface<TypedOnCase> {};

TEST_P(JavaCodeAssistTypedOnTest, AListAskedWhileTheClassesAreReadAnswersTheWordTypedOn) {
    BootstrapLoader& loader = BootstrapLoader::global();
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    const int line = c.LineFromPosition(at(c, "dot"));
    c.GotoPos(at(c, "dot"));
    typeChar(c, '.');
    for (const char* key = GetParam().keys; *key != 0; ++key) {
        if (*key == '\b')
            pressKey(c, WXK_BACK);
        else if (*key == '<')
            pressKey(c, WXK_LEFT);
        else
            typeChar(c, *key);
    }
    EXPECT_EQ(message(), reading);
    loader.release();
    ASSERT_TRUE(waitFor([&] { return view.codeAssist()->classPathReady(); }, kBootstrapLoadTimeoutMs))
        << "the JDK never read";
    waitFor([&] { return c.AutoCompActive(); }, 1500);
    if (c.AutoCompActive()) {
        pressKey(c, WXK_TAB);
        guitest::settle();
    }
    EXPECT_FALSE(c.AutoCompActive());
    EXPECT_EQ(lineText(c, line), GetParam().line) << "keys " << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, JavaCodeAssistTypedOnTest,
    ::testing::Values(TypedOnCase{"Method", "le", "        s.length()/*.dot*/"},
                      TypedOnCase{"Field", "CASE_", "        s.CASE_INSENSITIVE_ORDER/*.dot*/"},
                      TypedOnCase{"Deleted", "lex\b", "        s.le/*.dot*/"},
                      TypedOnCase{"Blank", "le ", "        s.le /*.dot*/"},
                      TypedOnCase{"CaretMoved", "le<", "        s.le/*.dot*/"}),
    [](const ::testing::TestParamInfo<TypedOnCase>& info) { return std::string(info.param.name); });

// Keys typed after "s.indexOf(" before the classes are read: within its argument list the tip of
// indexOf still comes; after its ")" or with the caret moved out before it, none.
struct TypedInCallCase {
    const char* name;
    const char* keys; // "<" Left
    bool tip;
};

class JavaCodeAssistTypedInCallTest : public JavaCodeAssistWhileIndexingTest,
                                      public ::testing::WithParamInterface<TypedInCallCase> {};

TEST_P(JavaCodeAssistTypedInCallTest, ACallTipAskedWhileTheClassesAreReadFollowsTheArgumentsTyped) {
    BootstrapLoader& loader = BootstrapLoader::global();
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    JavaCodeAssist& assist = *view.codeAssist();
    c.GotoPos(at(c, "call") + 9); // after "s.indexOf"
    typeChar(c, '(');
    for (const char* key = GetParam().keys; *key != 0; ++key) {
        if (*key == '<')
            pressKey(c, WXK_LEFT);
        else
            typeChar(c, *key);
    }
    EXPECT_EQ(message(), reading);
    loader.release();
    ASSERT_TRUE(waitFor([&] { return assist.classPathReady(); }, kBootstrapLoadTimeoutMs))
        << "the JDK never read";
    const bool shown = waitFor([&] { return assist.callTipInProgress() && c.CallTipActive(); }, 1500);
    EXPECT_EQ(shown, GetParam().tip) << "keys " << GetParam().keys;
    if (shown) {
        EXPECT_NE(assist.callTipPages().front().find("indexOf"), std::string::npos)
            << assist.callTipPages().front();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, JavaCodeAssistTypedInCallTest,
                         ::testing::Values(TypedInCallCase{"Argument", "'a', 1", true},
                                           TypedInCallCase{"Closed", "1)", false},
                                           TypedInCallCase{"CaretBeforeTheParenthesis", "1<<<", false}),
                         [](const ::testing::TestParamInfo<TypedInCallCase>& info) {
                             return std::string(info.param.name);
                         });

// Another JDK chosen while the file is open: no manager passes for ready before its load has
// ended, and a call tip asked for meanwhile comes once it is read if the caret is still where it
// was asked for; a list asked for a text typed on since is dropped.
TEST_F(JavaCodeAssistWhileIndexingTest, RequestsWhileAnotherJdkIsReadAnswerOnceItIsRead) {
    BootstrapLoader& loader = BootstrapLoader::global();
    JavaEditorView& view = openProbe();
    EditorControl& c = view.control();
    JavaCodeAssist& assist = *view.codeAssist();
    loader.release();
    ASSERT_TRUE(waitFor([&] { return assist.classPathReady(); }, kBootstrapLoadTimeoutMs))
        << "the first JDK never read";

    // Another JDK chosen (the suite's again): the open file's requests wait for it too.
    loader.hold();
    loader.setBootstrapClassPath([] {
        PathList all;
        for (const std::string& archive : machineArchives())
            all.push_back(String(archive).value());
        return all;
    }());
    EXPECT_FALSE(assist.classPathReady());
    // A list asked for "s.", then "x" typed: its answer is for a text that is gone.
    c.GotoPos(at(c, "dot"));
    typeChar(c, '.');
    typeChar(c, 'x');
    const std::string listLine = lineText(c, c.LineFromPosition(c.GetCurrentPos()));
    // A call tip asked for where the caret then stays.
    c.GotoPos(at(c, "call") + 9); // after "s.indexOf"
    typeChar(c, '(');
    EXPECT_FALSE(assist.callTipInProgress());
    EXPECT_EQ(message(), reading);
    EXPECT_FALSE(assist.classPathReady());
    loader.release();
    // The load's own time is the machine's; the tip is asked as soon as it has ended.
    ASSERT_TRUE(waitFor([&] { return assist.classPathReady(); }, kBootstrapLoadTimeoutMs))
        << "the JDK never read";
    ASSERT_TRUE(waitFor([&] { return assist.callTipInProgress() && c.CallTipActive(); }, kAnswerTimeoutMs))
        << "no call tip once read; the status bar says " << message();
    EXPECT_NE(assist.callTipPages().front().find("indexOf"), std::string::npos)
        << assist.callTipPages().front();
    EXPECT_EQ(message(), ready);
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(c.AutoCompActive()) << "a list for \"s.\" over " << listLine;
    indexHeld = false;
}

// The project's own classes: shop.Label, whose name the JDK has too (java.awt.Label).
const char* const kShopLabel = "package shop;\n"
                               "\n"
                               "public class Label {\n"
                               "    public String printed(String prefix) {\n"
                               "        return prefix;\n"
                               "    }\n"
                               "}\n";
const char* const kShopSticker = "package shop;\n"
                                 "\n"
                                 "public class Sticker {\n"
                                 "}\n";
const char* const kLabels = "package app;\n"
                            "\n"
                            "import shop.Label;\n"
                            "\n"
                            "public class Labels {\n"
                            "    /*@type*/Label label;\n"
                            "\n"
                            "    void use() {\n"
                            "        String text = label.printed/*.call*/;\n"
                            "        Object other = label/*.dot*/;\n"
                            "    }\n"
                            "}\n";
// Without imports: Sticker is the project's alone, so Label is the one of the package the file draws on.
const char* const kUnsorted = "package app;\n"
                              "\n"
                              "public class Unsorted {\n"
                              "    Label label;\n"
                              "    Sticker sticker;\n"
                              "}\n";

class JavaCodeAssistWhileSourcesAreReadTest;
using SourcesHeldFixture = JavaCodeAssistWhileSourcesAreReadTest;

// A command over the project's own classes, asked for while its sources are read.
struct HeldCommand {
    const char* name;
    // The file of the project's app package it is asked in.
    const char* file;
    std::function<void(SourcesHeldFixture&, JavaEditorView&)> ask;
    // The answer has come (it never may before the sources are read).
    std::function<bool(SourcesHeldFixture&, JavaEditorView&)> answered;
    // What is wrong with the answer; empty when it is the project's.
    std::function<std::string(SourcesHeldFixture&, JavaEditorView&)> wrong;
    // The text stays as it was until the answer comes (the requests typed a character).
    bool writesNothingMeanwhile = true;
};

// As after the project opens on a busy machine: the JDK's classes are read, the walk over the
// project's sources is not done.
class JavaCodeAssistWhileSourcesAreReadTest : public JavaCodeAssistTest,
                                              public ::testing::WithParamInterface<HeldCommand> {
protected:
    void SetUp() override {
        services.shell = &shell;
        projectServices.backgroundParser = &parser;
        parser.open.reset();
        sourcesHeld = true;
        labelPath = folder.write("src/shop/Label.java", kShopLabel);
        folder.write("src/shop/Sticker.java", kShopSticker);
        folder.write("src/app/Labels.java", kLabels);
        folder.write("src/app/Unsorted.java", kUnsorted);
        JavaCodeAssistTest::SetUp();
    }

public:
    void TearDown() override {
        // The walk ends before the parser goes.
        parser.open.set();
        if (project != nullptr)
            project->getParseThreads().waitUntilDone();
        JavaCodeAssistTest::TearDown();
    }
    int at(EditorControl& c, const std::string& marker, bool caret) {
        const auto [line, column] = caret ? labels.caret(marker) : labels.at(marker);
        return c.FindColumn(line - 1, column - 1);
    }
    std::string message() { return shell.status[EditorStatusPane::Message]; }
    OpenDocumentRegistry& documents() { return registry; }

    testsupport::HeldSourceParse parser;
    FakeEditorShell shell{prompter};
    testsupport::SourceMarkers labels{kLabels};
    std::string labelPath;
};

// Whether the text holds the line (not only as a part of another: "  // import a.B;").
bool hasLine(const std::string& text, const std::string& line) {
    for (const char* end : {"\n", "\r\n"})
        if (("\n" + text).find("\n" + line + end) != std::string::npos)
            return true;
    return false;
}

// Organize Imports writes nothing from an index read in part (it would import java.awt.Label), and
// no request answers from it (nothing found, an empty list) as if that were final: each says so in
// the status bar and answers with the project's class once its sources are read.
TEST_P(JavaCodeAssistWhileSourcesAreReadTest, WaitsForTheProjectsSourcesAndAnswersWithItsClass) {
    const HeldCommand& command = GetParam();
    JavaEditorView& view = openFile(folder / (std::string("src/app/") + command.file));
    EditorControl& c = view.control();
    const std::string before(c.textModel().characters());
    command.ask(*this, view);
    EXPECT_FALSE(waitFor([&] { return command.answered(*this, view); }, 1000))
        << "answered from the index read in part:\n"
        << std::string(c.textModel().characters());
    EXPECT_EQ(message(), loadResourceString(resources::IDS_READING_PROJECT_SOURCES));
    EXPECT_EQ(registry.findOpen(labelPath), 0u);
    EXPECT_TRUE(prompter.done()) << "a message while the sources are read";
    if (command.writesNothingMeanwhile) {
        EXPECT_EQ(std::string(c.textModel().characters()), before) << "written before the sources are read";
    }
    parser.open.set();
    ASSERT_TRUE(waitFor([&] { return command.answered(*this, view); }, kAnswerTimeoutMs))
        << "no answer once the sources are read; the status bar says " << message();
    EXPECT_EQ(command.wrong(*this, view), "");
    // "Ready" again, unless the answer (a file opened) said something else since.
    EXPECT_NE(message(), loadResourceString(resources::IDS_READING_PROJECT_SOURCES));
    pressKey(c, WXK_ESCAPE);
    guitest::settle();
}

const HeldCommand kHeldCommands[]{
    {"OrganizeImports", "Unsorted.java",
     [](SourcesHeldFixture&, JavaEditorView& view) {
         view.runCommand(JavaEditorView::kOrganizeImportsCommand);
     },
     [](SourcesHeldFixture&, JavaEditorView& view) {
         return view.control().textModel().characters().find("import ") != std::string::npos;
     },
     [](SourcesHeldFixture&, JavaEditorView& view) -> std::string {
         const std::string text(view.control().textModel().characters());
         if (!hasLine(text, "import shop.Label;") || !hasLine(text, "import shop.Sticker;") ||
             hasLine(text, "import java.awt.Label;"))
             return "the imports written:\n" + text;
         return {};
     },
     true},
    {"GoToDefinition", "Labels.java",
     [](SourcesHeldFixture& t, JavaEditorView& view) {
         view.control().GotoPos(t.at(view.control(), "type", false) + 2);
         view.runCommand(JavaBaseView::kGoToDefinitionCommand);
     },
     [](SourcesHeldFixture& t, JavaEditorView&) { return t.documents().findOpen(t.labelPath) != 0; },
     [](SourcesHeldFixture& t, JavaEditorView&) -> std::string {
         EditorControl& opened =
             dynamic_cast<EditorDoc*>(t.documents().editor(t.documents().findOpen(t.labelPath)))
                 ->editorView()
                 ->control();
         const std::string selected(opened.GetSelectedText().utf8_str());
         return selected == "Label" ? std::string() : "selected in Label.java: " + selected;
     },
     true},
    {"MemberList", "Labels.java",
     [](SourcesHeldFixture& t, JavaEditorView& view) {
         view.control().GotoPos(t.at(view.control(), "dot", true));
         typeChar(view.control(), '.');
     },
     [](SourcesHeldFixture&, JavaEditorView& view) { return view.control().AutoCompActive(); },
     [](SourcesHeldFixture&, JavaEditorView& view) -> std::string {
         const std::string list = view.codeAssist()->context()->getCompletionText();
         return list.find("printed(String prefix)") != std::string::npos ? std::string()
                                                                         : "the list:\n" + list;
     },
     false},
    {"CallTip", "Labels.java",
     [](SourcesHeldFixture& t, JavaEditorView& view) {
         view.control().GotoPos(t.at(view.control(), "call", true));
         typeChar(view.control(), '(');
     },
     [](SourcesHeldFixture&, JavaEditorView& view) {
         return view.codeAssist()->callTipInProgress() && view.control().CallTipActive();
     },
     [](SourcesHeldFixture&, JavaEditorView& view) -> std::string {
         const std::string page = view.codeAssist()->callTipPages().front();
         return page.find("prefix") != std::string::npos ? std::string() : "the tip: " + page;
     },
     false},
    {"HoverTip", "Labels.java",
     [](SourcesHeldFixture& t, JavaEditorView& view) {
         EditorControl& c = view.control();
         wxStyledTextEvent dwell(wxEVT_STC_DWELLSTART, c.GetId());
         dwell.SetEventObject(&c);
         dwell.SetPosition(t.at(c, "type", false) + 2);
         c.ProcessWindowEvent(dwell);
     },
     [](SourcesHeldFixture&, JavaEditorView& view) { return view.control().CallTipActive(); },
     [](SourcesHeldFixture&, JavaEditorView& view) -> std::string {
         const std::string tip = view.codeAssist()->context()->getTipText();
         return tip == "class shop.Label" ? std::string() : "the tip: " + tip;
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Commands, JavaCodeAssistWhileSourcesAreReadTest, ::testing::ValuesIn(kHeldCommands),
                         [](const ::testing::TestParamInfo<HeldCommand>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
// The member list's eight images: sizes, colours, and one shape per access shared by methods and
// fields.
TEST(MemberListImagesTest, EightImagesInTheirColoursAndShapes) {
    const auto opaque = [](const wxImage& image) {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetAlpha(x, y) == 255 ? 1 : 0;
        return count;
    };
    EXPECT_FALSE(MemberListImages::image(0).IsOk());
    EXPECT_FALSE(MemberListImages::image(9).IsOk());
    for (int number = MemberListImages::kFirst; number <= MemberListImages::kLast; ++number) {
        SCOPED_TRACE(number);
        const wxImage image = MemberListImages::image(number);
        ASSERT_TRUE(image.IsOk());
        const int size = number == 1 || number == 8 ? 16 : 12;
        EXPECT_EQ(image.GetSize(), wxSize(size, size));
        EXPECT_GT(opaque(image), size * size / 3);
        EXPECT_EQ(image.GetAlpha(0, 0), 0) << "a clear margin";
    }
    EXPECT_EQ(MemberListImages::colour(2), wxColour(0xFF, 0x4F, 0xFE));
    EXPECT_EQ(MemberListImages::colour(5), wxColour(0x32, 0x9F, 0xFF));
    for (int access = 0; access < 3; ++access) {
        EXPECT_EQ(opaque(MemberListImages::image(2 + access)), opaque(MemberListImages::image(5 + access)));
        EXPECT_NE(opaque(MemberListImages::image(2 + access)),
                  opaque(MemberListImages::image(2 + (access + 1) % 3)));
    }
}

} // namespace talvor
