#pragma once

#include <string>
#include <string_view>

// Writes the HTML page that shows an applet: a test page for a run, in a private folder and pointing
// at the project's classes by a file address, or a page for the project beside its classes folder.
namespace talvor {

class AdmProject;

// Java's rule for a possibly qualified class name: identifiers joined by dots.
bool isJavaQualifiedName(std::string_view name);

class AppletPageWriter {
public:
    // templatePath: the page template ("[$CODEBASE]" and "[$PROJECTNAME]" in it); testPageFolder:
    // where test pages go, made private to the user.
    AppletPageWriter(std::string templatePath, std::string testPageFolder);
    // The installed template beside the program, and a folder under the user's runtime folder.
    AppletPageWriter();

    // The page's text when the template is missing or empty.
    static const char* builtinPage();

    // Writes the page for the class and answers its path; empty, with the reason, when no page was
    // written. toTemp: a test page named after the project; else <output>/<simple name>.html.
    std::string generate(const AdmProject& project, const std::string& className, bool toTemp,
                         std::string* error = nullptr) const;

private:
    std::string templatePath_;
    std::string testPageFolder_;
};

} // namespace talvor
