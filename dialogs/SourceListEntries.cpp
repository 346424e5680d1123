#include "dialogs/SourceListEntries.h"

#include "core/PathUtils.h"

#include <algorithm>

namespace talvor {

namespace {

std::string trimmedSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

SourceListEntries::SourceListEntries() : items_{kPlaceholderText} {}

std::optional<std::size_t> SourceListEntries::placeholderIndex() const {
    if (!hasPlaceholder_)
        return std::nullopt;
    const auto at = std::find(items_.begin(), items_.end(), placeholderText_);
    if (at == items_.end())
        return std::nullopt;
    return static_cast<std::size_t>(at - items_.begin());
}

void SourceListEntries::setDefaultSourceText(const std::string& text) {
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

bool SourceListEntries::intersects(const std::string& folder, const std::vector<std::string>& entries) {
    const std::string chosen = trimmedSlashes(folder);
    return std::any_of(entries.begin(), entries.end(), [&chosen](const std::string& entry) {
        const std::string listed = trimmedSlashes(entry);
        return isPathWithin(chosen, listed) || isPathWithin(listed, chosen);
    });
}

} // namespace talvor
