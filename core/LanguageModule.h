#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// A translation of the program's texts, read from a language file (never code):
//
//   LanguageId=0x0407
//   [Strings]
//   5=Bitte starten Sie die Anwendung neu, damit die Änderung wirksam wird.
//
// UTF-8; "\n" in a text stands for a line break (see platform::IniFile).
namespace talvor {

class LanguageModule {
public:
    // nullptr, with error when given, when the file cannot be read or names no language.
    static std::shared_ptr<const LanguageModule> load(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<const LanguageModule> parse(std::string_view text, std::string* error = nullptr);

    // The Windows-style language id the file declares.
    std::uint16_t language() const { return language_; }
    // nullptr when the file has no text for the id.
    const std::string* find(unsigned id) const;

private:
    std::uint16_t language_ = 0;
    std::unordered_map<unsigned, std::string> strings_;
};

// The language a language file declares; 0 when it cannot be read or declares none.
std::uint16_t getDllTranslationLanguage(const std::string& path);

} // namespace talvor
