/*
 * Turns the template folders on disk into a list to choose from, and a chosen template into the
 * folders and filled file texts of a new project. The path to "info.cpt" that scan puts into a
 * Template is what apply takes, and apply loads that description again instead of relying on scan.
 * The functions keep no state between calls. Nothing is written here: apply reads the template's
 * files and hands back an Output that its caller has to put on disk.
 */
#include "dialogs/ProjectTemplates.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "dialogs/TemplateText.h"
#include "project/files/ProjectXml.h"

#include <algorithm>
#include <filesystem>

namespace talvor {

namespace {

// A name inside the template's folders: relative, never climbing out.
bool staysInside(const std::string& relative) {
    // The check goes by path components, so "a..b" passes, while "a/../b" is refused although it
    // would end up inside.
    const std::filesystem::path path(relative);
    if (relative.empty() || path.is_absolute())
        return false;
    return std::none_of(path.begin(), path.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

// Taking null lets lookups be nested: a missing section gives null for its entries too, and a loop
// over them simply does not run.
const TiXmlElement* child(const TiXmlElement* element, const char* name) {
    return element != nullptr ? element->FirstChildElement(name) : nullptr;
}

// The attribute values of every `entry` below `section`, refused as a whole when one leaves.
struct Named {
    // Either text may be empty, which stands for an attribute that is missing or blank; apply
    // tests for that before using it.
    std::string file;
    std::string folder;
};

// A missing section counts as success and adds nothing. After a false return the vector may still
// hold the entries that came before the bad one, so the caller must not use it.
bool namedEntries(const TiXmlElement* root, const char* section, const char* entry, std::vector<Named>& named,
                  std::string* error) {
    for (const TiXmlElement* item = child(child(root, section), entry); item != nullptr;
         item = item->NextSiblingElement(entry)) {
        Named one{xmlAttribute(*item, "file").value_or(""), xmlAttribute(*item, "folder").value_or("")};
        for (const std::string* name : {&one.file, &one.folder}) {
            if (!name->empty() && !staysInside(*name)) {
                if (error != nullptr)
                    *error = "the template names \"" + *name + "\", which lies outside its folder";
                return false;
            }
        }
        named.push_back(std::move(one));
    }
    return true;
}

} // namespace

std::vector<ProjectTemplates::Template> ProjectTemplates::scan(const std::string& templatesFolder) {
    std::vector<std::string> names;
    std::error_code failure;
    // The error_code forms keep a missing or unreadable templates folder from throwing; the list
    // is then empty.
    for (std::filesystem::directory_iterator it(templatesFolder, failure), end; !failure && it != end;
         it.increment(failure)) {
        if (it->is_directory(failure))
            names.push_back(it->path().filename().string());
    }
    // Directory iteration has no defined order, so sorting makes the list the same on each run.
    std::sort(names.begin(), names.end());
    std::vector<Template> templates;
    for (const std::string& name : names) {
        const std::string infoPath = templatesFolder + "/" + name + "/info.cpt";
        TiXmlDocument document;
        if (!loadXmlFile(infoPath, document).loaded())
            continue;
        const TiXmlElement* root = document.RootElement();
        const TiXmlElement* general =
            root != nullptr && root->ValueStr() == "ptemplate" ? child(root, "general") : nullptr;
        if (general == nullptr)
            continue;
        Template found;
        found.name = xmlAttribute(*general, "name").value_or("");
        found.description = xmlAttribute(*general, "description").value_or("");
        // Clamping comes before the cast, so the value fits an int: -3 becomes 0 and 5000 becomes
        // 1000.
        found.icon = static_cast<int>(
            std::clamp(leadingNumber(xmlAttribute(*general, "icon").value_or(""), 0), 0LL, 1000LL));
        found.infoPath = infoPath;
        // Putting each one in front reverses the sorted names: folders a, b, c are listed as c, b,
        // a.
        templates.insert(templates.begin(), std::move(found));
    }
    return templates;
}

std::optional<std::size_t> ProjectTemplates::preselected(const std::vector<Template>& templates) {
    for (std::size_t i = 0; i < templates.size(); ++i)
        if (lowerAscii(templates[i].name) == "empty project")
            return i;
    return std::nullopt;
}

// An empty project makes the same kind as a Java application; a name not listed here falls back to
// Plain.
ProjectTemplates::Kind ProjectTemplates::kindOf(const std::string& name) {
    const std::string key = lowerAscii(name);
    if (key == "empty project" || key == "java application")
        return Kind::Application;
    if (key == "applet application")
        return Kind::Applet;
    if (key == "web application")
        return Kind::Web;
    return Kind::Plain;
}

bool ProjectTemplates::apply(const std::string& infoPath, Kind kind, const Folders& folders,
                             const Variables& variables, Output& output, std::string* error) {
    // Cleared before anything can fail, so a caller that reuses an Output never sees the files of
    // an earlier template.
    output = {};
    TiXmlDocument document;
    const XmlLoadResult loaded = loadXmlFile(infoPath, document);
    if (!loaded.loaded()) {
        if (error != nullptr)
            *error = loaded.error;
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || root->ValueStr() != "ptemplate") {
        if (error != nullptr)
            *error = infoPath + " is no project template description";
        return false;
    }
    // The three sections are checked before any template file is read. One bad name refuses the
    // template even if it stands in a section that this kind or these folders would not use.
    std::vector<Named> sources;
    std::vector<Named> classes;
    std::vector<Named> pages;
    if (!namedEntries(root, "sources", "source", sources, error) ||
        !namedEntries(root, "classes", "class", classes, error) ||
        !namedEntries(root, "webpages", "webpage", pages, error))
        return false;
    const std::string description = child(root, "general") != nullptr
                                        ? xmlAttribute(*child(root, "general"), "description").value_or("")
                                        : "";
    // The names in the description are relative to the folder that holds it.
    const std::string templateFolder = std::filesystem::path(infoPath).parent_path().string();
    Output result;
    // Generated files end lines with "\n" whatever the template was saved with.
    auto add = [&](const std::string& from, const std::string& to,
                   const std::vector<std::pair<std::string, std::string>>& values) {
        std::string text;
        if (!std::filesystem::is_regular_file(templateFolder + "/" + from) ||
            !readRegularFile(templateFolder + "/" + from, text, nullptr))
            return;
        text = TemplateText::unixLineEnds(std::move(text));
        // The variables are replaced one after the other over the same text, so a value that
        // itself contains a later variable has that one filled as well.
        for (const auto& [variable, value] : values)
            TemplateText::replaceAll(text, variable, value);
        // A name such as "sub/A.java" needs its own subfolder, so the parent is taken from the
        // target path. It is looked up here to avoid repeats, but the folders pushed directly
        // below are not, so the list can hold a folder twice.
        const std::string parent = std::filesystem::path(to).parent_path().string();
        if (std::find(result.folders.begin(), result.folders.end(), parent) == result.folders.end())
            result.folders.push_back(parent);
        result.files.push_back({to, std::move(text)});
    };
    // The replacement covers the whole relative name, so folder parts change too:
    // "ProjectName.java" becomes "Main.java" for a source.
    auto renamed = [](std::string file, const std::string& name) {
        TemplateText::replaceAll(file, "ProjectName", name);
        return file;
    };
    if (!folders.firstSource.empty()) {
        // Listed even when the template names no sources. The output and web folders, in contrast,
        // get in only as the parents of files.
        result.folders.push_back(folders.firstSource);
        for (const Named& source : sources)
            if (!source.file.empty())
                add(source.file, folders.firstSource + "/" + renamed(source.file, "Main"),
                    {{"[$PROJECTNAME]", variables.projectName}, {"[$PROJECTDATE]", variables.projectDate}});
    }
    // For a project called Demo, "ProjectName.html" becomes "Demo.html" in the output folder.
    if (!folders.output.empty())
        for (const Named& cls : classes)
            if (!cls.file.empty())
                add(cls.file, folders.output + "/" + renamed(cls.file, variables.projectName),
                    {{"[$PROJECTNAME]", variables.projectName}, {"[$CODEBASE]", "./classes"}});
    // Pages need both the web kind and a web folder. Their names are kept as they stand, and one
    // entry may give a file and a folder together.
    if (kind == Kind::Web && !folders.web.empty()) {
        for (const Named& page : pages) {
            if (!page.file.empty())
                add(page.file, folders.web + "/" + page.file,
                    {{"[$PROJECTNAME]", variables.projectName}, {"[$PROJECTDESCRIPTION]", description}});
            if (!page.folder.empty())
                result.folders.push_back(folders.web + "/" + page.folder);
        }
    }
    output = std::move(result);
    return true;
}

} // namespace talvor
