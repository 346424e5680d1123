#pragma once

#include "editing/JavaDocumentFacts.h"
#include "editing/JavaStyler.h"
#include "editing/LexerProperties.h"
#include "editing/TextModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvor {

class FoldData;

// Styles and folds a Java document's text on request, whole lines at a time, as the control's styling
// on demand asks for it. Keeps the keyword lists, the properties and the document facts, which it
// scans again after the text changed (register it as a listener of the model), unless the change was
// one that cannot touch them: word characters typed inside a comment or a string, or inside code away
// from the words "class" and "import" and from a class name being declared. When the facts change,
// the lines they affect are styled again from the first of them.
class JavaDocumentStyler : public TextModelListener {
public:
    // list 0 keywords, 1 method-header words, 2 documentation keywords; other lists are ignored.
    void setKeywords(int list, std::string_view words);
    // The lists the Java editor gives the styler until its settings say otherwise.
    static std::string_view javaKeywords(int list);
    // Sets those three lists.
    void useJavaKeywords();
    LexerProperties& properties() { return properties_; }
    const LexerProperties& properties() const { return properties_; }

    // Styles from the line holding `start` to the end of the line holding `end` - 1 (at least that
    // line), then folds the same lines when "fold" is set. Answers the end of the styled text. A long
    // line (LongLines.h) is styled plain and opens no block.
    int style(TextModel& model, FoldData& folds, int start, int end);
    // Whether a pass met a long line since the last call (which clears it).
    bool takeLongLineSeen() { return std::exchange(sawLongLine_, false); }
    // The style of the hidden part of a long line (LongLines.h); -1 (the default) shows long lines
    // whole, plain.
    void setHiddenStyle(int style) { hiddenStyle_ = style; }
    // Where long lines are shown: their window centres on this position when it lies in them
    // (it moves with the text), -1 for none.
    void setLongLineFocus(int position) {
        focus_ = position;
        shownLongLines_.clear();
    }
    // The text's styles were cleared: nothing styled before holds.
    void stylesCleared() { shownLongLines_.clear(); }
    // Whether the position's line is no long line, or its window shows the position with room
    // around it.
    bool showsLongLineAround(const TextModel& model, int position) const;

    const JavaDocumentFacts& facts(const TextModel& model);
    void textChanged(const TextChange& change) override;

private:
    void styleLines(TextModel& model, FoldData& folds, int from, int to);
    void stylePlainLine(TextModel& model, FoldData& folds, int line);
    void followShownLongLines(const TextChange& change);
    int refreshFacts(const TextModel& model, int limit);
    bool keepsFacts(const TextModel& model, const TextChange& change) const;

    JavaKeywordLists lists_;
    LexerProperties properties_;
    JavaDocumentFacts facts_;
    bool factsValid_ = false;
    // The one change since the facts were last right, with the extent of the text styled before it.
    std::optional<TextChange> pending_;
    int pendingStyledEnd_ = 0;
    // [0, styledEnd_) holds the styles of this styler's last passes over the present text.
    int styledEnd_ = 0;
    std::string styles_;
    bool sawLongLine_ = false;
    int hiddenStyle_ = -1;
    int focus_ = -1;
    // The long lines styled since, each with the window it shows (positions follow the text).
    struct ShownLongLine {
        int from;  // the line's start
        int start; // the window
        int stop;
        int end; // the line's end, before its line end
        int to;  // the next line's start
    };
    std::vector<ShownLongLine> shownLongLines_;
};

} // namespace talvor
