#pragma once

#include "editing/TextModel.h"
#include "symbols/MarkupTags.h"

// The matching-tag highlight of the markup editors: the tag whose start or end tag holds the caret,
// found in the page's tag tree, as the ranges of its start tag and its end tag in the text.
namespace talvor {

class TagHighlighter {
public:
    struct Result {
        bool found = false; // a tag (not a comment or declaration) holds the caret
        bool bad = false;   // it needs an end tag and has none
        int start1 = -1;    // the start tag's text
        int end1 = -1;
        int start2 = -1; // the end tag; -1 when the tag has none
        int end2 = -1;
        bool operator==(const Result&) const = default;
    };

    // The text positions of a tag tree's lines (from 1) and columns (from 0, tabs expanded); a line
    // the text no longer has answers -1.
    class TextColumns : public MarkupTags::ColumnFinder {
    public:
        explicit TextColumns(const TextModel& text) : text_(text) {}
        long offsetAt(int line, int column) const override;

    private:
        const TextModel& text_;
    };

    // The highlight for the caret. The tree must be the parse of the text as it is now.
    static Result at(const TextModel& text, const MarkupTags& tags, int caret);
};

} // namespace talvor
