/*
 * Builds and restores the built-in look of each document type. The constructor makes the empty
 * sets; setDefaults then works in three steps: base styles from the category tables, the list of
 * differing looks on top, and the keyword texts last. That order is needed, because resetting a
 * set wipes both its looks and its keywords.
 */
#include "project/settings/EditorTextStylesInDocuments.h"

#include "project/settings/DocumentTypes.h"

#include <functional>

namespace talvor {

namespace {

// One departure from the base look: the style at this position in the type's set is changed by the
// function.
struct StyleOverride {
    int documentTypeId;
    int position;
    std::function<void(EditorTextStyle&)> apply;
};

// Built once, on the first call, and shared afterwards. Colours are 0x00BBGGRR, so 0x0000FF is red
// and 0x800000 a dark blue. Positions are rows of the category tables in DocumentTypes.cpp and
// must be changed along with them.
const std::vector<StyleOverride>& styleOverrides() {
    static const std::vector<StyleOverride> overrides = [] {
        std::vector<StyleOverride> list;
        auto fore = [](ColorRef colour) { return [colour](EditorTextStyle& s) { s.fore = colour; }; };
        auto bold = [](EditorTextStyle& s) { s.bold = true; };
        auto foreBold = [](ColorRef colour) {
            return [colour](EditorTextStyle& s) {
                s.fore = colour;
                s.bold = true;
            };
        };
        list.push_back({kDocGeneric, 1, fore(0x808000)});
        list.push_back({kDocGeneric, 2, fore(0x008080)});
        list.push_back({kDocGeneric, 3, fore(0x800080)});
        list.push_back({kDocGeneric, 4, fore(0x0000FF)});
        list.push_back({kDocGeneric, 5, foreBold(0x800000)});
        // Positions 6 to 9 are the four comment categories, "comment" to "commentlinedoc", and
        // share one green.
        for (int position = 6; position <= 9; ++position)
            list.push_back({kDocGeneric, position, fore(0x008000)});
        list.push_back({kDocGeneric, 10, bold});
        list.push_back({kDocGeneric, 11, fore(0x0000FF)});
        list.push_back({kDocGeneric, 12, [](EditorTextStyle& s) {
                            s.bold = true;
                            s.back = 0xE0FFFF;
                        }});
        list.push_back({kDocGeneric, 13, [](EditorTextStyle& s) {
                            s.fore = 0x0000FF;
                            s.underline = true;
                        }});
        list.push_back({kDocJava, 0, foreBold(0x808000)});
        list.push_back({kDocJava, 2, fore(0x800080)});
        // Both types use the same category table, so position 0 is "tag" and 2 is "attribute" in
        // each.
        for (int type : {kDocHtml, kDocXml}) {
            list.push_back({type, 0, fore(0x800000)});
            list.push_back({type, 2, bold});
        }
        list.push_back({kDocJsp, 0, [](EditorTextStyle& s) { s.back = 0xC0C0C0; }});
        list.push_back({kDocJsp, 2, fore(0x800000)});
        list.push_back({kDocJsp, 4, bold});
        list.push_back({kDocCss, 0, [](EditorTextStyle& s) { s.italic = true; }});
        list.push_back({kDocCss, 6, fore(0x808000)});
        list.push_back({kDocCss, 7, bold});
        list.push_back({kDocCss, 8, foreBold(0x800000)});
        // These are the CSS rows "identifier", "unknowidentifier" and "identifier2".
        for (int position : {4, 5, 11})
            list.push_back({kDocCss, position, fore(0x000080)});
        return list;
    }();
    return overrides;
}

} // namespace

EditorTextStylesInDocuments::EditorTextStylesInDocuments() {
    for (auto& set : sets_)
        set = std::make_unique<EditorTextStyles>();
}

EditorTextStyles* EditorTextStylesInDocuments::get(int documentTypeId) {
    if (documentTypeId < 0 || documentTypeId >= kCount)
        return nullptr;
    return sets_[static_cast<std::size_t>(documentTypeId)].get();
}

// Casting const away is sound here because the other overload only looks up the pointer and
// changes nothing.
const EditorTextStyles* EditorTextStylesInDocuments::get(int documentTypeId) const {
    return const_cast<EditorTextStylesInDocuments*>(this)->get(documentTypeId);
}

void EditorTextStylesInDocuments::setDefaults() {
    for (int id = 0; id < kCount; ++id) {
        EditorTextStyles& set = *get(id);
        // Styles are added only to an empty set. On a later call the existing objects are reset in
        // place, so pointers and positions held elsewhere stay good and no category appears twice.
        if (set.empty()) {
            for (const TextStyleEntry& entry : textStyleEntries(id))
                set.addStyle(entry.key, entry.displayName).styleNumber = entry.styleNumber;
        } else {
            set.reset();
        }
    }
    for (const StyleOverride& entry : styleOverrides()) {
        EditorTextStyles& set = *get(entry.documentTypeId);
        // An entry whose position lies past the end of its set is skipped; at() would throw for
        // it.
        if (static_cast<std::size_t>(entry.position) < set.size())
            entry.apply(set.at(static_cast<std::size_t>(entry.position)));
    }
    // Comes after the resets, which empty the keyword texts. Types not named here, such as CSS,
    // are left with empty lists.
    for (int id : {kDocJava, kDocJsp}) {
        get(id)->setKeywords(kJavaKeywords);
        get(id)->setCommentKeywords(kJavaCommentKeywords);
    }
    get(kDocJs)->setKeywords(kJavaScriptKeywords);
}

} // namespace talvor
