#pragma once

#include <filesystem>

// The per-user folders of the program, after the desktop's base-directory conventions. The
// environment is read at each call, so tests can point XDG_*_HOME at temporary folders.
namespace talvor::platform {

class UserFolders {
public:
    // $HOME, else the account's home folder.
    static std::filesystem::path home();
    // $XDG_CONFIG_HOME/talvor, default ~/.config/talvor: settings and written data.
    static std::filesystem::path config();
    // $XDG_STATE_HOME/talvor, default ~/.local/state/talvor: the log.
    static std::filesystem::path state();
    // $XDG_RUNTIME_DIR/talvor, default /tmp/talvor-<uid>: sockets.
    static std::filesystem::path runtime();
    // The documents folder named in user-dirs.dirs + "TALVOR Pro", else ~/TALVOR Pro: the user's data.
    static std::filesystem::path documents();

    // Makes the folder and its missing parents; true when it exists as a folder afterwards.
    static bool create(const std::filesystem::path& folder);
    // As create, private to the user (0700), refusing one that is not a real folder of ours.
    static bool createPrivate(const std::filesystem::path& folder);
};

} // namespace talvor::platform
