/*
 * Turns INI-style text into sorted maps of sections and keys, and back. parse unescapes what
 * serialize escapes, so names that pass the isStorable checks and their values survive the round
 * trip, while comments, skipped lines and the original order do not. set does not check names
 * itself. The pointers from find and section lead into the maps and hold until that key or section
 * is erased or the object goes away.
 */
#include "platform/IniFile.h"

#include <sstream>

namespace talvor::platform {

namespace {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string escape(std::string_view value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reads pairs from left to right, so an escaped backslash followed by 'n' stays a backslash and an
// 'n'. An unknown pair loses its backslash; a lone backslash at the end is kept.
std::string unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += c;
        }
    }
    return out;
}

bool hasLineBreak(std::string_view name) {
    return name.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

// A section that appears twice is merged, and of duplicate keys the last one wins.
IniFile IniFile::parse(std::string_view text) {
    IniFile file;
    std::string current;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Drops the carriage return of a CRLF line end; one that belongs to a value is written as
        // an escape and is not touched here.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        // Tested before the '=' search, so "[a=b]" is a section; isStorableKey refuses a leading
        // '[' for this reason.
        if (line.front() == '[' && line.back() == ']') {
            current = std::string(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto equals = raw.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The key is trimmed but the value is cut from the raw line: "name = x" gives the key
        // "name" and the value " x".
        std::string_view key = trim(raw.substr(0, equals));
        if (!key.empty())
            file.sections_[current][std::string(key)] = unescape(raw.substr(equals + 1));
    }
    return file;
}

std::string IniFile::serialize() const {
    std::ostringstream out;
    auto writeKeys = [&](const Section& keys) {
        for (const auto& [key, value] : keys)
            out << key << '=' << escape(value) << '\n';
    };
    // Keys without a section must come first, since after a header they would be read back into
    // that section.
    if (const Section* top = section(""))
        writeKeys(*top);
    for (const auto& [name, keys] : sections_) {
        if (name.empty() || keys.empty())
            continue;
        out << '[' << name << "]\n";
        writeKeys(keys);
    }
    return out.str();
}

const std::string* IniFile::find(std::string_view sectionName, std::string_view key) const {
    const Section* keys = section(sectionName);
    if (keys == nullptr)
        return nullptr;
    auto found = keys->find(key);
    return found == keys->end() ? nullptr : &found->second;
}

const IniFile::Section* IniFile::section(std::string_view name) const {
    auto found = sections_.find(name);
    return found == sections_.end() ? nullptr : &found->second;
}

bool IniFile::isStorableSection(std::string_view name) {
    // Surrounding blanks would be trimmed on reading, and a line break would split the header. The
    // empty name passes, as it stands for the keys before the first header.
    return name == trim(name) && !hasLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool IniFile::isStorableKey(std::string_view name) {
    return !name.empty() && name == trim(name) && !hasLineBreak(name) &&
           name.find('=') == std::string_view::npos && name.front() != '[' && name.front() != '#' &&
           name.front() != ';';
}

void IniFile::set(std::string_view sectionName, std::string_view key, std::string_view value) {
    sections_[std::string(sectionName)][std::string(key)] = std::string(value);
}

void IniFile::erase(std::string_view sectionName, std::string_view key) {
    auto found = sections_.find(sectionName);
    if (found == sections_.end())
        return;
    found->second.erase(std::string(key));
    // An emptied section is removed too, so section then returns nullptr for it.
    if (found->second.empty())
        sections_.erase(found);
}

} // namespace talvor::platform
