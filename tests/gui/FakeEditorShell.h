#pragma once

#include "editors/EditorShell.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

// The main frame as the editors see it, recording what they show: status texts by pane, tab texts,
// frame commands run; the go-to-line dialog answers `line`.
struct FakeEditorShell : EditorShell {
    explicit FakeEditorShell(UserPrompter& p) : prompter_(p) {}
    void setStatusText(EditorStatusPane pane, const std::string& text) override { status[pane] = text; }
    void startProgress(const std::string&, int) override {}
    void stepProgress(int) override {}
    void endProgress(const std::string&) override {}
    void setTabText(DocumentHost::DocumentId id, const std::string& text) override { tabs[id] = text; }
    void activate(DocumentHost::DocumentId) override {}
    void runFrameCommand(int id) override { frameCommands.push_back(id); }
    UserPrompter& prompter() override { return prompter_; }
    std::optional<int> askLineNumber(int, int, const std::string& prompt) override {
        lastPrompt = prompt;
        return line;
    }
    UserPrompter& prompter_;
    std::map<EditorStatusPane, std::string> status;
    std::map<DocumentHost::DocumentId, std::string> tabs;
    std::vector<int> frameCommands;
    std::optional<int> line;
    std::string lastPrompt;
};

} // namespace talvor
