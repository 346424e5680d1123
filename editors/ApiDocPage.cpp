#include "editors/ApiDocPage.h"

#include "classpath/PackageInfo.h"
#include "core/PathUtils.h"
#include "symbols/LSymbol.h"

#include <algorithm>
#include <filesystem>

namespace talvor {

namespace {

std::string text(const String& value) {
    return utf8OrEmpty(value);
}

// The module of a class read from a module archive: "java.base" for ".../jmods/java.base.jmod".
std::string moduleOf(LSymbol* package) {
    auto* info = dynamic_cast<PackageInfo*>(package);
    if (info == nullptr)
        return std::string();
    const std::string path = text(info->getPath());
    const std::size_t end = path.find(".jmod");
    if (end == std::string::npos)
        return std::string();
    const std::size_t slash = path.rfind('/', end);
    return path.substr(slash == std::string::npos ? 0 : slash + 1,
                       end - (slash == std::string::npos ? 0 : slash + 1));
}

// Letters, digits, '_', '$' and '.' in a module name; '/' too in a page path; no empty component.
bool plainPath(const std::string& path, bool slashes) {
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos ||
        path.find("..") != std::string::npos)
        return false;
    return std::all_of(path.begin(), path.end(), [slashes](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '$' || c == '.' || (slashes && c == '/') || static_cast<unsigned char>(c) >= 0x80;
    });
}

} // namespace

ApiDocPage::Page ApiDocPage::of(SymbolsDatabase& database, const std::string& word) {
    Page page;
    if (word.empty())
        return page;
    const ArrayBase found = database.findSymbolsByName(String(word.c_str()));
    if (found.isNull() || found.size() == 0)
        return page;
    auto* first = dynamic_cast<LSymbol*>(found.at(0).get());
    if (first == nullptr || !first->isBootstrapSymbol())
        return page;
    const CodeUnit::SymbolRef real = first->getRealSymbol();
    LSymbol* symbol = real ? real.get() : first;
    LSymbol* cls = symbol->getClass();
    if (cls == nullptr)
        cls = symbol;
    LSymbol* package = cls->getPackage();
    std::string name = package != nullptr ? text(package->name) : std::string();
    name += (name.empty() ? "" : ".") + text(cls->name);
    std::replace(name.begin(), name.end(), '.', '/');
    page.path = name;
    page.module = moduleOf(package);
    return page;
}

std::string ApiDocPage::address(const Page& page, const std::string& jdkHome) {
    namespace fs = std::filesystem;
    std::error_code error;
    const bool known = plainPath(page.path, true);
    if (!jdkHome.empty()) {
        const fs::path api = fs::path(jdkHome) / "docs/api";
        if (known) {
            // JDK 8 and older keep the pages flat, later ones in a folder per module.
            if (fs::is_regular_file(api / (page.path + ".html"), error))
                return fileUrlOfPath((api / (page.path + ".html")).string());
            if (plainPath(page.module, false) &&
                fs::is_regular_file(api / page.module / (page.path + ".html"), error))
                return fileUrlOfPath((api / page.module / (page.path + ".html")).string());
        }
        if (fs::is_regular_file(api / "index.html", error))
            return fileUrlOfPath((api / "index.html").string());
    }
    if (known && plainPath(page.module, false))
        return std::string(kOnlineApiRoot) + page.module + "/" + page.path + ".html";
    return std::string(kOnlineApiRoot) + "index.html";
}

} // namespace talvor
