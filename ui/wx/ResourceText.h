#pragma once

#include "core/ResourceStrings.h"

#include <wx/string.h>

// A string-table text as the controls take it.
namespace talvor {

inline wxString resourceText(unsigned id) {
    return wxString::FromUTF8(loadResourceString(id));
}

} // namespace talvor
