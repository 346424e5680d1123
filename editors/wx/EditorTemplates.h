#pragma once

#include "editors/EditorServices.h"

#include <wx/docview.h>

// The editor templates this layer provides to the document manager: plain text (any extension; the
// fallback) and CSS, both shown by the generic view. Language editors add their own templates.
namespace talvor {

struct EditorTemplates {
    static void addGeneric(wxDocManager& manager, EditorServices& services);
};

} // namespace talvor
