#pragma once

#include "project/model/AdmFileTypes.h"

#include <tinyxml.h>

namespace talvor {

// The program's file types in the settings document: "settings" > "options" > "FileTypes", one
// "FileType" with "name" and "extensions" per type.
class FileTypesXml {
public:
    // The types of a settings document; the defaults when there is no document or the element is
    // missing. An element without types gives none.
    static void load(AdmFileTypes& types, const TiXmlDocument* settings);
    // One type per "FileType" child, in order, in place of the list's types.
    static void read(AdmFileTypes& types, const TiXmlElement& fileTypes);
    static TiXmlElement write(const AdmFileTypes& types);
};

} // namespace talvor
