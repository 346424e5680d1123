#include "shell/RecoveryStore.h"

#include "core/BoundedXml.h"
#include "core/FileUtils.h"
#include "platform/SafeFileWrite.h"
#include "platform/UserFolders.h"

#include <tinyxml.h>

namespace talvor {

namespace {

constexpr const char* kIndex = "index.xml";

} // namespace

RecoveryStore::RecoveryStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path RecoveryStore::defaultFolder() {
    return platform::UserFolders::config() / "recovery";
}

bool RecoveryStore::keep(const std::vector<Document>& documents, std::string* error) {
    clear();
    if (documents.empty())
        return true;
    if (!platform::UserFolders::createPrivate(folder_)) {
        if (error != nullptr)
            *error = folder_.string() + ": the folder cannot be made";
        return false;
    }
    TiXmlDocument index;
    auto* root = new TiXmlElement("recovery");
    index.LinkEndChild(root);
    bool written = true;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::string file = std::to_string(i + 1) + ".text";
        std::string why;
        if (!platform::writeFileSafely((folder_ / file).string(), documents[i].text, &why)) {
            if (error != nullptr && written)
                *error = why;
            written = false;
            continue;
        }
        auto* entry = new TiXmlElement("document");
        entry->SetAttribute("file", file);
        entry->SetAttribute("path", documents[i].path);
        entry->SetAttribute("title", documents[i].title);
        root->LinkEndChild(entry);
    }
    TiXmlPrinter printer;
    index.Accept(&printer);
    std::string why;
    if (!platform::writeFileSafely((folder_ / kIndex).string(), printer.Str(), &why)) {
        if (error != nullptr && written)
            *error = why;
        return false;
    }
    return written;
}

std::vector<RecoveryStore::Document> RecoveryStore::read() const {
    std::vector<Document> documents;
    TiXmlDocument index;
    if (!loadXmlFile((folder_ / kIndex).string(), index).loaded() || index.RootElement() == nullptr)
        return documents;
    for (const TiXmlElement* entry = index.RootElement()->FirstChildElement("document"); entry != nullptr;
         entry = entry->NextSiblingElement("document")) {
        // Only a plain name of a file in this folder: the index is read back from disk.
        const std::string file = entry->Attribute("file") != nullptr ? entry->Attribute("file") : "";
        if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos)
            continue;
        Document document;
        if (!readRegularFile((folder_ / file).string(), document.text, nullptr))
            continue;
        if (const char* path = entry->Attribute("path"))
            document.path = path;
        if (const char* title = entry->Attribute("title"))
            document.title = title;
        documents.push_back(std::move(document));
    }
    return documents;
}

void RecoveryStore::clear() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

} // namespace talvor
