#pragma once

#include <string>
#include <vector>

// Per-user file associations after the desktop's shared conventions: our desktop entry in
// $XDG_DATA_HOME/applications, a shared-mime-info package for the extensions the system knows no
// type for, and the default handler of each type in $XDG_CONFIG_HOME/mimeapps.list. Nothing needs an
// administrator. The environment is read at each call, so tests can point it at temporary folders.
namespace talvor::platform {

struct DesktopProgram {
    // The desktop entry's file name, and the name of the program's icons.
    std::string desktopId = "talvor-vare.desktop";
    std::string name = "TALVOR Vare";
    // The program started for the files.
    std::string executable;
};

class FreedesktopAssociations {
public:
    explicit FreedesktopAssociations(DesktopProgram program);

    // Makes the program the default for the extension's type, giving the extension a type of ours
    // (named typeName, with the program's document or product icon) when the system has none. False
    // with the failing path and the system's reason.
    bool associate(const std::string& extension, const std::string& typeName, bool productIcon,
                   std::string* error);
    // Takes back only what associate wrote: our default for the type and a type of ours. Another
    // program's default stays.
    bool unassociate(const std::string& extension, std::string* error);
    // The extension has a type whose default handler is our desktop entry.
    bool isAssociated(const std::string& extension) const;

    // The extension's type: the system's, else one of ours; empty when there is none.
    std::string mimeTypeOf(const std::string& extension) const;
    // The type associate gives an extension the system does not know.
    static std::string ownMimeType(const std::string& extension);

    std::string desktopFilePath() const;
    std::string mimePackagePath() const;
    std::string mimeAppsPath() const;

private:
    std::string systemMimeTypeOf(const std::string& extension) const;
    // Our own types: extension -> (type, comment, icon), from our package file.
    struct OwnType {
        std::string extension;
        std::string mimeType;
        std::string comment;
        std::string icon;
    };
    std::vector<OwnType> readOwnTypes() const;
    bool writeOwnTypes(const std::vector<OwnType>& types, std::string* error) const;
    bool setDefault(const std::string& mimeType, bool ours, std::string* error) const;
    bool writeDesktopFile(std::string* error) const;
    std::vector<std::string> ourDefaultTypes() const;
    void refreshCaches() const;

    DesktopProgram program_;
};

} // namespace talvor::platform
