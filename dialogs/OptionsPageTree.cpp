/*
 * Builds the option pages as a flat list whose parent links are indexes into that same list, and
 * converts between an entry and its path text. The links hold only while entries keep their
 * positions.
 */
#include "dialogs/OptionsPageTree.h"

#include "core/ResourceStrings.h"
#include "project/settings/DocumentTypes.h"
#include "resources/StringTable.h"

#include <strings.h>

namespace talvor {

std::vector<OptionsPageEntry> OptionsPageTree::entries() {
    std::vector<OptionsPageEntry> list;
    list.push_back({OptionsPageKind::General, loadResourceString(resources::IDS_GENERAL), -1, {}, false});
    list.push_back({OptionsPageKind::FileAssociation,
                    loadResourceString(resources::IDS_FILE_ASSOCIATION),
                    -1,
                    {},
                    false});
    // The size before the push is the index the next entry gets: 2 for Editor, and 4 for Keyword
    // below.
    const int editor = static_cast<int>(list.size());
    list.push_back({OptionsPageKind::Editor, loadResourceString(resources::IDS_EDITOR), -1, {}, false});
    list.push_back({OptionsPageKind::Syntax, "Syntax", editor, {}, false});
    const int keyword = static_cast<int>(list.size());
    list.push_back({OptionsPageKind::Keyword, "Keyword", editor, "generic", true});
    // The generic type is skipped because the shared page above already carries its key.
    for (const DocumentTypeEntry& type : documentTypes())
        if (::strcasecmp(type.key, "generic") != 0)
            list.push_back({OptionsPageKind::Keyword, type.displayName, keyword, type.key, false});
    list.push_back(
        {OptionsPageKind::Workspace, loadResourceString(resources::IDS_TREE_WORKSPACE), -1, {}, false});
    list.push_back({OptionsPageKind::Ant, "Ant", -1, {}, false});
    return list;
}

// Walks upwards and prepends: "Java", "Keyword > Java", "Editor > Keyword > Java". An index
// outside the list gives empty text.
std::string OptionsPageTree::title(const std::vector<OptionsPageEntry>& entries, int index) {
    std::string text;
    // The parents come before their children, so the walk ends.
    for (int at = index; at >= 0 && at < static_cast<int>(entries.size()); at = entries[at].parent)
        text = text.empty() ? entries[at].label : entries[at].label + " > " + text;
    return text;
}

// Label and title are both tested on an entry before the next one, so list order decides between
// equal labels.
int OptionsPageTree::find(const std::vector<OptionsPageEntry>& entries, const std::string& text) {
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        if (::strcasecmp(entries[i].label.c_str(), text.c_str()) == 0 ||
            ::strcasecmp(title(entries, i).c_str(), text.c_str()) == 0)
            return i;
    return -1;
}

} // namespace talvor
