/*
 * Lets tests drive the document registry without real windows. The opener builds an editor, adds
 * it to the registry and has its document load the content; the editor then answers calls by
 * writing plain fields that tests read back. Closing takes an editor out of the registry but
 * leaves it in the opener's list, so what it recorded can still be checked. The registry and the
 * prompter are held by reference and must outlive the opener and its editors.
 */
#pragma once

#include "editing/MemoryTextModel.h"
#include "editors/EditorDocument.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/OpenEditor.h"
#include "project/model/UserPrompter.h"

#include <algorithm>
#include <list>
#include <string>
#include <vector>

// Editors over texts in memory for tests: opened, activated and closed through the registry like
// the wx ones, with the caret and the selection they were given recorded.
namespace talvor::testsupport {

// An editor over a text in memory; opened and closed through the registry like the wx ones.
struct FakeEditor : OpenEditor {
    FakeEditor(OpenDocumentRegistry& r, UserPrompter& prompter) : registry(r), doc(text, prompter) {}
    EditorDocument& document() override { return doc; }
    int caretLine() override { return caret; }
    void gotoLine(int line) override { caret = line; }
    // Selects an empty range at the place found, so the selection changes along with the caret;
    // gotoLine moves the caret alone.
    void gotoLineColumn(int line, int column) override {
        const int position = text.findColumn(line, column);
        selectRange(position, position);
    }
    bool isActive() override { return active; }
    void activate() override {
        ++activations;
        active = true;
    }
    void closeNow() override {
        closed = true;
        registry.remove(registry.idOf(*this));
    }
    void selectRange(int start, int end) override {
        selection = {start, end};
        caret = text.lineFromPosition(start);
    }
    void makeReadOnly() override { readOnly = true; }
    void showBookmark(Bookmark& bookmark) override { shown.push_back(&bookmark); }
    void hideBookmark(Bookmark& bookmark) override { std::erase(shown, &bookmark); }

    OpenDocumentRegistry& registry;
    // Must stay declared before doc: members are built in declaration order, and doc's constructor
    // is handed this text.
    MemoryTextModel text;
    EditorDocument doc;
    int caret = 0;
    // Stays at -1, -1 until a range is selected, so a test can tell that none was.
    std::pair<int, int> selection{-1, -1};
    bool active = false;
    bool readOnly = false;
    int activations = 0;
    bool closed = false;
    std::vector<Bookmark*> shown;
};

struct FakeOpener : EditorOpener {
    FakeOpener(OpenDocumentRegistry& r, UserPrompter& p) : registry(r), prompter(p) {}
    OpenEditor* openPath(const std::string& path) override {
        auto& editor = editors.emplace_back(registry, prompter);
        const auto id = registry.add(editor);
        if (editor.doc.open(path) != EditorDocument::OpenResult::Opened) {
            // The editor was registered before the load, so a failure undoes both steps, the
            // registry entry first while the editor still exists.
            registry.remove(id);
            editors.pop_back();
            return nullptr;
        }
        registry.linkItems(id);
        return &editor;
    }
    OpenEditor* openBytes(std::string bytes, const std::string& name) override {
        auto& editor = editors.emplace_back(registry, prompter);
        registry.add(editor);
        editor.doc.openFromMemory(bytes, name);
        return &editor;
    }
    OpenDocumentRegistry& registry;
    UserPrompter& prompter;
    // A list keeps its elements in place as it grows, so references and pointers to earlier
    // editors stay valid.
    std::list<FakeEditor> editors;
};

} // namespace talvor::testsupport
