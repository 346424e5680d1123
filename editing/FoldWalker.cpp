#include "editing/FoldWalker.h"

#include "editing/FoldKind.h"
#include "editing/JavaStyler.h"
#include "editing/TextModel.h"

#include <algorithm>

namespace talvor {

namespace {

// The level a line starts at.
int startLevel(const TextModel& model, int line) {
    int level = line == 0 ? FoldLevel::kBase : FoldLevel::number(model.foldLevel(line));
    // The line before keeps the level it passes on (the walkers' levels and the C-family lexer's
    // store it above the line's own): the line's own number is its lowest with folding at "else".
    if (const int passed = line > 0 ? (model.foldLevel(line - 1) >> 16) & FoldLevel::kNumberMask : 0;
        passed != 0)
        level = passed;
    return level;
}

} // namespace

FoldWalker::FoldWalker(TextModel& model, FoldData& folds, int start, int length, std::string_view styles)
    : model_(model), folds_(folds), text_(model.characters()), styles_(styles) {
    start_ = std::clamp(start, 0, model.length());
    last_ = start_ + std::clamp(length, 0, model.length() - start_);
    pos_ = start_;
    line_ = model.lineFromPosition(start_);
    levelStart_ = startLevel(model, line_);
    levelMin_ = levelStart_;
    levelNext_ = levelStart_;
}

void FoldWalker::writeFlatLine(TextModel& model, FoldData& folds, int line) {
    const int level = startLevel(model, line);
    if (model.foldLevel(line) != (level | (level << 16)))
        model.setFoldLevel(line, level | (level << 16));
    if (folds.foldStart(line) != -1)
        folds.setFoldStart(line, -1);
    folds.replaceFoldEnds(line, {});
    if (folds.foldKind(line) != FoldKind::kBlock)
        folds.setFoldKind(line, FoldKind::kBlock);
}

int FoldWalker::charAt(int p) const {
    if (p < 0 || p >= static_cast<int>(text_.size()))
        return ' ';
    return static_cast<unsigned char>(text_[static_cast<std::size_t>(p)]);
}

int FoldWalker::styleAt(int p) const {
    if (p < 0 || p >= static_cast<int>(text_.size()))
        return 0;
    const int offset = p - start_;
    if (offset >= 0 && offset < static_cast<int>(styles_.size()))
        return static_cast<unsigned char>(styles_[static_cast<std::size_t>(offset)]);
    return model_.styleAt(p);
}

bool FoldWalker::nextLineStartsAt(int p) const {
    if (p <= 0 || p >= static_cast<int>(text_.size()))
        return false;
    const char before = text_[static_cast<std::size_t>(p) - 1];
    return before == '\n' || (before == '\r' && text_[static_cast<std::size_t>(p)] != '\n');
}

bool FoldWalker::atLineEnd() const {
    const int c = charAt(pos_);
    return c == '\n' || (c == '\r' && charAt(pos_ + 1) != '\n') || pos_ == last_;
}

int FoldWalker::depth() const {
    return FoldLevel::number(levelNext_) - FoldLevel::kBase;
}

void FoldWalker::rise() {
    levelMin_ = std::min(levelMin_, levelNext_);
    ++levelNext_;
}

void FoldWalker::fall(int endPosition) {
    if (FoldLevel::number(levelNext_) > 0)
        --levelNext_;
    // An end belongs to the depth the level returns to, which is its header's depth. The first close
    // to a depth on a line is that of the block open since an earlier line; a block opened and
    // closed after it on the same line (a comment, a rule, a tag) ends nothing a header above holds.
    const bool known =
        std::any_of(ends_.begin(), ends_.end(), [&](const FoldEnd& e) { return e.depth == depth(); });
    if (!known)
        ends_.push_back(FoldEnd{depth(), endPosition, true});
    startFree_ = true;
}

bool FoldWalker::takeFoldStart(int position, int kind) {
    if (!startFree_)
        return false;
    foldStart_ = position;
    startFree_ = false;
    if (kind != 0)
        kind_ = kind;
    return true;
}

void FoldWalker::countVisible(int c) {
    if (!(c == ' ' || (c >= 9 && c <= 13)))
        ++visible_;
}

namespace {

bool isStreamComment(int style) {
    return style == JavaStyle::kComment || style == JavaStyle::kDocComment ||
           style == JavaStyle::kDocKeyword || style == JavaStyle::kDocKeywordError;
}

bool isComment(int style) {
    return isStreamComment(style) || style == JavaStyle::kDocLineComment;
}

} // namespace

void FoldWalker::stepCFamily(bool foldComment, int docCommentKind) {
    const int p = pos_;
    const int c = charAt(p);
    const int style = styleAt(p);
    if (foldComment && isStreamComment(style)) {
        if (!isComment(styleAt(p - 1))) {
            rise();
            takeFoldStart(p, style == JavaStyle::kComment ? FoldKind::kComment : docCommentKind);
        } else if (!isComment(styleAt(p + 1)) && !atLineEnd()) {
            fall(p);
        }
    }
    if (style == JavaStyle::kOperator) {
        if (c == '{') {
            rise();
            takeFoldStart(p);
        } else if (c == '}') {
            fall(p);
        }
    }
    countVisible(c);
}

void FoldWalker::endLine(bool levels, bool atElse, bool compact) {
    if (levels) {
        const int levelUse = atElse ? levelMin_ : levelStart_;
        int level = levelUse | (levelNext_ << 16);
        if (visible_ == 0 && compact)
            level |= FoldLevel::kWhiteFlag;
        if (levelUse < levelNext_)
            level |= FoldLevel::kHeaderFlag;
        if (model_.foldLevel(line_) != level)
            model_.setFoldLevel(line_, level);
    }
    if (folds_.foldStart(line_) != foldStart_)
        folds_.setFoldStart(line_, foldStart_);
    folds_.replaceFoldEnds(line_, ends_);
    if (folds_.foldKind(line_) != kind_)
        folds_.setFoldKind(line_, kind_);
    ++line_;
    levelStart_ = levelNext_;
    levelMin_ = levelNext_;
    foldStart_ = -1;
    startFree_ = true;
    kind_ = FoldKind::kBlock;
    visible_ = 0;
    ends_.clear();
}

} // namespace talvor
