/*
 * Keeps a list of source folders in which one entry may be a placeholder, and tells whether
 * folders overlap. The placeholder is looked up by its text, so that text and its entry have to
 * change together. The overlap checks are independent of the list and work on the entries given to
 * them.
 */
#include "dialogs/SourceListEntries.h"

#include "core/PathUtils.h"
#include "dialogs/PathReconcile.h"
#include "project/model/ModelPaths.h"

#include <algorithm>

namespace talvor {

namespace {

// Stops at one character so that the root "/" survives; "/a//" becomes "/a".
std::string trimmedSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

SourceListEntries::SourceListEntries() : items_{kPlaceholderText} {}

std::optional<std::size_t> SourceListEntries::placeholderIndex() const {
    // The flag comes first: once the placeholder is removed, a real folder with the same text must
    // not be taken for it.
    if (!hasPlaceholder_)
        return std::nullopt;
    const auto at = std::find(items_.begin(), items_.end(), placeholderText_);
    if (at == items_.end())
        return std::nullopt;
    return static_cast<std::size_t>(at - items_.begin());
}

void SourceListEntries::setDefaultSourceText(const std::string& text) {
    // Stored before the lookup, so a later restorePlaceholder uses the new text even if no
    // placeholder is in the list now.
    defaultSourceText_ = text;
    const std::optional<std::size_t> at = placeholderIndex();
    if (!at)
        return;
    items_[*at] = text;
    placeholderText_ = text;
}

void SourceListEntries::removePlaceholder() {
    if (const std::optional<std::size_t> at = placeholderIndex())
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*at));
    hasPlaceholder_ = false;
}

void SourceListEntries::restorePlaceholder() {
    placeholderText_ = defaultSourceText_.empty() ? std::string(kPlaceholderText) : defaultSourceText_;
    items_ = {placeholderText_};
    hasPlaceholder_ = true;
}

// Containment is tested both ways: "/p/src" and "/p/src/main" intersect whichever is the chosen
// one. Blank entries never do.
bool SourceListEntries::intersects(const std::string& folder, const std::vector<std::string>& entries,
                                   const std::string& baseFolder) {
    const std::string chosen = normalizedAbsolutePath(trimmedSlashes(folder), baseFolder);
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        if (trimmed(entry).empty())
            return false;
        const std::string listed = normalizedAbsolutePath(trimmedSlashes(entry), baseFolder);
        return isPathWithin(chosen, listed) || isPathWithin(listed, chosen);
    });
}

// Compares each entry with the later ones and returns the texts as listed, not normalized:
// "./src", "./lib", "./src/gen" gives "./src, ./src/gen".
std::string SourceListEntries::firstIntersection(const std::vector<std::string>& entries,
                                                 const std::string& baseFolder) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (trimmed(entries[i]).empty())
            continue;
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (intersects(entries[i], {entries[j]}, baseFolder))
                return entries[i] + ", " + entries[j];
    }
    return {};
}

} // namespace talvor
