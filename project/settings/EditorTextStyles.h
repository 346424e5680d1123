#pragma once

#include "project/settings/EditorTextStyle.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The text styles of one document type with the keyword lists its lexer gets. Styles keep their
// positions for the set's lifetime, so views may address a style by position.
namespace talvor {

class EditorTextStyles {
public:
    EditorTextStyles() = default;
    EditorTextStyles(const EditorTextStyles&) = delete;
    EditorTextStyles& operator=(const EditorTextStyles&) = delete;

    // A style with the base look and no style number, appended.
    EditorTextStyle& addStyle(const std::string& key, const std::string& displayName);
    // Empties both keyword texts and gives every style the base look.
    void reset();

    std::size_t size() const { return styles_.size(); }
    bool empty() const { return styles_.empty(); }
    EditorTextStyle& at(std::size_t position) { return *styles_.at(position); }
    const EditorTextStyle& at(std::size_t position) const { return *styles_.at(position); }
    // The style with exactly this key; nullptr when there is none.
    EditorTextStyle* find(const std::string& key);

    const std::string& getKeywords() const { return keywords_; }
    void setKeywords(const std::string& keywords) { keywords_ = keywords; }
    const std::string& getCommentKeywords() const { return commentKeywords_; }
    void setCommentKeywords(const std::string& keywords) { commentKeywords_ = keywords; }

private:
    std::vector<std::unique_ptr<EditorTextStyle>> styles_;
    std::string keywords_;
    std::string commentKeywords_;
};

} // namespace talvor
