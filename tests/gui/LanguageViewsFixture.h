/*
 * Builds the document and view frame of the program around a test, so that tests can open a file
 * and get the editor view the program would give it. SetUp registers the templates with a document
 * manager, shows the parent frame and gives the registry its opener. open() then writes a file
 * into a temporary folder and sends it through the registry. TearDown takes this apart in a fixed
 * order, with the manager deleted last.
 */
#pragma once

// The language views as the program opens them, for the tests of what the views do.
#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/LanguageTemplates.h"
#include "project/ScriptedPrompter.h"
#include "project/settings/CGlobalSetting.h"
#include "support/TemporaryFolder.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>

#include <memory>
#include <string>

namespace talvor {

using EditorParentFrame = wxDocParentFrameAny<wxAuiMDIParentFrame>;

// The language views as the program opens them: a document manager with the language templates
// before the generic ones, the registry and an AUI MDI parent frame.
class LanguageViewsFixture : public GuiTest {
protected:
    // Both fold settings are on, so Java files opened by a test are set to collapse methods and
    // imports.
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
        // Documents a test left modified are marked as unmodified first, so that closing them has
        // no reason to ask about saving.
        for (const auto id : registry.documents())
            registry.setModified(id, false);
        manager->CloseDocuments(true);
        frame->Destroy();
        // Destroy() on a frame only schedules its deletion. Pending events must run before the
        // manager is deleted, because the frame still refers to it.
        guitest::settle();
        wxTheApp->SetTopWindow(nullptr);
        delete manager;
        GuiTest::TearDown();
    }
    // Returns null if the registry's editor is no EditorDoc. A failed open is only recorded and
    // does not end the test, so callers should check the pointer.
    GenericEditorView* open(const std::string& name, const std::string& text) {
        const auto id = registry.open(folder.write(name, text), "", nullptr);
        EXPECT_NE(id, 0u) << name;
        guitest::settle();
        auto* doc = dynamic_cast<EditorDoc*>(registry.editor(id));
        return doc != nullptr ? doc->editorView() : nullptr;
    }

    // Declaration order matters: the registry is built from the prompter, and the services from
    // both.
    testsupport::TemporaryFolder folder;
    testsupport::ScriptedPrompter prompter;
    CGlobalSetting settings{std::string()};
    OpenDocumentRegistry registry{prompter};
    EditorServices services{registry, prompter};
    wxDocManager* manager = nullptr;
    EditorParentFrame* frame = nullptr;
    std::unique_ptr<EditorDocOpener> opener;
};

} // namespace talvor
