#pragma once

#include <optional>
#include <string>
#include <vector>

// The Source page's list rules without a window: the placeholder entry a new project's list starts
// with (it stands for the default source folder and follows setDefaultSourceText), and the Add
// check that a chosen folder neither is, holds nor lies inside a listed one.
namespace talvor {

class SourceListEntries {
public:
    static constexpr const char* kPlaceholderText = "default";

    // With the placeholder as the only entry.
    SourceListEntries();

    std::vector<std::string>& items() { return items_; }
    const std::vector<std::string>& items() const { return items_; }
    // The placeholder's index; nothing once it was removed (or its entry deleted by the user).
    std::optional<std::size_t> placeholderIndex() const;
    // Keeps the text and puts it in the placeholder's place (same position, still the placeholder).
    void setDefaultSourceText(const std::string& text);
    const std::string& defaultSourceText() const { return defaultSourceText_; }
    void removePlaceholder();
    // The list becomes the placeholder alone again, standing for the default source text.
    void restorePlaceholder();

    // Whether the folder may be added beside the entries: compared on whole components and
    // case-sensitively, no entry may equal it, contain it or lie inside it. Relative entries (the
    // properties list's "./src") are taken against baseFolder, the project's folder.
    static bool intersects(const std::string& folder, const std::vector<std::string>& entries,
                           const std::string& baseFolder = {});
    // The first pair of the entries that intersect one another, as "a, b"; empty when none does.
    static std::string firstIntersection(const std::vector<std::string>& entries,
                                         const std::string& baseFolder);

private:
    std::vector<std::string> items_;
    std::string defaultSourceText_;
    // The placeholder is found by its text, so moves in the list keep it.
    std::string placeholderText_ = kPlaceholderText;
    bool hasPlaceholder_ = true;
};

} // namespace talvor
