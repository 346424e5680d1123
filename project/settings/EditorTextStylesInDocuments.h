#pragma once

#include "project/settings/EditorTextStyles.h"

#include <array>
#include <memory>

// One style set per document type, indexed by the type's id (DocumentTypes.h).
namespace talvor {

class EditorTextStylesInDocuments {
public:
    // Seven empty sets.
    EditorTextStylesInDocuments();
    EditorTextStylesInDocuments(const EditorTextStylesInDocuments&) = delete;
    EditorTextStylesInDocuments& operator=(const EditorTextStylesInDocuments&) = delete;

    // Fills every set with the built-in styles, or, for a set that has styles already, restores
    // their colours, fonts and keyword texts without adding or removing any.
    void setDefaults();

    // The set of the document type; nullptr for an id outside the table.
    EditorTextStyles* get(int documentTypeId);
    const EditorTextStyles* get(int documentTypeId) const;
    static constexpr int count() { return kCount; }

private:
    static constexpr int kCount = 7;
    std::array<std::unique_ptr<EditorTextStyles>, kCount> sets_;
};

} // namespace talvor
