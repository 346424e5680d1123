/*
 * Gives a wxStyledTextCtrl the interface of a text model. The text, styles, fold levels, line
 * states and undo history stay in the control, and calls read or change them there directly.
 * Positions are byte offsets; a position or line outside the document is clamped, ignored or
 * answered with a default. Changes come back through the control's modification event, which
 * modified() turns into a TextChange for notifyChanged().
 */
#include "editing/wx/StcTextModel.h"

#include <wx/stc/stc.h>

#include <algorithm>
#include <string>

namespace talvor {

// Without listening, changes are reported only when modified() is called from elsewhere.
StcTextModel::StcTextModel(wxStyledTextCtrl& control, bool listen) : control_(control), listening_(listen) {
    if (listening_)
        control_.Bind(wxEVT_STC_MODIFIED, &StcTextModel::onModified, this);
}

StcTextModel::~StcTextModel() {
    // The handler is bound to this object, so it must go before the object does; a listening model
    // therefore needs the control to be still alive here.
    if (listening_)
        control_.Unbind(wxEVT_STC_MODIFIED, &StcTextModel::onModified, this);
}

int StcTextModel::length() const {
    return control_.GetLength();
}

std::string_view StcTextModel::characters() const {
    const int size = control_.GetLength();
    if (size == 0)
        return {};
    // The view points into the control's own buffer: use or copy it before the text changes.
    return {control_.GetCharacterPointer(), static_cast<std::size_t>(size)};
}

std::string_view StcTextModel::span(int start, int end) const {
    start = std::clamp(start, 0, length());
    // Clamping the end to the start makes a reversed range empty: in a text of 10, span(8, 3)
    // becomes 8 to 8.
    end = std::clamp(end, start, length());
    if (end == start)
        return {};
    // The control moves its gap only when the range crosses it.
    return {control_.GetRangePointer(start, end - start), static_cast<std::size_t>(end - start)};
}

std::shared_ptr<const std::string> StcTextModel::snapshot() const {
    const int size = length();
    // Copying each side of the gap separately leaves the gap where it is: with 100 bytes and the
    // gap at 40, the pieces are 0 to 40 and 40 to 100.
    const int gap = std::clamp(control_.GetGapPosition(), 0, size);
    auto text = std::make_shared<std::string>();
    text->reserve(static_cast<std::size_t>(size));
    text->append(span(0, gap));
    text->append(span(gap, size));
    return text;
}

int StcTextModel::lineCount() const {
    return control_.GetLineCount();
}

int StcTextModel::lineFromPosition(int position) const {
    return control_.LineFromPosition(std::clamp(position, 0, length()));
}

int StcTextModel::lineStart(int line) const {
    if (line < 0)
        return 0;
    // The line after the last starts at the text's end, so lineStart(line + 1) also bounds the
    // last line.
    if (line >= lineCount())
        return length();
    return control_.PositionFromLine(line);
}

int StcTextModel::lineEnd(int line) const {
    if (line < 0)
        return 0;
    if (line >= lineCount())
        return length();
    return control_.GetLineEndPosition(line);
}

int StcTextModel::tabWidth() const {
    return control_.GetTabWidth();
}

void StcTextModel::setTabWidth(int width) {
    control_.SetTabWidth(width > 0 ? width : 8);
}

int StcTextModel::styleAt(int position) const {
    if (position < 0 || position >= length())
        return 0;
    // Keeps the result within 0 to 255 should the style byte arrive sign-extended: -1 becomes 255.
    return control_.GetStyleAt(position) & 0xFF;
}

void StcTextModel::setStyles(int start, std::string_view styles) {
    start = std::clamp(start, 0, length());
    // Styles beyond the text's end are dropped: 5 styles at 8 in a text of 10 set only 2.
    const int count = std::min(static_cast<int>(styles.size()), length() - start);
    control_.StartStyling(start);
    if (count > 0) {
        // The control only reads the bytes; its setter is declared non-const.
        std::string bytes(styles.substr(0, static_cast<std::size_t>(count)));
        control_.SetStyleBytes(count, bytes.data());
    }
}

void StcTextModel::fillStyle(int start, int length, int style) {
    start = std::clamp(start, 0, this->length());
    const int count = std::clamp(length, 0, this->length() - start);
    control_.StartStyling(start);
    if (count > 0)
        control_.SetStyling(count, style);
}

void StcTextModel::markStyledTo(int position) {
    // Moves the control's styled-up-to mark, which endStyled() reads, and leaves the styles as
    // they are.
    control_.StartStyling(std::clamp(position, 0, length()));
}

int StcTextModel::endStyled() const {
    return control_.GetEndStyled();
}

int StcTextModel::foldLevel(int line) const {
    // 1024 is wxSTC_FOLDLEVELBASE, the level of a line outside any fold.
    if (line < 0 || line >= lineCount())
        return 1024;
    return control_.GetFoldLevel(line);
}

int StcTextModel::foldParent(int line) const {
    if (line <= 0 || line >= lineCount())
        return -1;
    return control_.GetFoldParent(line);
}

void StcTextModel::setFoldLevel(int line, int level) {
    if (line >= 0 && line < lineCount())
        control_.SetFoldLevel(line, level);
}

int StcTextModel::lineState(int line) const {
    if (line < 0 || line >= lineCount())
        return 0;
    return control_.GetLineState(line);
}

void StcTextModel::setLineState(int line, int state) {
    if (line >= 0 && line < lineCount())
        control_.SetLineState(line, state);
}

void StcTextModel::insertText(int position, std::string_view text) {
    if (text.empty() || position < 0 || position > length())
        return;
    // Through the target with a length: the control's plain insertion stops at a NUL byte.
    control_.SetTargetRange(position, position);
    // This leaves the control's target range changed, so a search that uses the target must set it
    // again.
    control_.ReplaceTargetRaw(text.data(), static_cast<int>(text.size()));
}

void StcTextModel::deleteRange(int position, int length) {
    position = std::clamp(position, 0, this->length());
    length = std::min(length, this->length() - position);
    if (length > 0)
        control_.DeleteRange(position, length);
}

void StcTextModel::beginUndoGroup() {
    control_.BeginUndoAction();
}

void StcTextModel::endUndoGroup() {
    control_.EndUndoAction();
}

bool StcTextModel::canUndo() const {
    return control_.CanUndo();
}

bool StcTextModel::canRedo() const {
    return control_.CanRedo();
}

void StcTextModel::undo() {
    control_.Undo();
}

void StcTextModel::redo() {
    control_.Redo();
}

void StcTextModel::onModified(wxStyledTextEvent& event) {
    // Lets the control's other handlers see the event too.
    event.Skip();
    modified(event);
}

void StcTextModel::modified(const wxStyledTextEvent& event) {
    const int type = event.GetModificationType();
    const bool inserted = (type & wxSTC_MOD_INSERTTEXT) != 0;
    // Styling, folding and marker changes raise the same event; without this test setStyles()
    // would be reported as a text change.
    if (!inserted && (type & wxSTC_MOD_DELETETEXT) == 0)
        return;
    TextChange change;
    change.inserted = inserted;
    change.position = event.GetPosition();
    change.length = event.GetLength();
    // The text has already changed here, so for a deletion this is the line where the removed text
    // began.
    change.line = control_.LineFromPosition(change.position);
    change.linesAdded = event.GetLinesAdded();
    notifyChanged(change);
}

} // namespace talvor
