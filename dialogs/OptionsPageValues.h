#pragma once

#include "project/settings/CGlobalSetting.h"

#include <tinyxml.h>

#include <optional>
#include <string>
#include <vector>

// The values of one Options page, without its window: read from the settings, checked, copied into
// the settings and written into the "options" element. The dialog checks every page before any
// applies, so a page that refuses leaves the live settings untouched.
namespace talvor {

// What an applied page changed, for the open windows to follow.
enum OptionsChange : unsigned {
    kOptionsChangeNone = 0,
    kOptionsChangeIndent = 1u << 0,       // tab, indent, smart keys or highlight colours
    kOptionsChangeTabWidth = 1u << 1,     // the sources are parsed again
    kOptionsChangeKeywords = 1u << 2,     // keyword lists
    kOptionsChangeStyles = 1u << 3,       // text styles, face and size
    kOptionsChangeDocking = 1u << 4,      // docking style flag
    kOptionsChangeTabClose = 1u << 5,     // close buttons on the editor tabs
    kOptionsChangeChildToolbar = 1u << 6, // editor frames' toolbars
    kOptionsChangeProjectTree = 1u << 7,  // filter and external-files group of the project tree
    kOptionsChangeFileTypes = 1u << 8,    // the program's file types
};

// A page's refusal: the message id and its inserts.
struct OptionsRefusal {
    unsigned messageId = 0;
    std::vector<std::string> inserts;
    std::string text() const;
};

class OptionsPageValues {
public:
    virtual ~OptionsPageValues() = default;

    // Nothing when the values may be saved.
    virtual std::optional<OptionsRefusal> validate() const { return std::nullopt; }
    // Adds the page's part to "options" (or fills what an earlier page added).
    virtual void appendTo(TiXmlElement& options) const = 0;
    // Copies the values into the settings, and takes what they stored (a number clamped to its
    // range); returns the OptionsChange bits of what changed.
    virtual unsigned applyTo(CGlobalSetting& settings) = 0;
    // The page's defaults, not yet applied.
    virtual void restoreDefaults() = 0;
};

} // namespace talvor
