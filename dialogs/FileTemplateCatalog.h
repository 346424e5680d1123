#pragma once

#include <ctime>
#include <string>
#include <vector>

// The templates of the New File wizard: a folder per category, in it a folder per template with its
// description "info.cpt" and the text file that names. The catalog lists them, picks the document
// kind a template's extension opens, and fills a template text's variables.
namespace talvor {

struct FileTemplateCategory {
    std::string name;
    std::string folder;
};

struct FileTemplate {
    std::string name;
    std::string file;      // the template text's full path; empty when info.cpt names none
    std::string extension; // with its dot; may be empty
    std::string description;
    bool defaultSelected = false;
};

// The document kind a new document of a template opens as.
enum class NewDocumentKind { Text, Java, Xml, Html, Jsp, JavaScript };

class FileTemplateCatalog {
public:
    static constexpr const char* kPreselectedCategory = "Java Source Code";

    // `root` holds the category folders ("fTemplates" of the data folder).
    explicit FileTemplateCatalog(std::string root);
    // The data folder's "fTemplates".
    static std::string defaultRoot();

    // The category folders, by name.
    std::vector<FileTemplateCategory> categories() const;
    // The index of the category opened first; -1 when there is none of that name.
    static int preselected(const std::vector<FileTemplateCategory>& categories);
    // The templates of a category folder, by folder name; a folder whose description does not load
    // or lacks its elements is left out.
    static std::vector<FileTemplate> templates(const std::string& categoryFolder);

    // The kind for an extension, compared without regard to case; Text for any other.
    static NewDocumentKind kindFor(const std::string& extension);
    // The file name that makes the document templates open that kind ("x.java", "x.txt", ...).
    static std::string sampleNameFor(NewDocumentKind kind);
    // Every "FileName" (inside longer words too) becomes the title, every "FileDate" the date.
    static std::string expandFileTemplate(std::string text, const std::string& title,
                                          const std::string& date);
    // "13-12-2026 04:05 PM": day, month, year, hour of 12, minutes, AM or PM, whatever the locale.
    static std::string formatFileDate(const std::tm& local);
    // The local date and time now, so formatted.
    static std::string currentFileDate();
    // The template's text as UTF-8 with "\n" line ends; empty when it has no file or the file is
    // missing, unreadable or larger than a template can be.
    static std::string readText(const FileTemplate& fileTemplate);

private:
    std::string root_;
};

} // namespace talvor
