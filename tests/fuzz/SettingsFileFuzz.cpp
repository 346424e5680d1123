#include "FuzzTargets.h"

#include "core/BoundedXml.h"
#include "project/files/FileTypesXml.h"
#include "project/model/AdmFileTypes.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ProfileRegistry.h"

#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace talvor {

namespace {

namespace fs = std::filesystem;

// A private folder for the file, made once and removed at exit.
struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "talvor-fuzz-settings-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

// The bytes as the settings file: its values, the JDK and server profiles and the file types read,
// then the view's values written back into it.
int fuzzSettingsFile(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    if (folder.path.empty())
        return 0;
    std::error_code ignored;
    fs::remove_all(folder.path, ignored);
    fs::create_directories(folder.path, ignored);
    const std::string path = folder.path + "/settings.xml";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CGlobalSetting settings(path);
    settings.load();
    ProfileRegistry profiles;
    settings.loadCompilers(profiles);
    settings.loadServers(profiles);
    TiXmlDocument document;
    AdmFileTypes types;
    FileTypesXml::load(types, loadXmlFile(path, document).loaded() ? &document : nullptr);
    (void)settings.getDefaultFolder();
    (void)settings.getAutoSaveInterval(0);
    (void)settings.getAutoSaveInterval(1);
    settings.saveView();
    return 0;
}

TALVOR_FUZZ_ENTRY(fuzzSettingsFile)

} // namespace talvor