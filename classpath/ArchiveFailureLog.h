#pragma once

#include "classpath/ArchiveIdentity.h"

#include <string>

namespace talvor {

// Says once that an archive cannot be read: the first failure of each version of an archive file
// goes into the log, the later ones of that version do not (a bad archive would otherwise fill the
// log with a line for every class read from it). Any thread.
class ArchiveFailureLog {
public:
    // True the first time for the archive in this version: the caller reports the failure now.
    static bool firstFailure(const std::string& path, const ArchiveIdentity& version);
    // The first failure of the archive in this version is told to the user, once, as a note that
    // needs no answer: `reason` says what is wrong in the user's words. True then: the caller logs
    // the failure with its detail.
    static bool report(const std::string& path, const ArchiveIdentity& version, const std::string& reason);
    // A class-path entry that does not exist is told once, as such a note: nothing is read from it.
    static void reportMissing(const std::string& path);
    // The note told of the path (its last), or empty: a build that empties the pane tells it again.
    static std::string toldNote(const std::string& path);
};

} // namespace talvor
