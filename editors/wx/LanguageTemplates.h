#pragma once

#include "editors/EditorServices.h"

#include <wx/docview.h>

// The document templates of the language editors: Java, JSP, HTML, XML, JavaScript and CSS files,
// each with its view. Added before the generic templates, so that their extensions choose them.
namespace talvor {

struct LanguageTemplates {
    static void add(wxDocManager& manager, EditorServices& services);
};

} // namespace talvor
