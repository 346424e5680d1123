/*
 * Reads a translation from a language file into a table from text id to text. load takes in the
 * whole file and hands it to parse, which leaves the line syntax to platform::IniFile, insists on
 * a usable LanguageId and then gathers the "Strings" section. Failure is a null module plus an
 * optional message, and load puts the path in front of the message parse gave.
 */
#include "core/LanguageModule.h"

#include "platform/IniFile.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace talvor {

namespace {

// A whole decimal or "0x" hexadecimal number, within max.
bool parseNumber(std::string_view text, unsigned long max, unsigned long& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    int base = 10;
    // "0x0407" loses its prefix and is read in base 16, giving 1031. A bare "0x" is too short for
    // this branch and fails below, because the decimal parse stops at the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character it can't use, so "12ab" is refused by the end check.
    // value may have been written even when the answer is false, as with a number above max.
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value <= max;
}

} // namespace

std::shared_ptr<const LanguageModule> LanguageModule::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr)
            *error = path + ": cannot be read";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string parseError;
    auto module = parse(text.str(), &parseError);
    if (!module && error != nullptr)
        *error = path + ": " + parseError;
    return module;
}

std::shared_ptr<const LanguageModule> LanguageModule::parse(std::string_view text, std::string* error) {
    const platform::IniFile file = platform::IniFile::parse(text);
    const std::string* languageText = file.find("", "LanguageId");
    unsigned long language = 0;
    // Zero is refused because getDllTranslationLanguage answers 0 for "no language".
    if (languageText == nullptr || !parseNumber(*languageText, 0xFFFF, language) || language == 0) {
        if (error != nullptr)
            *error = "no valid \"LanguageId\" line";
        return nullptr;
    }
    auto module = std::make_shared<LanguageModule>();
    module->language_ = static_cast<std::uint16_t>(language);
    if (const platform::IniFile::Section* strings = file.section("Strings")) {
        for (const auto& [key, value] : *strings) {
            unsigned long id = 0;
            // A key that is no number is skipped without failing the file. "5" and "0x5" are the
            // same id, and the one visited later replaces the other.
            if (parseNumber(key, 0xFFFFFFFFul, id))
                module->strings_[static_cast<unsigned>(id)] = value;
        }
    }
    return module;
}

// The pointer leads into this module's own table, so the caller must keep the module alive while
// using it.
const std::string* LanguageModule::find(unsigned id) const {
    auto found = strings_.find(id);
    return found == strings_.end() ? nullptr : &found->second;
}

std::uint16_t getDllTranslationLanguage(const std::string& path) {
    auto module = LanguageModule::load(path);
    return module ? module->language() : 0;
}

} // namespace talvor
