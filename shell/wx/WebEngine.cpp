/*
 * Finds the web engine module, loads it on the first request for a page and makes pages through
 * the factory function it exports. loadFactory walks moduleCandidates in order and takes the first
 * file that both loads and has the factory symbol. createPage keeps that result, a miss included,
 * for the rest of the run, so a module installed later is found after a restart.
 */
#include "shell/wx/WebEngine.h"

#include "core/LogLine.h"
#include "core/Logger.h"
#include "core/PathUtils.h"

#include <dlfcn.h>
#include <filesystem>

namespace talvor {

namespace {

constexpr const char* kModuleName = "talvor-web.so";

// Loaded once; the module stays until the program ends (the engine's threads outlive any page).
WebPage::Factory loadFactory() {
    std::string reasons;
    for (const std::string& path : WebEngine::moduleCandidates()) {
        std::error_code error;
        // The error_code overload does not throw. An absent file adds no reason, so with no
        // candidate present the warning ends in " found".
        if (!std::filesystem::is_regular_file(path, error))
            continue;
        // RTLD_NOW resolves function symbols here, so an unresolved one fails with a reason to log
        // instead of during a page.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* why = dlerror();
            reasons += "\n" + path + ": " + (why != nullptr ? why : "not loaded");
            continue;
        }
        if (void* factory = dlsym(module, WebPage::kFactoryName))
            return reinterpret_cast<WebPage::Factory>(factory);
        reasons += "\n" + path + ": no " + WebPage::kFactoryName;
        dlclose(module);
    }
    TLOG_WARNING(logcat::GuiConsistency,
                 "no web engine module (" << kModuleName << ")" << (reasons.empty() ? " found" : reasons));
    return nullptr;
}

} // namespace

std::vector<std::string> WebEngine::moduleCandidates() {
    const std::filesystem::path program = getModuleFolder();
    std::vector<std::string> candidates{
        (program / kModuleName).string(),
        (program / "../lib/talvor" / kModuleName).lexically_normal().string()};
#ifdef TALVOR_WEB_MODULE
    candidates.emplace_back(TALVOR_WEB_MODULE);
#endif
    return candidates;
}

std::unique_ptr<WebPage> WebEngine::createPage(wxWindow* parent, const wxString& url,
                                               const WebPage::Listener& listener) {
    static const WebPage::Factory factory = loadFactory();
    return std::unique_ptr<WebPage>(factory != nullptr ? factory(parent, url, listener) : nullptr);
}

} // namespace talvor
