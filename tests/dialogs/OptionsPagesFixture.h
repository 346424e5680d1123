/*
 * Supplies the options tests with an in-memory desktop and a complete set of page values.
 * OptionsPages copies most pages from a settings object and fills the association page from the
 * live file types and the desktop, so those have to be in their starting state before it is built.
 * A test then changes the members and passes inOrder() to the save. That list holds plain pointers
 * into the object, which must outlive it, and the positions in it are the page numbers that a
 * refused save reports.
 */
#pragma once

#include "dialogs/AntOptions.h"
#include "dialogs/EditorOptions.h"
#include "dialogs/FileAssociationOptions.h"
#include "dialogs/GeneralOptions.h"
#include "dialogs/KeywordOptions.h"
#include "dialogs/OptionsPageTree.h"
#include "dialogs/SyntaxOptions.h"
#include "dialogs/WorkspaceOptions.h"
#include "project/model/DesktopIntegration.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace testsupport {

// A desktop that keeps its associations in memory; extensions in `refused` cannot change.
class MemoryDesktop : public DesktopIntegration {
public:
    bool associate(const std::string& extension, const std::string&, const std::string&, bool,
                   std::string* error) override {
        // Refusal is checked first, so a refused extension leaves the set as it was. The caller
        // may pass no error text.
        if (refused.count(extension) != 0) {
            if (error != nullptr)
                *error = "refused " + extension;
            return false;
        }
        associated.insert(extension);
        return true;
    }
    bool unassociate(const std::string& extension, const std::string&) override {
        if (refused.count(extension) != 0)
            return false;
        // Erasing an extension that is not in the set does nothing and still counts as success.
        associated.erase(extension);
        return true;
    }
    bool isAssociated(const std::string& extension, const std::string&) override {
        return associated.count(extension) != 0;
    }
    bool openUrl(const std::string&, std::string*) override { return false; }

    // Tests fill and read both sets directly, before or after a page is built.
    std::set<std::string> associated;
    std::set<std::string> refused;
};

// The thirteen page values of the dialog in its save order, read from the settings.
struct OptionsPages {
    OptionsPages(const CGlobalSetting& settings, AdmFileTypes& fileTypes, DesktopIntegration& desktop)
        : general(GeneralOptions::fromSettings(settings)), association(fileTypes, desktop),
          editor(EditorOptions::fromSettings(settings)), syntax(SyntaxOptions::fromSettings(settings)),
          workspace(WorkspaceOptions::fromSettings(settings)), ant(AntOptions::fromSettings(settings)) {
        // Asks the desktop for the state of each type now, so later changes to its sets do not
        // show in the rows by themselves.
        association.fromTypes();
        // The keyword pages follow the order of the page tree, one for each entry of that kind.
        for (const OptionsPageEntry& entry : OptionsPageTree::entries())
            if (entry.kind == OptionsPageKind::Keyword)
                keywords.push_back(std::make_unique<KeywordOptions>(
                    KeywordOptions::fromSettings(settings, entry.languageKey)));
    }

    // Finds a page by its language key. An unknown key throws, so a misspelled one cannot go
    // unnoticed.
    KeywordOptions& keyword(const std::string& key) {
        for (auto& page : keywords)
            if (page->languageKey() == key)
                return *page;
        throw std::invalid_argument(key);
    }

    // General is 0, File Association 1, Editor 2 and Syntax 3, then come the keyword pages,
    // Workspace and Ant. The save refers to pages by these positions.
    std::vector<OptionsPageValues*> inOrder() {
        std::vector<OptionsPageValues*> list{&general, &association, &editor, &syntax};
        for (auto& page : keywords)
            list.push_back(page.get());
        list.push_back(&workspace);
        list.push_back(&ant);
        return list;
    }

    GeneralOptions general;
    FileAssociationOptions association;
    EditorOptions editor;
    SyntaxOptions syntax;
    std::vector<std::unique_ptr<KeywordOptions>> keywords;
    WorkspaceOptions workspace;
    AntOptions ant;
};

} // namespace testsupport

} // namespace talvor
