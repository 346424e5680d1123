/*
 * Keeps one document type's styles in the order they were added, each in its own allocation, so
 * that references to them outlive growth of the list.
 */
#include "project/settings/EditorTextStyles.h"

namespace talvor {

EditorTextStyle& EditorTextStyles::addStyle(const std::string& key, const std::string& displayName) {
    auto style = std::make_unique<EditorTextStyle>();
    style->key = key;
    style->name = displayName;
    styles_.push_back(std::move(style));
    return *styles_.back();
}

void EditorTextStyles::reset() {
    keywords_.clear();
    commentKeywords_.clear();
    for (auto& style : styles_)
        style->resetLook();
}

// When two styles share a key, the one added first is found.
EditorTextStyle* EditorTextStyles::find(const std::string& key) {
    for (auto& style : styles_) {
        if (style->key == key)
            return style.get();
    }
    return nullptr;
}

} // namespace talvor
