#pragma once

#include "editors/search/SearchView.h"

// An editor view's control as the search sees it: its text, selection and occurrence marks.
namespace talvor {

class GenericEditorView;

class ControlSearchView : public SearchView {
public:
    explicit ControlSearchView(GenericEditorView& view) : view_(view) {}

    std::string path() const override;
    TextModel& text() override;
    bool readOnly() const override;
    int anchor() const override;
    int caret() const override;
    void setSelection(int anchor, int caret) override;
    void clearSearchMarks() override;
    void addSearchMark(int start, int end) override;
    bool javaAware() const override { return false; }
    std::optional<std::pair<int, int>> methodRangeAtCaret() override { return std::nullopt; }
    void focus() override;

private:
    GenericEditorView& view_;
};

} // namespace talvor
