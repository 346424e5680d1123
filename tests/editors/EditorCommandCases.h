#pragma once

#include "editing/FoldData.h"
#include "editing/TextModel.h"
#include "editors/ViewState.h"

#include <functional>
#include <memory>
#include <string>

namespace talvor {

// One table of editor command cases, run on the text in memory (editors_tests) and on the editing
// control (gui_tests): the same command on the same text and selection must leave the same text and
// selection. Texts mark the anchor with '^' and the caret with '|' (the caret alone: no selection).
namespace editortest {

class CommandHarness {
public:
    virtual ~CommandHarness() = default;
    virtual TextModel& text() = 0;
    virtual talvor::ViewState& view() = 0;
    virtual FoldData& folds() = 0;
};

// Runs every case on a fresh harness from `make`, reporting failures by the case's name.
void checkEditorCommandCases(const std::function<std::unique_ptr<CommandHarness>()>& make);

// Fold levels, starts and ends of a text from its braces: a line that opens a block is its header,
// the "{" its fold start, the "}" the fold end at the depth of its header.
void foldByBraces(TextModel& text, FoldData& folds);

} // namespace editortest

} // namespace talvor
