/*
 * Keeps lexer settings as text by name and turns them into numbers only when asked, so a malformed
 * number shows up as the caller's fallback.
 */
#include "editing/LexerProperties.h"

#include <charconv>
#include <utility>
#include <vector>

namespace talvor {

void LexerProperties::set(std::string_view name, std::string_view value) {
    values_[std::string(name)] = std::string(value);
}

bool LexerProperties::setFromList(std::string_view list) {
    std::vector<std::pair<std::string_view, std::string_view>> items;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        if (item.empty())
            continue;
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return false;
        items.emplace_back(item.substr(0, equals), item.substr(equals + 1));
    }
    // Stored only after the whole list has parsed, so a bad item leaves the map untouched. With a
    // repeated name the last value wins.
    for (const auto& [name, value] : items)
        set(name, value);
    return true;
}

std::string LexerProperties::get(std::string_view name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

int LexerProperties::getInt(std::string_view name, int fallback) const {
    const auto it = values_.find(name);
    if (it == values_.end())
        return fallback;
    int value = 0;
    const std::string& text = it->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leading digits are enough, so "12px" gives 12. An empty text, a leading blank or "+", or a
    // number too large for int gives the fallback.
    return error == std::errc() && end != text.data() ? value : fallback;
}

} // namespace talvor
