/*
 * Carries the editor settings between the global settings, the text and flags a page edits, and
 * the XML options tree. fromSettings() fills the values, validate() judges the two typed widths,
 * and then appendTo() writes them as XML while applyTo() stores them and reports what changed. The
 * widths stay text until they are needed and are parsed anew at each use. Text that validate()
 * refuses would be written and stored as 0, so validate() has to pass first.
 */
#include "dialogs/EditorOptions.h"

#include "core/TextConversions.h"
#include "dialogs/ClampedNumber.h"

namespace talvor {

EditorOptions EditorOptions::fromSettings(const CGlobalSetting& settings) {
    EditorOptions values;
    // Settings without a tab block are read from a default-built one; it is declared here so that
    // it outlives the reference below.
    const TabAndIndent fallback;
    const TabAndIndent& t = settings.tabAndIndent ? *settings.tabAndIndent : fallback;
    values.tabWidth = std::to_string(t.tabWidth);
    values.indentWidth = std::to_string(t.indentWidth);
    values.useSpace = t.useSpace != 0;
    values.backspaceUnindent = t.backspaceUnindent != 0;
    values.smartHome = t.smartHome != 0;
    values.smartIndent = t.smartIndent != 0;
    values.foldMethods = settings.foldMethods;
    values.foldInnerClasses = settings.foldInnerClasses;
    values.foldImports = settings.foldImports;
    values.foldJavadocs = settings.foldJavadocs;
    values.foldComments = settings.foldComments;
    values.curlineHighlight = settings.curlineHighlight;
    values.breakpointHighlight = settings.breakpointHighlight;
    return values;
}

int EditorOptions::tabWidthValue() const {
    return ClampedNumber::parse(tabWidth, 0, kMaxWidth).value_or(0);
}

int EditorOptions::indentWidthValue() const {
    return ClampedNumber::parse(indentWidth, 0, kMaxWidth).value_or(0);
}

std::optional<OptionsRefusal> EditorOptions::validate() const {
    // Only the first refusal is returned: with both widths wrong, the tab width is reported.
    if (auto refusal = ClampedNumber::check(tabWidth, 0, kMaxWidth))
        return refusal;
    return ClampedNumber::check(indentWidth, 0, kMaxWidth);
}

// InsertEndChild() stores a copy of the element, so each one must be complete before it is
// inserted: the three groups go into "editor" first, and "editor" goes into the options last.
void EditorOptions::appendTo(TiXmlElement& options) const {
    TiXmlElement editor("editor");
    TiXmlElement tabs("tab_and_indent");
    tabs.SetAttribute("tabWidth", tabWidthValue());
    tabs.SetAttribute("indentWidth", indentWidthValue());
    tabs.SetAttribute("useSpace", useSpace ? 1 : 0);
    tabs.SetAttribute("backspaceUnindent", backspaceUnindent ? 1 : 0);
    tabs.SetAttribute("smartHome", smartHome ? 1 : 0);
    tabs.SetAttribute("smartIndent", smartIndent ? 1 : 0);
    editor.InsertEndChild(tabs);
    TiXmlElement folding("folding");
    folding.SetAttribute("foldMethods", foldMethods ? 1 : 0);
    folding.SetAttribute("foldInnerClasses", foldInnerClasses ? 1 : 0);
    folding.SetAttribute("foldImports", foldImports ? 1 : 0);
    folding.SetAttribute("foldJavadocs", foldJavadocs ? 1 : 0);
    folding.SetAttribute("foldComments", foldComments ? 1 : 0);
    editor.InsertEndChild(folding);
    TiXmlElement highlight("highlight");
    highlight.SetAttribute("curlineHighlight", colorToHtml(curlineHighlight));
    highlight.SetAttribute("breakpointHighlight", colorToHtml(breakpointHighlight));
    editor.InsertEndChild(highlight);
    options.InsertEndChild(editor);
}

unsigned EditorOptions::applyTo(CGlobalSetting& settings) {
    if (!settings.tabAndIndent)
        settings.tabAndIndent = std::make_unique<TabAndIndent>();
    TabAndIndent& t = *settings.tabAndIndent;
    bool differed = false;
    // Writes a field only when its value is new, and notes in one shared flag that something
    // differed.
    const auto store = [&differed](auto& field, auto value) {
        if (field != value) {
            field = value;
            differed = true;
        }
    };
    // Compared before the store below overwrites the old width; afterwards the two would always be
    // equal.
    const bool tabDiffered = t.tabWidth != tabWidthValue();
    store(t.tabWidth, tabWidthValue());
    store(t.indentWidth, indentWidthValue());
    store(t.useSpace, useSpace ? 1 : 0);
    store(t.backspaceUnindent, backspaceUnindent ? 1 : 0);
    store(t.smartIndent, smartIndent ? 1 : 0);
    store(t.smartHome, smartHome ? 1 : 0);
    store(settings.curlineHighlight, curlineHighlight);
    store(settings.breakpointHighlight, breakpointHighlight);
    // The fold flags bypass store(), so changing them alone returns kOptionsChangeNone.
    settings.foldMethods = foldMethods;
    settings.foldInnerClasses = foldInnerClasses;
    settings.foldImports = foldImports;
    settings.foldJavadocs = foldJavadocs;
    settings.foldComments = foldComments;
    // The page shows what was stored: a width typed beyond its range as the range's end.
    tabWidth = std::to_string(t.tabWidth);
    indentWidth = std::to_string(t.indentWidth);
    // Stored width 4 and typed "45": 30 is stored, the text becomes "30", and both the indent and
    // the tab width flags are returned.
    unsigned changes = differed ? kOptionsChangeIndent : kOptionsChangeNone;
    if (tabDiffered)
        changes |= kOptionsChangeTabWidth;
    return changes;
}

// Changes only the values held here; the settings keep theirs until applyTo() runs.
void EditorOptions::restoreDefaults() {
    useSpace = false;
    backspaceUnindent = false;
    // The page's own defaults are wider than the first run's 4 and 4.
    tabWidth = "8";
    indentWidth = "8";
    curlineHighlight = 0xAAF56E;
    breakpointHighlight = 0x8080FF;
}

} // namespace talvor
