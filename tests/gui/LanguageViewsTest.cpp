#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/CssEditorView.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/HtmlEditorView.h"
#include "editors/wx/JavaEditorView.h"
#include "editors/wx/JavaScriptEditorView.h"
#include "editors/wx/JspEditorView.h"
#include "editors/wx/LanguageTemplates.h"
#include "editors/wx/OverviewRuler.h"
#include "editors/wx/XmlEditorView.h"
#include "project/ScriptedPrompter.h"
#include "project/settings/CGlobalSetting.h"
#include "support/TemporaryFolder.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>

namespace talvor {

namespace {

using EditorParentFrame = wxDocParentFrameAny<wxAuiMDIParentFrame>;

// The language views as the program opens them: a document manager with the language templates
// before the generic ones, the registry and an AUI MDI parent frame.
class LanguageViewsTest : public GuiTest {
protected:
    void SetUp() override {
        settings.foldMethods = true;
        settings.foldImports = true;
        manager = new wxDocManager;
        frame = new EditorParentFrame(manager, nullptr, wxID_ANY, "views", wxPoint(0, 0), wxSize(700, 400));
        wxTheApp->SetTopWindow(frame);
        services.settings = &settings;
        LanguageTemplates::add(*manager, services);
        EditorTemplates::addGeneric(*manager, services);
        opener = std::make_unique<EditorDocOpener>(*manager);
        registry.setOpener(opener.get());
        frame->Show();
        guitest::settle();
    }
    void TearDown() override {
        for (const auto id : registry.documents())
            registry.setModified(id, false);
        manager->CloseDocuments(true);
        frame->Destroy();
        guitest::settle();
        wxTheApp->SetTopWindow(nullptr);
        delete manager;
        GuiTest::TearDown();
    }
    GenericEditorView* open(const std::string& name, const std::string& text) {
        const auto id = registry.open(folder.write(name, text), "", nullptr);
        EXPECT_NE(id, 0u) << name;
        guitest::settle();
        auto* doc = dynamic_cast<EditorDoc*>(registry.editor(id));
        return doc != nullptr ? doc->editorView() : nullptr;
    }

    testsupport::TemporaryFolder folder;
    testsupport::ScriptedPrompter prompter;
    CGlobalSetting settings{std::string()};
    OpenDocumentRegistry registry{prompter};
    EditorServices services{registry, prompter};
    wxDocManager* manager = nullptr;
    EditorParentFrame* frame = nullptr;
    std::unique_ptr<EditorDocOpener> opener;
};

TEST_F(LanguageViewsTest, EachExtensionOpensItsView) {
    EXPECT_NE(dynamic_cast<JavaEditorView*>(open("A.java", "class A {}\n")), nullptr);
    EXPECT_NE(dynamic_cast<JspEditorView*>(open("p.jsp", "<p/>\n")), nullptr);
    EXPECT_NE(dynamic_cast<HtmlEditorView*>(open("p.html", "<p/>\n")), nullptr);
    EXPECT_NE(dynamic_cast<HtmlEditorView*>(open("q.htm", "<p/>\n")), nullptr);
    EXPECT_NE(dynamic_cast<XmlEditorView*>(open("d.xml", "<a/>\n")), nullptr);
    EXPECT_NE(dynamic_cast<JavaScriptEditorView*>(open("s.js", "var a;\n")), nullptr);
    EXPECT_NE(dynamic_cast<CssEditorView*>(open("s.css", "p {}\n")), nullptr);
    GenericEditorView* plain = open("notes.txt", "text\n");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<LanguageEditorView*>(plain), nullptr);
}

// The Java view colours a new file at idle time and then collapses what the settings ask for; its
// window has the overview ruler beside the control.
TEST_F(LanguageViewsTest, JavaViewCollapsesOnOpenAndHasARuler) {
    auto* view = dynamic_cast<JavaEditorView*>(
        open("B.java", "import a.B;\nimport c.D;\n\nclass B {\n    void f() {\n        int x;\n    }\n}\n"));
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 5 && view->folding().colouringPending(); ++i)
        view->onIdle();
    guitest::settle();
    EditorControl& c = view->control();
    EXPECT_FALSE(c.GetFoldExpanded(0)) << "imports";
    EXPECT_FALSE(c.GetFoldExpanded(4)) << "the method";
    EXPECT_TRUE(c.GetFoldExpanded(3)) << "the class";
    EXPECT_EQ(c.foldPlaceholderText(131), "import ...");
    ASSERT_NE(view->ruler(), nullptr);
    EXPECT_TRUE(view->ruler()->IsShown());
    EXPECT_EQ(view->ruler()->GetSize().GetWidth(), OverviewRuler::kWidth);
}

} // namespace

} // namespace talvor
