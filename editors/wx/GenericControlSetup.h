#pragma once

#include "project/settings/EditorTextStyle.h"

// Puts on an editor's control what every editor shares, whatever its language: the selection and
// whitespace colours, the line-number and call-tip styles, the margins, the fold placeholders' styles
// and the fold markers, the bookmark, current-line and breakpoint markers, the occurrence and error
// indicators, and the keys the program's accelerators take.
namespace talvor {

class CGlobalSetting;
class EditorControl;

class GenericControlSetup {
public:
    static void applyTextStyle(EditorControl& control, int style, const EditorTextStyle& text);
    static void defineMarker(EditorControl& control, int marker, int symbol, ColorRef fore, ColorRef back);
    // The shared look, the current-line and breakpoint markers as the settings colour them.
    static void applyLook(EditorControl& control, const CGlobalSetting& settings);
    // Keys the program's accelerators take: the control leaves them alone.
    static void clearProgramKeys(EditorControl& control);
};

} // namespace talvor
