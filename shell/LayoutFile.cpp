/*
 * Stores the normal and the run arrangement of the frame in one XML file and reads either back.
 * Reading checks the size, the root and the section in turn and gives nothing at the first
 * mismatch, which readOrDefault() replaces by the built-in layout. Since a write always replaces
 * the whole file, writeCurrent() first reads the other layout so that it is carried over.
 */
#include "shell/LayoutFile.h"

#include "core/BoundedXml.h"
#include "platform/SafeFileWrite.h"
#include "platform/UserFolders.h"

#include <tinyxml.h>

namespace talvor {

namespace {

// Both write() and read() use this name; changing it makes existing files unreadable, and their
// layouts fall back to the defaults.
constexpr char kRoot[] = "Settings";
// A layout file is small; anything larger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 4 << 20;

// InsertEndChild stores a copy of the node, so temporaries may be passed, but an element must be
// complete before it is inserted.
TiXmlElement sectionOf(const std::string& name, const DockLayout& layout) {
    TiXmlElement section(name);
    for (const char* empty : {"CommandBars", "Shortcuts", "Options"}) {
        section.InsertEndChild(TiXmlElement(empty));
    }
    section.InsertEndChild(layout.toXml());
    return section;
}

} // namespace

LayoutFile::LayoutFile(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path LayoutFile::defaultPath() {
    return platform::UserFolders::config() / "NormalLayout.xml";
}

std::string LayoutFile::sectionName(int layoutId) {
    switch (layoutId) {
    case DockLayout::kNormal:
        return "NormalSetting";
    case DockLayout::kRun:
        return "RunSetting";
    default:
        return {};
    }
}

// The size is asked before parsing, so an oversized file is never loaded; exactly 4 << 20, or
// 4194304, bytes still passes. The error_code form makes a missing file an ordinary empty result,
// not an exception.
std::optional<DockLayout> LayoutFile::read(int layoutId) const {
    const std::string name = sectionName(layoutId);
    std::error_code error;
    const auto size = std::filesystem::file_size(path_, error);
    if (name.empty() || error || size == 0 || size > kMaxFileBytes) {
        return std::nullopt;
    }
    TiXmlDocument document;
    const bool loaded = loadXmlFile(path_.string(), document).loaded();
    const TiXmlElement* root = document.RootElement();
    if (!loaded || root == nullptr || root->ValueStr() != kRoot) {
        return std::nullopt;
    }
    const TiXmlElement* section = root->FirstChildElement(name);
    const TiXmlElement* docking = section ? section->FirstChildElement("DockingPane") : nullptr;
    if (docking == nullptr) {
        return std::nullopt;
    }
    return DockLayout::fromXml(*docking);
}

DockLayout LayoutFile::readOrDefault(int layoutId) const {
    if (auto stored = read(layoutId)) {
        return *stored;
    }
    return DockLayout::defaults(layoutId);
}

bool LayoutFile::write(const DockLayout& normal, const DockLayout& run, std::string* error) const {
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root(kRoot);
    root.InsertEndChild(sectionOf(sectionName(DockLayout::kNormal), normal));
    root.InsertEndChild(sectionOf(sectionName(DockLayout::kRun), run));
    // Only now, with both sections in it, since the document takes a copy of the root.
    document.InsertEndChild(root);
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    document.Accept(&printer);
    // The folder must exist before the file can be written. When it cannot be made, nothing is
    // written, and error is filled only if the caller passed one.
    if (!platform::UserFolders::create(path_.parent_path())) {
        if (error != nullptr) {
            *error = "cannot make the folder " + path_.parent_path().string();
        }
        return false;
    }
    return platform::writeFileSafely(path_.string(), printer.Str(), error);
}

// Any id other than kRun is stored as the normal layout. The other layout is read before write()
// replaces the file.
bool LayoutFile::writeCurrent(int currentId, const DockLayout& current, std::string* error) const {
    if (currentId == DockLayout::kRun) {
        return write(readOrDefault(DockLayout::kNormal), current, error);
    }
    return write(current, readOrDefault(DockLayout::kRun), error);
}

} // namespace talvor
