#pragma once

#include "editing/TextModel.h"

#include <string>
#include <vector>

namespace talvor {

// A text model held in memory, for tests, tools and benchmarks. Follows the editing control where the
// two could differ: new text is style 0, styling ends at the first changed position, lines inserted
// take the level and state of the line they were split from, the default level is 1024.
class MemoryTextModel : public TextModel {
public:
    explicit MemoryTextModel(std::string_view text = {});

    int length() const override { return static_cast<int>(text_.size()); }
    std::string_view characters() const override { return text_; }

    int lineCount() const override { return static_cast<int>(lineStarts_.size()); }
    int lineFromPosition(int position) const override;
    int lineStart(int line) const override;
    int lineEnd(int line) const override;
    int tabWidth() const override { return tabWidth_; }
    void setTabWidth(int width) override { tabWidth_ = width > 0 ? width : 8; }

    int styleAt(int position) const override;
    void setStyles(int start, std::string_view styles) override;
    void fillStyle(int start, int length, int style) override;
    void markStyledTo(int position) override;
    int endStyled() const override { return endStyled_; }

    int foldLevel(int line) const override;
    void setFoldLevel(int line, int level) override;
    int lineState(int line) const override;
    void setLineState(int line, int state) override;

    void insertText(int position, std::string_view text) override;
    void deleteRange(int position, int length) override;
    void beginUndoGroup() override;
    void endUndoGroup() override;
    bool canUndo() const override { return !undoStack_.empty(); }
    bool canRedo() const override { return !redoStack_.empty(); }
    void undo() override;
    void redo() override;

private:
    struct Edit {
        bool inserted;
        int position;
        std::string text;
    };
    using EditGroup = std::vector<Edit>;

    void apply(bool inserted, int position, std::string_view text, bool record);
    void relineAround(int position, int oldEnd, int newEnd);
    void record(Edit edit);

    std::string text_;
    std::string styles_;
    std::vector<int> lineStarts_{0};
    std::vector<int> levels_{1024};
    std::vector<int> states_{0};
    int endStyled_ = 0;
    int tabWidth_ = 8;
    int groupDepth_ = 0;
    bool groupOpen_ = false;
    std::vector<EditGroup> undoStack_;
    std::vector<EditGroup> redoStack_;
};

} // namespace talvor
