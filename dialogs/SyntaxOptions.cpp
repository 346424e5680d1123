/*
 * Keeps a private set of editor text styles, so the global settings stay as they are until applyTo
 * copies the set into them. fromSettings starts from the default styles and lays the stored looks
 * over them. copyLooks does the transfer in both directions and pairs styles by document type id
 * and position, not by key. appendTo writes the same set as XML and needs no applyTo before it.
 */
#include "dialogs/SyntaxOptions.h"

#include "core/TextConversions.h"
#include "project/settings/DocumentTypes.h"

#include <algorithm>

namespace talvor {

SyntaxOptions::SyntaxOptions() : styles_(std::make_unique<EditorTextStylesInDocuments>()) {
    styles_->setDefaults();
}

SyntaxOptions SyntaxOptions::fromSettings(const CGlobalSetting& settings) {
    SyntaxOptions values;
    // Settings without a style set leave the defaults from the constructor in place.
    if (settings.documentTextStyles)
        copyLooks(*settings.documentTextStyles, *values.styles_);
    return values;
}

void SyntaxOptions::copyLooks(const EditorTextStylesInDocuments& from, EditorTextStylesInDocuments& to) {
    for (int id = 0; id < EditorTextStylesInDocuments::count(); ++id) {
        // An id that either set does not hold is skipped, so the target keeps its own styles for
        // that type.
        const EditorTextStyles* source = from.get(id);
        EditorTextStyles* target = to.get(id);
        if (source == nullptr || target == nullptr)
            continue;
        // The shorter set decides: with 5 source and 7 target styles, the target's styles 5 and 6
        // stay as they were.
        for (std::size_t i = 0; i < std::min(source->size(), target->size()); ++i) {
            const EditorTextStyle& s = source->at(i);
            EditorTextStyle& t = target->at(i);
            // Copied field by field, not as a whole style, so the target keeps its own key, which
            // appendTo uses as the element name.
            t.fore = s.fore;
            t.back = s.back;
            t.size = s.size;
            t.face = s.face;
            t.bold = s.bold;
            t.italic = s.italic;
            t.underline = s.underline;
        }
    }
}

std::string SyntaxOptions::face() const {
    const EditorTextStyles* shared = styles_->get(kDocGeneric);
    return shared != nullptr && !shared->empty() ? shared->at(0).face : std::string(kFallbackFace);
}

int SyntaxOptions::size() const {
    const EditorTextStyles* shared = styles_->get(kDocGeneric);
    return shared != nullptr && !shared->empty() ? shared->at(0).size : EditorTextStyle::kDefaultSize;
}

void SyntaxOptions::setFaceForType(int documentTypeId, const std::string& face) {
    // A type id without a style set is ignored silently.
    if (EditorTextStyles* set = styles_->get(documentTypeId))
        for (std::size_t i = 0; i < set->size(); ++i)
            set->at(i).face = face.empty() ? kFallbackFace : face;
}

void SyntaxOptions::setSizeForType(int documentTypeId, int size) {
    if (EditorTextStyles* set = styles_->get(documentTypeId))
        for (std::size_t i = 0; i < set->size(); ++i)
            set->at(i).size = std::clamp(size, kMinSize, kMaxSize);
}

void SyntaxOptions::setFaceAndSizeForAll(const std::string& face, int size) {
    for (int id = 0; id < EditorTextStylesInDocuments::count(); ++id) {
        setFaceForType(id, face);
        setSizeForType(id, size);
    }
}

void SyntaxOptions::appendTo(TiXmlElement& options) const {
    // The caller must have put the "editor" element in place first; without it nothing is written.
    TiXmlElement* editor = options.FirstChildElement("editor");
    if (editor == nullptr)
        return;
    TiXmlElement fontAndColor("font_and_color");
    for (const DocumentTypeEntry& type : documentTypes()) {
        TiXmlElement document("document");
        document.SetAttribute("type", type.key);
        // A type without a style set still gets its "document" element, with no children.
        if (const EditorTextStyles* set = styles_->get(type.id)) {
            for (std::size_t i = 0; i < set->size(); ++i) {
                const EditorTextStyle& style = set->at(i);
                TiXmlElement element(style.key);
                element.SetAttribute("fore", colorToHtml(style.fore));
                element.SetAttribute("back", colorToHtml(style.back));
                element.SetAttribute("bold", style.bold ? "1" : "0");
                element.SetAttribute("italic", style.italic ? "1" : "0");
                element.SetAttribute("underline", style.underline ? "1" : "0");
                element.SetAttribute("face", style.face);
                element.SetAttribute("size", style.size);
                document.InsertEndChild(element);
            }
        }
        // TinyXML inserts a copy of the element, so the styles must be in the document before this
        // point; children added to the local afterwards would not reach the tree.
        fontAndColor.InsertEndChild(document);
    }
    editor->InsertEndChild(fontAndColor);
}

unsigned SyntaxOptions::applyTo(CGlobalSetting& settings) {
    // copyLooks only overwrites styles that exist, so settings without a set first get one filled
    // with the defaults.
    if (!settings.documentTextStyles) {
        settings.documentTextStyles = std::make_unique<EditorTextStylesInDocuments>();
        settings.documentTextStyles->setDefaults();
    }
    copyLooks(*styles_, *settings.documentTextStyles);
    // Returned whether or not a style really differs from before.
    return kOptionsChangeStyles;
}

void SyntaxOptions::restoreDefaults() {
    styles_->setDefaults();
}

} // namespace talvor
