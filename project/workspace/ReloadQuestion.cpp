/*
 * Builds the question from string-table texts, with blank lines setting apart the path and, for a
 * modified editor, the warning about lost edits.
 */
#include "project/workspace/ReloadQuestion.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

namespace talvor {

std::string reloadQuestion(const std::string& path, bool modified) {
    std::string question = loadResourceString(resources::IDS_RELOAD_CHANGED_FILE) + "\n\n" + path;
    if (modified)
        question += "\n\n" + loadResourceString(resources::IDS_RELOAD_DISCARDS_EDITS);
    return question;
}

} // namespace talvor
