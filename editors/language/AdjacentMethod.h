#pragma once

namespace talvor {

class SourceFileInfo;
class TextModel;

// Where "Next Method" (Ctrl+PageDown) and "Previous Method" (Ctrl+PageUp) put the caret: the nearest
// method of the caret's class after (before) the caret's method, else the start of the caret's
// method; outside a method, the nearest one after (before) the caret.
class AdjacentMethod {
public:
    // The caret's new position, -1 when it stays. Takes the symbol database's write lock.
    static int target(SourceFileInfo& model, const TextModel& text, int caret, bool next);
};

} // namespace talvor
