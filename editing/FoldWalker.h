#pragma once

#include "editing/FoldData.h"

#include <string_view>
#include <vector>

namespace talvor {

class TextModel;

// The walk the folders share: one position at a time with its neighbours' characters and styles
// (outside the text a space of style 0), and per line the running level, the lowest level, the fold
// start, the fold ends found and the fold kind, written to the model and the fold data at the line's end.
class FoldWalker {
public:
    // `styles`, when not empty, holds the styles of [start, start + length).
    FoldWalker(TextModel& model, FoldData& folds, int start, int length, std::string_view styles);

    TextModel& model() { return model_; }
    int position() const { return pos_; }
    int last() const { return last_; }
    int line() const { return line_; }
    int charAt(int p) const;
    int styleAt(int p) const;
    // The line ends here: LF, CR not followed by LF, or the last position walked.
    bool atLineEnd() const;

    int levelStart() const { return levelStart_; }
    int levelNext() const { return levelNext_; }
    int depth() const;
    void rise();
    void fall(int endPosition);
    void setKind(int kind) { kind_ = kind; }
    int kind() const { return kind_; }
    // Takes the fold start when the line has none yet or a block closed on it after its start.
    bool takeFoldStart(int position, int kind = 0);
    void countVisible(int c);
    // The step of the C-family folders at the current position (styles numbered as the C-family
    // lexer numbers them): with `foldComment` a stream comment rises at its first character and falls
    // at its last, its fold start taking kind 129 for a block comment and `docCommentKind` for a
    // documentation comment; "{" and "}" operators rise and fall; visible characters are counted.
    void stepCFamily(bool foldComment, int docCommentKind);

    // Writes the line's values; with `levels`, also its level word from the start level (or the
    // lowest level with `atElse`), white flag when `compact` and nothing visible, header flag when
    // the level rises. Then starts the next line.
    void endLine(bool levels, bool atElse, bool compact);
    void next() { ++pos_; }
    // Writes the values of a line with visible text that folds nothing (a long line shown plain): it
    // keeps the level the line before passes on, without a fold start or ends. Reads no text.
    static void writeFlatLine(TextModel& model, FoldData& folds, int line);
    // The walk takes the position after the range as its last line end, unless a line ended just
    // before it: the line starting there is not in the range, and its values must stay.
    bool done() const { return pos_ > last_ || (pos_ == last_ && pos_ > start_ && nextLineStartsAt(pos_)); }

private:
    bool nextLineStartsAt(int p) const;

    TextModel& model_;
    FoldData& folds_;
    std::string_view text_;
    std::string_view styles_;
    int start_;
    int pos_;
    int last_;
    int line_;
    int levelStart_;
    int levelMin_;
    int levelNext_;
    int foldStart_ = -1;
    bool startFree_ = true;
    int kind_ = 39;
    int visible_ = 0;
    std::vector<FoldEnd> ends_;
};

} // namespace talvor
