#pragma once

#include "editors/language/ImportRegion.h"

#include <string>
#include <string_view>
#include <vector>

namespace talvor {

class TextModel;

// The edit "Organize Imports" makes to a Java document and the lines it reports, from the scanned
// import region and the import statements the source model computed. Import lines the new text does
// not replace stay when the computation kept them (the file may still use them), and so do every
// static import and, in a file with syntax errors, every import: they are written again in their
// groups beside the new ones.
class ImportEditPlan {
public:
    // The simple names the report names: those found nowhere, those of several classes.
    struct Names {
        std::vector<std::string> missing;
        std::vector<std::string> duplicated;
        // Unqualified calls that bind to nothing (a static import gone).
        std::vector<std::string> unbound;
        // The first line with a syntax error (from 1; 0 for none) and its text. No initializer: the
        // struct is a default argument inside its class.
        int syntaxLine;
        std::string syntaxText;
    };

    // `imports`: the statements, lines ended by "\r\n"; `flags`: OrganizeImports' result bits;
    // `kept`: the imported names ("a.b.C", "a.b.*") of the lines that stay; `lineEnd`: the
    // document's line end. The imports are written in groups (java, javax, then by first name part,
    // static imports last), one blank line between groups.
    static ImportEditPlan make(const TextModel& text, const ImportRegion& region, std::string_view imports,
                               int flags, const std::vector<std::string>& kept, std::string_view lineEnd,
                               const Names& names = {});

    // The messages for the build output pane, in order (string-table texts).
    const std::vector<std::string>& report() const { return report_; }
    bool changesText() const { return !insertText_.empty(); }
    // Lines removed, descending; the text added at the start of `insertLine()` after the removals
    // (the text's end when that line no longer exists).
    const std::vector<int>& deletedLines() const { return deletedLines_; }
    int insertLine() const { return insertLine_; }
    const std::string& insertText() const { return insertText_; }

    // Makes the edit as one undo step; answers the position after the inserted text (-1: no edit).
    int apply(TextModel& text) const;

    // The first line end of the text ("\r\n", "\n" or "\r"), "\n" when it has none.
    static std::string_view lineEndOf(std::string_view text);

private:
    std::vector<std::string> report_;
    std::vector<int> deletedLines_;
    int insertLine_ = -1;
    std::string insertText_;
};

} // namespace talvor
