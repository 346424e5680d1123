#include "editors/ApiDocPage.h"

#include "classpath/PackageInfo.h"
#include "classpath/RuntimeImage.h"
#include "core/PathUtils.h"
#include "symbols/ClassInfo.h"
#include "symbols/LSymbol.h"

#include <algorithm>
#include <filesystem>

namespace talvor {

namespace {

std::string text(const String& value) {
    return utf8OrEmpty(value);
}

// The module of a class read from a module archive: "java.base" for ".../jmods/java.base.jmod"; of one
// read from a runtime image, the module the image gives its package.
std::string moduleOf(LSymbol* package) {
    auto* info = dynamic_cast<PackageInfo*>(package);
    if (info == nullptr)
        return std::string();
    const std::string path = text(info->getPath());
    const std::size_t end = path.find(".jmod");
    if (end == std::string::npos) {
        std::string error;
        const std::unique_ptr<RuntimeImage> image =
            RuntimeImage::isImageFile(path) ? RuntimeImage::open(path, error) : nullptr;
        std::string name = text(package->name);
        std::replace(name.begin(), name.end(), '.', '/');
        return image != nullptr ? image->moduleOfPackage(name) : std::string();
    }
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
    // Of the JDK's symbols of that name a top-level class is meant first: "ArrayList" is
    // java.util's, not the private one inside Arrays. The look stops after a few candidates.
    const auto topLevel = [](LSymbol* symbol) {
        if (dynamic_cast<ClassInfo*>(symbol) == nullptr)
            return false;
        for (CodeUnit* outer = symbol->getEnclosingUnit(); outer != nullptr;
             outer = outer->getEnclosingUnit())
            if (dynamic_cast<ClassInfo*>(outer) != nullptr)
                return false;
        return true;
    };
    CodeUnit::SymbolRef chosen = first->getRealSymbol();
    LSymbol* symbol = chosen ? chosen.get() : first;
    for (std::int32_t i = 0; i < std::min<std::int32_t>(found.size(), 64) && !topLevel(symbol); ++i) {
        auto* other = dynamic_cast<LSymbol*>(found.at(i).get());
        if (other == nullptr || !other->isBootstrapSymbol())
            continue;
        CodeUnit::SymbolRef real = other->getRealSymbol();
        if (real && topLevel(real.get())) {
            chosen = real;
            symbol = chosen.get();
        }
    }
    LSymbol* cls = symbol->getClass();
    if (cls == nullptr)
        cls = symbol;
    // A member class's page is named after its enclosing classes too: java/util/Map.Entry.
    std::string classes = text(cls->name);
    for (CodeUnit* outer = cls->getEnclosingUnit(); outer != nullptr; outer = outer->getEnclosingUnit()) {
        if (auto* enclosing = dynamic_cast<ClassInfo*>(outer))
            classes = text(enclosing->name) + "." + classes;
    }
    LSymbol* package = cls->getPackage();
    std::string name = package != nullptr ? text(package->name) : std::string();
    std::replace(name.begin(), name.end(), '.', '/');
    page.path = name + (name.empty() ? "" : "/") + classes;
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
