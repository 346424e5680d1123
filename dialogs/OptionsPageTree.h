#pragma once

#include <string>
#include <vector>

// The pages of the Options dialog in their save order, with the tree each hangs in: General, File
// Association, Editor > Syntax, Editor > Keyword > one page per language, Workspace, Ant.
namespace talvor {

enum class OptionsPageKind { General, FileAssociation, Editor, Syntax, Keyword, Workspace, Ant };

struct OptionsPageEntry {
    OptionsPageKind kind;
    std::string label;       // the tree label, in the current language
    int parent = -1;         // index of the parent entry; -1 at the root
    std::string languageKey; // keyword pages: the document type's key ("generic" on the shared one)
    bool shared = false;     // the shared keyword page
};

class OptionsPageTree {
public:
    static std::vector<OptionsPageEntry> entries();
    // The labels from the root down to the entry, joined by " > ".
    static std::string title(const std::vector<OptionsPageEntry>& entries, int index);
    // The index of the first entry whose label equals the text without regard to case; the text
    // may also be a whole title ("Editor > Keyword > Java"). -1 when none.
    static int find(const std::vector<OptionsPageEntry>& entries, const std::string& text);
};

} // namespace talvor
