/*
 * Chooses the translation that supplies the interface texts and switches between translation files
 * and the built-in table. Each attempt puts a language into currentLanguage_ and runs tryLanguage,
 * which may change that field while it falls back to related languages. A failed load leaves the
 * texts in use as they were. Language commands are indexes into languages_, so findLanguageDlls
 * must have filled that list before the commands are offered.
 */
#include "core/UiLanguageSelector.h"

#include "core/LanguageModule.h"
#include "core/LanguageNames.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "core/UserReporter.h"
#include "core/Version.h"
#include "platform/ProfileStore.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <filesystem>

namespace talvor {

namespace {
constexpr char kLanguageIdKey[] = "LanguageId";
constexpr char kLanguageFileExtension[] = ".lang";
} // namespace

UiLanguageSelector::UiLanguageSelector(platform::ProfileStore& profile, std::string languageFolder,
                                       std::string baseName)
    : profile_(profile), languageFolder_(std::move(languageFolder)), baseName_(std::move(baseName)),
      ownLanguage_(readOwnLanguage()) {}

UiLanguageSelector::~UiLanguageSelector() {
    unloadLanguageDll();
}

std::string UiLanguageSelector::defaultLanguageFolder() {
    return getModuleFolder() + "/data/lang";
}

std::string UiLanguageSelector::defaultBaseName() {
    const std::string name = getFileBaseName(getModulePath());
    return name.empty() ? "talvor" : name;
}

std::uint16_t UiLanguageSelector::readOwnLanguage() {
    return resources::kBuiltinLanguage;
}

void UiLanguageSelector::loadStartupLanguage() {
    // Without a stored choice this is 0, which tryLanguage refuses at once, so the search moves on
    // to the translation files.
    currentLanguage_ = static_cast<std::uint16_t>(profile_.getInt("", kLanguageIdKey, 0));
    if (tryLanguage())
        return;
    currentLanguage_ = firstDllLanguage();
    if (tryLanguage())
        return;
    currentLanguage_ = ownLanguage_;
    tryLanguage();
}

bool UiLanguageSelector::tryLanguage() {
    // Kept because the steps below overwrite currentLanguage_. The low ten bits are the primary
    // language, the bits above them the sub-language: 0x0807 is tried as 0x0807, 0x0007 and
    // 0x0407.
    const std::uint16_t tried = currentLanguage_;
    if (tried == 0)
        return false;
    if (loadLanguageDll())
        return true;
    if (tried >= 0x400) {
        currentLanguage_ = tried & 0x3FF;
        if (loadLanguageDll())
            return true;
    }
    // A value whose sub-language is already 1, such as 0x0407, was tried in this form first and is
    // not loaded again.
    if ((tried >> 10) != 1) {
        currentLanguage_ = static_cast<std::uint16_t>((currentLanguage_ & 0x3FF) | 0x400);
        if (loadLanguageDll())
            return true;
    }
    return false;
}

bool UiLanguageSelector::loadLanguageDll() {
    // The built-in table needs no file; dropping a loaded translation is enough to bring its texts
    // back.
    if (currentLanguage_ == ownLanguage_) {
        unloadLanguageDll();
        return true;
    }
    const std::string abbreviation = getLanguageAbbreviation(currentLanguage_);
    if (abbreviation.empty())
        return false;
    auto module =
        LanguageModule::load(languageFolder_ + "/" + baseName_ + abbreviation + kLanguageFileExtension);
    if (!module)
        return false;
    languageDll_ = module;
    setResourceModule(std::move(module));
    return true;
}

void UiLanguageSelector::unloadLanguageDll() {
    if (!languageDll_)
        return;
    // The texts are switched away from the module before this object gives up its own reference to
    // it.
    setResourceModule(nullptr);
    languageDll_.reset();
}

std::vector<std::string> UiLanguageSelector::translationFiles() const {
    std::vector<std::string> files;
    std::error_code error;
    // With the error code, a language folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(languageFolder_, error)) {
        // The array size of the extension counts its terminating NUL, hence the 1 taken off:
        // "talvorDEU.lang" has 6 + 3 + 5 = 14 characters.
        const std::string name = entry.path().filename().string();
        // "<baseName>" + three characters + ".lang", like the abbreviations.
        if (name.size() == baseName_.size() + 3 + std::size(kLanguageFileExtension) - 1 &&
            name.starts_with(baseName_) && name.ends_with(kLanguageFileExtension) &&
            entry.is_regular_file(error))
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end()); // the folder's own order is arbitrary
    return files;
}

void UiLanguageSelector::findLanguageDlls() {
    languages_.clear();
    if (ownLanguage_ != 0)
        languages_.push_back(ownLanguage_);
    for (const std::string& file : translationFiles()) {
        // Files that report language 0 are left out, so every command index stands for a usable
        // number.
        if (std::uint16_t language = getDllTranslationLanguage(file))
            languages_.push_back(language);
    }
}

std::uint16_t UiLanguageSelector::firstDllLanguage() {
    languages_.clear();
    if (ownLanguage_ != 0)
        languages_.push_back(ownLanguage_);
    const std::vector<std::string> files = translationFiles();
    return files.empty() ? 0 : getDllTranslationLanguage(files.front());
}

void UiLanguageSelector::onLanguageCommand(unsigned commandId) {
    if (commandId < kFirstLanguageCommand)
        return;
    // The check above keeps this unsigned subtraction from wrapping; the next one refuses commands
    // beyond the list.
    const std::size_t index = commandId - kFirstLanguageCommand;
    if (index >= languages_.size())
        return;
    const std::uint16_t picked = languages_[index];
    profile_.setInt("", kLanguageIdKey, picked);

    // The picked language is loaded only long enough to fetch the message. tryLanguage may leave
    // currentLanguage_ at a fallback, so the former value is put back before the running language
    // is loaded again.
    const std::uint16_t running = currentLanguage_;
    currentLanguage_ = picked;
    tryLanguage();
    const std::string text = loadResourceString(resources::IDS_RESTART_TO_TAKE_EFFECT);
    currentLanguage_ = running;
    tryLanguage();

    // Shown only after the switch back, with the text already held in a string of its own.
    reportToUser(ReportKind::Information, formatMessageString(text, {kProductName}));
}

} // namespace talvor
