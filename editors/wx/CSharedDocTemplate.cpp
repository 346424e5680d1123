/*
 * Decides by extension which paths belong to a template, and hands the bytes of a memory document
 * over once.
 */
#include "editors/wx/CSharedDocTemplate.h"

#include "core/PathUtils.h"

namespace talvor {

// The base class gets only the first extension, without its dot, as the default one: ".htm;.html"
// gives "htm". The whole list is kept for matching.
CSharedDocTemplate::CSharedDocTemplate(wxDocManager* manager, const wxString& description,
                                       const wxString& filter, const wxString& extensions,
                                       const wxString& docTypeName, const wxString& viewTypeName,
                                       wxClassInfo* docClassInfo, wxClassInfo* viewClassInfo,
                                       EditorServices& services)
    : wxDocTemplate(manager, description, filter, wxEmptyString, extensions.BeforeFirst(';').AfterFirst('.'),
                    docTypeName, viewTypeName, docClassInfo, viewClassInfo),
      extensions_(extensions), services_(services) {}

bool CSharedDocTemplate::matchesExtension(const std::string& path) const {
    if (extensions_.empty())
        return false;
    const std::string extension = getFileExtension(path);
    if (extension.empty())
        return false;
    const std::string first = extensions_.BeforeFirst(';').utf8_string();
    // All that follows the first semicolon is one extension, so a third in the list would keep the
    // second from matching.
    const std::string second =
        extensions_.Find(';') == wxNOT_FOUND ? std::string() : extensions_.AfterFirst(';').utf8_string();
    return isSameExtension(extension, first) || (!second.empty() && isSameExtension(extension, second));
}

bool CSharedDocTemplate::FileMatchesTemplate(const wxString& path) {
    return matchesExtension(path.utf8_string());
}

std::optional<std::string> CSharedDocTemplate::takePendingBytes() {
    std::optional<std::string> bytes = std::move(pending_);
    // A moved-from optional still holds a value; without the reset the next document would also
    // open from pending bytes.
    pending_.reset();
    return bytes;
}

} // namespace talvor
