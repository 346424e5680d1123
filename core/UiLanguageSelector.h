#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvor::platform {
class ProfileStore;
}

namespace talvor {

class LanguageModule;

// Chooses the language of the user interface. Translations are language files named after the
// program with a three-letter language abbreviation ("talvorDEU.lang") in the language folder; the
// built-in table is the program's own language. The choice is the profile integer "LanguageId" and
// takes effect at the next start. Runs on the user-interface thread.
class UiLanguageSelector {
public:
    static constexpr unsigned kFirstLanguageCommand = 0x6F00;
    static constexpr unsigned kLastLanguageCommand = 0x6FFF;

    // languageFolder holds the files "<baseName><ABBR>.lang"; the profile outlives the selector.
    UiLanguageSelector(platform::ProfileStore& profile, std::string languageFolder, std::string baseName);
    // Gives the built-in texts back.
    ~UiLanguageSelector();
    UiLanguageSelector(const UiLanguageSelector&) = delete;
    UiLanguageSelector& operator=(const UiLanguageSelector&) = delete;

    // "data/lang" beside the executable, and the executable's name.
    static std::string defaultLanguageFolder();
    static std::string defaultBaseName();

    // The language of the built-in table.
    static std::uint16_t readOwnLanguage();

    // Once at start-up: the stored language, else the first translation found, else our own.
    void loadStartupLanguage();
    // Tries currentLanguage(), then its primary language alone, then that with the default
    // sub-language; currentLanguage() is left at the last one tried.
    bool tryLanguage();
    // Makes the file of currentLanguage() the current texts (our own language needs none).
    bool loadLanguageDll();
    void unloadLanguageDll();

    // languages() := our own language, then the language of every translation file, by file name.
    void findLanguageDlls();
    // languages() := our own language alone; returns the language of the first translation file, or 0.
    std::uint16_t firstDllLanguage();

    // Command kFirstLanguageCommand + i picks languages()[i]: stores it and tells the user, in the
    // picked language, to restart; the running program keeps its language.
    void onLanguageCommand(unsigned commandId);

    const std::vector<std::uint16_t>& languages() const { return languages_; }
    std::uint16_t ownLanguage() const { return ownLanguage_; }
    std::uint16_t currentLanguage() const { return currentLanguage_; }
    void setCurrentLanguage(std::uint16_t language) { currentLanguage_ = language; }
    bool hasLanguageDll() const { return languageDll_ != nullptr; }

private:
    std::vector<std::string> translationFiles() const;

    platform::ProfileStore& profile_;
    std::string languageFolder_;
    std::string baseName_;
    std::vector<std::uint16_t> languages_;
    std::uint16_t ownLanguage_ = 0;
    std::uint16_t currentLanguage_ = 0;
    std::shared_ptr<const LanguageModule> languageDll_;
};

} // namespace talvor
