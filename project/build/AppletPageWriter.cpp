/*
 * Writes an HTML page that embeds an applet class, either into a private test folder or into the
 * project's output folder. The generator checks names and folders first, then loads a template,
 * fills in its two placeholders and saves the page. A failure returns an empty path and, if the
 * caller passed an error string, a reason in it. In the output case the check that the page stays
 * inside the project comes before the folder is created.
 */
#include "project/build/AppletPageWriter.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "platform/SafeFileWrite.h"
#include "platform/UserFolders.h"
#include "project/model/AdmProject.h"
#include "project/model/ModelPaths.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace talvor {

namespace {

// Bytes from 0x80 up are accepted undecoded, so names with UTF-8 letters pass. The unsigned type
// matters: isalpha is undefined for negative values other than EOF.
bool isIdentifierStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c == '$' || c >= 0x80;
}
bool isIdentifierPart(unsigned char c) {
    return isIdentifierStart(c) || std::isdigit(c);
}

bool readWholeFile(const std::string& path, std::string& text) {
    std::error_code error;
    // The error-code overload answers false for a missing path instead of throwing. The test also
    // refuses folders, which a stream may open on Linux although they cannot be read as text.
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
    return true;
}

void setError(std::string* error, const std::string& text) {
    if (error != nullptr)
        *error = text;
}

} // namespace

// atStart is true while a part of the name still needs its first character. "shop.Clock" passes;
// ".Clock" and "shop..Clock" fail at a dot, "shop.2d" at the digit, and "shop." and the empty name
// at the final test.
bool isJavaQualifiedName(std::string_view name) {
    bool atStart = true;
    for (unsigned char c : name) {
        if (c == '.') {
            if (atStart)
                return false;
            atStart = true;
        } else if (atStart ? isIdentifierStart(c) : isIdentifierPart(c)) {
            atStart = false;
        } else {
            return false;
        }
    }
    return !atStart;
}

AppletPageWriter::AppletPageWriter(std::string templatePath, std::string testPageFolder)
    : templatePath_(std::move(templatePath)), testPageFolder_(std::move(testPageFolder)) {}

AppletPageWriter::AppletPageWriter()
    : AppletPageWriter(getModuleFolder() + "/data/pTemplates/002JavaApplet/ProjectName.html",
                       (platform::UserFolders::runtime() / "applets").string()) {}

// Holds the same two placeholders as generate replaces, so it goes through the same steps as a
// template file.
const char* AppletPageWriter::builtinPage() {
    return "<html>\r\n"
           "\t<head>\r\n"
           "\t</head>\r\n"
           "\t<body bgcolor=\"000000\">\r\n"
           "\t\t<center>\r\n"
           "\t\t\t<applet\r\n"
           "\t\t\t\tcodebase=\"[$CODEBASE]\"\r\n"
           "\t\t\t\tcode\t= \"[$PROJECTNAME]\"\r\n"
           "\t\t\t\twidth\t= \"500\"\r\n"
           "\t\t\t\theight\t= \"300\"\r\n"
           "\t\t\t\t>\r\n"
           "\t\t\t</applet>\r\n"
           "\t\t</center>\r\n"
           "\t\t\t\t</body>\r\n"
           "</html>";
}

std::string AppletPageWriter::generate(const AdmProject& project, const std::string& className, bool toTemp,
                                       std::string* error) const {
    // The name lands in the page's markup and its file name.
    if (!isJavaQualifiedName(className)) {
        setError(error, "not a Java class name: " + className);
        return {};
    }
    // For "shop.Clock" the output page is named Clock.html, while the markup keeps the full name.
    const std::size_t lastDot = className.rfind('.');
    const std::string simpleName = lastDot == std::string::npos ? className : className.substr(lastDot + 1);

    std::string pagePath;
    if (toTemp) {
        // The project's name becomes a file name here, so it must be usable as one.
        if (!isValidProjectName(project.getName())) {
            setError(error, "not a usable project name: " + project.getName());
            return {};
        }
        if (!platform::UserFolders::createPrivate(testPageFolder_)) {
            setError(error, "cannot make the private folder " + testPageFolder_);
            return {};
        }
        // Named after the project and not the class, so a project's next test page replaces its
        // last one.
        pagePath = testPageFolder_ + "/" + project.getName() + ".html";
    } else {
        if (project.getOutputPath().empty()) {
            setError(error, "the project has no output folder");
            return {};
        }
        // The page replaces a file of that name: only inside the project.
        if (!isResolvedPathWithin(project.getOutputPath() + "/" + simpleName + ".html",
                                  project.getProjectFolder())) {
            setError(error,
                     "the output folder " + project.getOutputPath() + " leads outside the project folder");
            return {};
        }
        // The page lies beside the classes folder, which a build makes; it may not exist yet.
        if (!platform::UserFolders::create(project.getOutputPath())) {
            setError(error, "cannot make the output folder " + project.getOutputPath());
            return {};
        }
        pagePath = project.getOutputPath() + "/" + simpleName + ".html";
    }

    // A template that is missing, unreadable or empty gives way to the built-in page.
    std::string text;
    if (!readWholeFile(templatePath_, text) || text.empty())
        text = builtinPage();
    // A test page lies away from the classes and needs their full file URL. A page in the output
    // folder has them beside it, so a relative path does.
    text = replaceEvery(text, "[$CODEBASE]", toTemp ? fileUrlOfPath(project.getClassesDir()) : "./classes");
    text = replaceEvery(text, "[$PROJECTNAME]", className);

    std::string reason;
    if (!platform::writeFileSafely(pagePath, text, &reason)) {
        setError(error, reason);
        return {};
    }
    return pagePath;
}

} // namespace talvor
