/*
 * Keeps a selection, collapsed fold headers and markers for a text that has no control, and moves
 * them as the text changes. It registers as a listener for its whole life, so the text must
 * outlive it. Visibility is not stored: it is worked out from the collapsed headers and the fold
 * parents of a line.
 */
#include "editors/MemoryViewState.h"

#include "editors/FoldLines.h"

#include <algorithm>

namespace talvor {

MemoryViewState::MemoryViewState(TextModel& text) : text_(text) {
    text_.addListener(this);
}

MemoryViewState::~MemoryViewState() {
    text_.removeListener(this);
}

int MemoryViewState::clamp(int position) const {
    return std::clamp(position, 0, text_.length());
}

void MemoryViewState::setSelection(int anchor, int caret) {
    anchor_ = clamp(anchor);
    caret_ = clamp(caret);
    rectangular_ = false;
}

// The flag is set last because setSelection clears it.
void MemoryViewState::setRectangle(int anchor, int caret) {
    setSelection(anchor, caret);
    rectangular_ = true;
}

void MemoryViewState::collapse(int header) {
    if (isFoldHeader(text_, header))
        collapsed_.insert(header);
}

void MemoryViewState::expand(int header) {
    collapsed_.erase(header);
}

void MemoryViewState::toggle(int line) {
    const int header = owningHeader(text_, line);
    if (header < 0)
        return;
    if (expanded(header))
        collapse(header);
    else
        expand(header);
}

// Walks up the fold parents: one collapsed header at any depth hides the line, even when the
// nearer ones are expanded.
bool MemoryViewState::lineVisible(int line) const {
    for (int parent = foldParent(text_, line); parent >= 0; parent = foldParent(text_, parent))
        if (!expanded(parent))
            return false;
    return true;
}

void MemoryViewState::ensureVisible(int line) {
    for (int parent = foldParent(text_, line); parent >= 0; parent = foldParent(text_, parent))
        expand(parent);
}

// Handles count up and are not reused, so the handle of a deleted marker finds nothing later. A
// line outside the text gives -1.
int MemoryViewState::markerAdd(int line, int marker) {
    if (line < 0 || line >= text_.lineCount())
        return -1;
    const int handle = nextHandle_++;
    markers_[handle] = {line, marker};
    return handle;
}

void MemoryViewState::markerDelete(int line, int marker) {
    // One marker of the number on the line, as the control deletes.
    for (auto it = markers_.begin(); it != markers_.end(); ++it) {
        if (it->second.line == line && (marker == -1 || it->second.number == marker)) {
            markers_.erase(it);
            return;
        }
    }
}

// A marker's number is its bit, so numbers 1 and 3 on a line give 0xA; numbers must stay within 0
// to 31.
unsigned MemoryViewState::markers(int line) const {
    unsigned mask = 0;
    for (const auto& [handle, marker] : markers_)
        if (marker.line == line)
            mask |= 1u << marker.number;
    return mask;
}

int MemoryViewState::markerLine(int handle) const {
    const auto it = markers_.find(handle);
    return it != markers_.end() ? it->second.line : -1;
}

void MemoryViewState::textChanged(const TextChange& change) {
    folds_.textChanged(change);
    // Selection positions follow the text.
    auto follow = [&](int& position) {
        if (change.inserted) {
            if (position >= change.position)
                position += change.length;
        } else if (position > change.position) {
            // With 5 bytes deleted at 10, a caret at 20 goes to 15 and one at 12, inside the
            // deleted text, to 10.
            position = std::max(change.position, position - change.length);
        }
    };
    follow(caret_);
    follow(anchor_);
    if (change.linesAdded == 0)
        return;
    // Lines as the control moves its markers: text inserted at a line's start pushes that line's
    // markers down with it; the markers of deleted lines join the line the deletion starts on.
    auto moveLine = [&](int line) {
        if (change.linesAdded > 0) {
            const bool atLineStart = text_.lineStart(change.line) == change.position;
            const int first = atLineStart ? change.line : change.line + 1;
            return line >= first ? line + change.linesAdded : line;
        }
        const int removedLast = change.line - change.linesAdded;
        if (line > removedLast)
            return line + change.linesAdded;
        return line > change.line ? change.line : line;
    };
    for (auto& [handle, marker] : markers_)
        marker.line = moveLine(marker.line);
    // Built as a new set because set keys cannot change in place. Headers on lines joined by a
    // deletion are dropped, or the line they joined would turn collapsed.
    std::set<int> moved;
    for (const int header : collapsed_)
        if (change.linesAdded > 0 || header <= change.line || header > change.line - change.linesAdded)
            moved.insert(moveLine(header));
    collapsed_.swap(moved);
}

} // namespace talvor
