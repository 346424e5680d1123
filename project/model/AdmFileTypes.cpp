/*
 * Owns the ordered list of file types, refills it with the built-in set and looks types up by
 * extension. Order matters, since the lookup returns the first type that lists the extension.
 */
#include "project/model/AdmFileTypes.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace talvor {

AdmFileType& AdmFileTypes::addType(std::unique_ptr<AdmFileType> type) {
    types_.push_back(std::move(type));
    // The reference points to the heap object, not to the vector's slot, so it outlives later
    // growth and ends with clear or setDefaults.
    return *types_.back();
}

void AdmFileTypes::setDefaults() {
    struct Default {
        unsigned name;
        const char* extensions;
    };
    static constexpr Default kDefaults[] = {
        {resources::IDS_FILETYPE_CSS, "css"},
        {resources::IDS_FILETYPE_HTML, "html;htm"},
        {resources::IDS_FILETYPE_JAVA_CLASS, "class"},
        {resources::IDS_FILETYPE_JAVA_SOURCE, "java"},
        {resources::IDS_FILETYPE_JAVA_ARCHIVE, "jar;war"},
        {resources::IDS_FILETYPE_JSP, "jsp"},
        {resources::IDS_FILETYPE_PROJECT, "cpj"},
        {resources::IDS_FILETYPE_WORKSPACE, "cws"},
        {resources::IDS_FILETYPE_WORKSPACE_INTERFACE, "cwi"},
        {resources::IDS_FILETYPE_PLAIN_TEXT, "txt;log;text"},
        {resources::IDS_FILETYPE_XML, "xml"},
        {resources::IDS_FILETYPE_XML_SCHEMA, "xsd"},
        {resources::IDS_FILETYPE_JAVASCRIPT, "js"},
    };
    // Types added earlier are destroyed here, so pointers obtained from findByExtension before
    // this call must not be used afterwards.
    types_.clear();
    for (const Default& type : kDefaults)
        addType(std::make_unique<AdmFileType>(loadResourceString(type.name), type.extensions));
}

AdmFileType* AdmFileTypes::findByExtension(const std::string& extension) const {
    for (const auto& type : types_) {
        const std::vector<std::string>& list = type->getExtensionList();
        // Exact comparison: "HTML" does not find "html".
        if (std::find(list.begin(), list.end(), extension) != list.end())
            return type.get();
    }
    return nullptr;
}

} // namespace talvor
