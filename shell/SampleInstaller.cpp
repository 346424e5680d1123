/*
 * Copies a sample folder into the user's folder on first use and gives back the path of the
 * workspace file in it. The copy is built beside its target and renamed into place, so the
 * target's existence marks a finished copy.
 */
#include "shell/SampleInstaller.h"

#include <unistd.h>

namespace talvor {

namespace fs = std::filesystem;

std::string SampleInstaller::findWorkspace(const fs::path& folder) {
    // A folder that cannot be opened gives an end iterator, and so an empty result.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".cws" && entry.is_regular_file(error)) {
            return entry.path().string();
        }
    }
    return {};
}

SampleInstaller::Result SampleInstaller::install(const fs::path& source, const fs::path& targetRoot) {
    Result result;
    const fs::path target = targetRoot / source.filename();
    std::error_code error;
    // Checked before the source, so an existing copy still opens when the source is gone.
    if (fs::exists(target, error)) {
        result.workspace = findWorkspace(target);
        if (result.workspace.empty()) {
            result.error = "The sample folder " + target.string() + " holds no workspace file.";
        }
        return result;
    }
    if (findWorkspace(source).empty()) {
        result.error = "The program's sample " + source.string() + " is missing.";
        return result;
    }
    // Sharing targetRoot keeps the rename within one folder; the process id keeps two running
    // instances apart.
    const fs::path partial =
        targetRoot / (source.filename().string() + ".partial-" + std::to_string(::getpid()));
    fs::create_directories(targetRoot, error);
    if (!error) {
        fs::remove_all(partial, error);
        fs::copy(source, partial, fs::copy_options::recursive, error);
    }
    if (!error) {
        fs::rename(partial, target, error);
    }
    if (error) {
        // A separate code, so the cleanup cannot replace the error reported below.
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        result.error = "Cannot copy the sample to " + target.string() + ": " + error.message();
        return result;
    }
    result.copied = true;
    result.workspace = findWorkspace(target);
    return result;
}

} // namespace talvor
