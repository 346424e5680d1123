/*
 * Reads a two-level folder tree of file templates and prepares the text of a new file from one of
 * them. The folders directly below the root are the categories; each folder in a category is a
 * template whose "info.cpt" gives its name, text file and extension. A caller goes from a
 * category's folder to its templates, then passes a chosen one to readText and the result to
 * expandFileTemplate with a title and a date. Problems on disk give shorter lists or empty
 * strings, not exceptions or messages.
 */
#include "dialogs/FileTemplateCatalog.h"

#include "core/FileUtils.h"
#include "project/files/ProjectXml.h"
#include "ui/DataFolder.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// A template is a page or two of text; anything far larger is no template.
constexpr std::uintmax_t kMaxTemplateBytes = 1024 * 1024;

// A folder that is missing or cannot be opened gives an empty list, since the iterator's error
// ends the loop at once. An error further on keeps what was found up to then.
std::vector<fs::path> subfolders(const std::string& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statError;
        if (it->is_directory(statError)) {
            found.push_back(it->path());
        }
    }
    // Directory iteration has no defined order; sorting gives callers the same list on each run.
    std::sort(found.begin(), found.end());
    return found;
}

std::string lowerAscii(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // from 0x80 up would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The search resumes after the inserted value, so a value that contains the word is not expanded
// again: "MyFileName" put in for "FileName" does not loop. The word must not be empty.
void replaceAll(std::string& text, std::string_view word, const std::string& value) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size())) {
        text.replace(at, word.size(), value);
    }
}

} // namespace

FileTemplateCatalog::FileTemplateCatalog(std::string root) : root_(std::move(root)) {}

std::string FileTemplateCatalog::defaultRoot() {
    return dataFolder() + "/fTemplates";
}

std::vector<FileTemplateCategory> FileTemplateCatalog::categories() const {
    std::vector<FileTemplateCategory> all;
    for (const fs::path& folder : subfolders(root_)) {
        all.push_back({folder.filename().string(), folder.string()});
    }
    return all;
}

int FileTemplateCatalog::preselected(const std::vector<FileTemplateCategory>& categories) {
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (categories[i].name == kPreselectedCategory) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<FileTemplate> FileTemplateCatalog::templates(const std::string& categoryFolder) {
    std::vector<FileTemplate> all;
    for (const fs::path& folder : subfolders(categoryFolder)) {
        TiXmlDocument info;
        if (!loadXmlFile((folder / "info.cpt").string(), info).loaded()) {
            continue;
        }
        const TiXmlElement* root = info.RootElement();
        // A document may load and still have no root element, hence the null test. Going through
        // string_view compares the text, not the pointers.
        const TiXmlElement* general = root != nullptr && std::string_view(root->Value()) == "ftemplate"
                                          ? root->FirstChildElement("general")
                                          : nullptr;
        if (general == nullptr) {
            continue;
        }
        FileTemplate entry;
        entry.name = xmlAttribute(*general, "name").value_or("");
        const std::string file = xmlAttribute(*general, "templateFile").value_or("");
        // The text lies in the template's folder: a name that climbs out of it is not taken.
        const fs::path relative = fs::path(file).lexically_normal();
        // The test for an empty name comes first because an empty path has no first part to read.
        // Normalizing moves any climb to the front: "a/../../b.txt" becomes "../b.txt" and is
        // refused, "a/../b.txt" becomes "b.txt" and is taken. A refused template stays in the list
        // with an empty file, for which readText gives no text.
        if (!file.empty() && !relative.is_absolute() && *relative.begin() != "..") {
            entry.file = (folder / relative).string();
        }
        entry.extension = xmlAttribute(*general, "extension").value_or("");
        entry.description = xmlAttribute(*general, "description").value_or("");
        // The attribute's presence alone counts; its value is not looked at.
        entry.defaultSelected = xmlAttribute(*general, "defaultSelected").has_value();
        all.push_back(std::move(entry));
    }
    return all;
}

NewDocumentKind FileTemplateCatalog::kindFor(const std::string& extension) {
    // The dot is part of the comparison: ".HTM" gives Html, while "htm" falls through to Text.
    const std::string ext = lowerAscii(extension);
    if (ext == ".java") {
        return NewDocumentKind::Java;
    }
    if (ext == ".xml" || ext == ".xsl" || ext == ".dtd" || ext == ".xsd") {
        return NewDocumentKind::Xml;
    }
    if (ext == ".html" || ext == ".htm") {
        return NewDocumentKind::Html;
    }
    if (ext == ".jsp") {
        return NewDocumentKind::Jsp;
    }
    if (ext == ".js") {
        return NewDocumentKind::JavaScript;
    }
    return NewDocumentKind::Text;
}

std::string FileTemplateCatalog::sampleNameFor(NewDocumentKind kind) {
    switch (kind) {
    case NewDocumentKind::Java:
        return "new.java";
    case NewDocumentKind::Xml:
        return "new.xml";
    case NewDocumentKind::Html:
        return "new.html";
    case NewDocumentKind::Jsp:
        return "new.jsp";
    case NewDocumentKind::JavaScript:
        return "new.js";
    case NewDocumentKind::Text:
        break;
    }
    return "new.txt";
}

std::string FileTemplateCatalog::expandFileTemplate(std::string text, const std::string& title,
                                                    const std::string& date) {
    replaceAll(text, "FileName", title);
    replaceAll(text, "FileDate", date);
    return text;
}

std::string FileTemplateCatalog::formatFileDate(const std::tm& local) {
    std::ostringstream out;
    // The classic locale keeps %p as AM or PM; other locales may have different words or none. An
    // hour of 16 prints as "04 PM", an hour of 0 as "12 AM".
    out.imbue(std::locale::classic());
    out << std::put_time(&local, "%d-%m-%Y %I:%M %p");
    return out.str();
}

std::string FileTemplateCatalog::currentFileDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so no static buffer is shared between threads.
    localtime_r(&now, &local);
    return formatFileDate(local);
}

std::string FileTemplateCatalog::readText(const FileTemplate& fileTemplate) {
    std::error_code error;
    // The size is asked before anything is read, so a huge file is never loaded. A file of exactly
    // 1048576 bytes still passes.
    if (fileTemplate.file.empty() || fs::file_size(fileTemplate.file, error) > kMaxTemplateBytes || error) {
        return {};
    }
    std::string text;
    if (readTextFile(fileTemplate.file, text, 65001) < 0) {
        return {};
    }
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

} // namespace talvor
