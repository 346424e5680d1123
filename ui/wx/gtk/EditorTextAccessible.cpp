/*
 * Lets assistive tools read a styled text control through ATK's text interface, added here to
 * GTK's container accessible. Tools speak in character offsets and the control in byte positions,
 * so a query is converted on the way in and its answer on the way out, through offsets cached in
 * the object. `attach` builds that cache and so comes before any conversion. `textModified` must
 * then hear of every edit, or later conversions go wrong; `caretMoved` and `textChanged` use the
 * same cache to tell tools what happened.
 */
#include "ui/wx/gtk/EditorTextAccessible.h"

#include "editing/CharacterOffsets.h"
#include "editing/LongLines.h"
#include "editing/wx/EditorControl.h"

#include <wx/docview.h>
#include <wx/stc/stc.h>
#include <wx/toplevel.h>

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace talvor {

namespace {

// GObject allocates this as zeroed memory and runs no C++ constructor. `parent` has to stay the
// first field, since the casts from AtkObject and AtkText to this type rely on it.
struct EditorAccessible {
    GtkContainerAccessible parent;
    wxStyledTextCtrl* control; // null once the widget is destroyed
    // The caret and selection (control positions) tools were last told of.
    int caret;
    int selectionFrom;
    int selectionTo;
    // Offsets counted from places counted before, kept true by every change of the text.
    CharacterOffsets offsets;
};
struct EditorAccessibleClass {
    GtkContainerAccessibleClass parent;
};

GType editorAccessibleType();
void editorTextInit(gpointer table, gpointer);

// In GObject an interface pointer is the instance pointer itself, so the cast holds for objects of
// this type.
wxStyledTextCtrl* controlOf(AtkText* text) {
    return reinterpret_cast<EditorAccessible*>(text)->control;
}

// ATK counts characters, the control bytes of UTF-8.
int positionOf(AtkText* text, gint offset) {
    // The control must not be null here: callers check it first. In "aéb" offset 2 is position 3,
    // as "é" takes two bytes.
    wxStyledTextCtrl* control = controlOf(text);
    return reinterpret_cast<EditorAccessible*>(text)->offsets.positionOf(
        offset, control->GetLength(),
        [control](int from, int characters) { return control->PositionRelative(from, characters); });
}

// The inverse of `positionOf`, with the same need for a control: in "aéb" position 3 gives offset
// 2.
gint offsetOf(AtkText* text, int position) {
    wxStyledTextCtrl* control = controlOf(text);
    return reinterpret_cast<EditorAccessible*>(text)->offsets.offsetOf(
        position, [control](int from, int to) { return control->CountCharacters(from, to); });
}

// ATK takes UTF-8 only: each byte that is no part of a character (a file in another encoding)
// becomes U+FFFD, one character as the control counts it, so the offsets still match.
gchar* rangeText(wxStyledTextCtrl* control, int from, int to) {
    // An empty or reversed range gives an empty string, not null. Either way the result is newly
    // allocated and the caller frees it with g_free.
    if (to <= from)
        return g_strdup("");
    const wxCharBuffer bytes = control->GetTextRangeRaw(from, to);
    const auto length = static_cast<gssize>(std::strlen(bytes.data()));
    // The smaller of the two lengths keeps the read within both the buffer's terminator and the
    // range asked for.
    return g_utf8_make_valid(bytes.data(), std::min<gssize>(length, to - from));
}

gchar* editorGetText(AtkText* text, gint start, gint end) {
    wxStyledTextCtrl* control = controlOf(text);
    if (control == nullptr)
        return g_strdup("");
    return rangeText(control, positionOf(text, start), positionOf(text, end));
}

gint editorCharacterCount(AtkText* text) {
    wxStyledTextCtrl* control = controlOf(text);
    // The offset of the text's end is the number of characters before it, so the cache serves the
    // count too.
    return control == nullptr ? 0 : offsetOf(text, control->GetLength());
}

gint editorCaretOffset(AtkText* text) {
    wxStyledTextCtrl* control = controlOf(text);
    return control == nullptr ? -1 : offsetOf(text, control->GetCurrentPos());
}

gboolean editorSetCaretOffset(AtkText* text, gint offset) {
    wxStyledTextCtrl* control = controlOf(text);
    if (control == nullptr)
        return FALSE;
    // GotoPos also drops the selection and scrolls the caret into view, so a tool moving the caret
    // moves what the user sees.
    control->GotoPos(positionOf(text, offset));
    return TRUE;
}

gint editorSelectionCount(AtkText* text) {
    wxStyledTextCtrl* control = controlOf(text);
    // An empty selection is only the caret and counts as none; otherwise the control's main
    // selection is the one reported.
    return (control != nullptr && control->GetSelectionStart() != control->GetSelectionEnd()) ? 1 : 0;
}

gchar* editorGetSelection(AtkText* text, gint index, gint* start, gint* end) {
    wxStyledTextCtrl* control = controlOf(text);
    *start = *end = 0;
    // Index 0 is the one valid index, matching the count above. The null answer comes with both
    // offsets already zero.
    if (control == nullptr || index != 0 || control->GetSelectionStart() == control->GetSelectionEnd())
        return nullptr;
    const int from = control->GetSelectionStart();
    const int to = control->GetSelectionEnd();
    *start = offsetOf(text, from);
    *end = offsetOf(text, to);
    return rangeText(control, from, to);
}

gunichar editorCharacterAt(AtkText* text, gint offset) {
    wxStyledTextCtrl* control = controlOf(text);
    if (control == nullptr)
        return 0;
    const int from = positionOf(text, offset);
    // At the end of the text there is no position after, so the range is empty and the result is
    // 0.
    const int to = control->PositionAfter(from);
    gchar* character = rangeText(control, from, to);
    const gunichar result = g_utf8_get_char_validated(character, -1);
    g_free(character);
    // GLib returns -1 for an invalid sequence and -2 for an unfinished one; neither may reach a
    // tool as a character.
    return result == static_cast<gunichar>(-1) || result == static_cast<gunichar>(-2) ? 0 : result;
}

// The piece of text around an offset: a character, a word or a line (without its end).
gchar* editorStringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    wxStyledTextCtrl* control = controlOf(text);
    *start = *end = 0;
    if (control == nullptr)
        return g_strdup("");
    const int position = positionOf(text, offset);
    int from = position;
    int to = position;
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
        to = control->PositionAfter(position);
        break;
    case ATK_TEXT_GRANULARITY_WORD:
        // Only word characters extend the range. In "one two" offset 5 gives 4 to 7; offset 3, the
        // blank, gives 0 to 3, the word just before it; between two blanks the range is empty.
        from = control->WordStartPosition(position, true);
        to = control->WordEndPosition(position, true);
        break;
    // Lines, and also sentences and paragraphs, are answered by the control's line.
    default: {
        const int line = control->LineFromPosition(position);
        from = control->PositionFromLine(line);
        to = control->GetLineEndPosition(line);
        // Of a long line, the characters around the offset (a reader asks for the caret's line at
        // each move): a window of kLongLineBytes.
        if (to - from > kLongLineBytes) {
            // The steps are counted in characters from the offset. Were kLongLineBytes 1000,
            // position 5000 in a line of 20000 one-byte characters would give 4500 to 5500.
            const int start = std::max(from, control->PositionRelative(position, -kLongLineBytes / 2));
            from = start > from ? start : from;
            to = std::min(to, control->PositionRelative(from, kLongLineBytes));
            // PositionRelative answers 0 when the step leaves the document, which would put the
            // end at or before the start; the line's real end is used then.
            to = to > from ? to : control->GetLineEndPosition(line);
        }
        break;
    }
    }
    *start = offsetOf(text, from);
    *end = offsetOf(text, to);
    return rangeText(control, from, to);
}

gchar* editorTextAt(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    // Requests by boundary are turned into requests by granularity. Word start and word end give
    // the same word, without the blanks a boundary could include, and what is neither character
    // nor word becomes a line.
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
        return editorStringAt(text, offset, ATK_TEXT_GRANULARITY_CHAR, start, end);
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END:
        return editorStringAt(text, offset, ATK_TEXT_GRANULARITY_WORD, start, end);
    default:
        return editorStringAt(text, offset, ATK_TEXT_GRANULARITY_LINE, start, end);
    }
}

// Where a character is drawn, as a person sees it: its left edge, its line's top and height. A
// character a collapsed block hides is drawn nowhere (all zero).
void editorCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                            AtkCoordType coords) {
    *x = *y = *width = *height = 0;
    wxStyledTextCtrl* control = controlOf(text);
    if (control == nullptr)
        return;
    const int position = positionOf(text, offset);
    wxRect box;
    // An EditorControl knows its own drawing of collapsed rows, which the control's plain point
    // lookup below doesn't account for.
    if (auto* editor = dynamic_cast<EditorControl*>(control)) {
        // Collapsed rows show the header up to its box, the box, then the block's tail.
        const std::optional<wxRect> drawn = editor->characterBox(position);
        if (!drawn)
            return;
        box = *drawn;
    } else {
        const int line = control->LineFromPosition(position);
        if (!control->GetLineVisible(line))
            return;
        const wxPoint point = control->PointFromPosition(position);
        // With this character at x 40 and the next at 48 the width is 8. At a line's end the next
        // position starts a new row further left, so the width of an "n" stands in.
        const int next = control->PointFromPosition(control->PositionAfter(position)).x;
        box = wxRect(point.x, point.y,
                     next > point.x ? next - point.x : control->TextWidth(wxSTC_STYLE_DEFAULT, "n"),
                     control->TextHeight(line));
    }
    *width = box.width;
    *height = box.height;
    // The box is in the control's client coordinates. It goes through screen coordinates, which
    // are the answer unless the tool asked for ones relative to the window.
    wxPoint at = control->ClientToScreen(box.GetTopLeft());
    if (coords == ATK_XY_WINDOW)
        at = control->GetParent() != nullptr ? wxGetTopLevelParent(control)->ScreenToClient(at) : at;
    *x = at.x;
    *y = at.y;
}

AtkStateSet* editorStates(AtkObject* object) {
    // The parent is looked up from the object's own class. That works while no type derives from
    // this one: for a subtype the lookup would find this function again and never end.
    AtkObjectClass* base = ATK_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)));
    AtkStateSet* states = base->ref_state_set(object);
    wxStyledTextCtrl* control = controlOf(ATK_TEXT(object));
    if (control != nullptr) {
        atk_state_set_add_state(states, ATK_STATE_MULTI_LINE);
        if (!control->GetReadOnly())
            atk_state_set_add_state(states, ATK_STATE_EDITABLE);
    }
    return states;
}

// The document frame holding the control, or null for a text in none (an output).
wxWindow* documentFrameOf(const wxStyledTextCtrl& control) {
    // The walk ends at the first top-level window without testing it, so only a document frame
    // nested inside one is found.
    for (wxWindow* up = control.GetParent(); up != nullptr && !up->IsTopLevel(); up = up->GetParent()) {
        if (dynamic_cast<wxDocChildFrameAnyBase*>(up) != nullptr)
            return up;
    }
    return nullptr;
}

// A document's text is read by the document's name, unless it was given a name of its own.
const gchar* editorName(AtkObject* object) {
    const gchar* given =
        ATK_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->get_name(object);
    wxStyledTextCtrl* control = reinterpret_cast<EditorAccessible*>(object)->control;
    if ((given != nullptr && *given != '\0') || control == nullptr)
        return given;
    wxWindow* frame = documentFrameOf(*control);
    // The frame keeps pointing at its document after a failed open deleted the document with its
    // view, until the frame itself goes on the next idle; the bridge may ask in between. The view
    // alone says whether a document is still there.
    wxView* view = frame != nullptr ? dynamic_cast<wxDocChildFrameAnyBase*>(frame)->GetView() : nullptr;
    if (frame == nullptr || frame->IsBeingDeleted() || view == nullptr || view->GetDocument() == nullptr)
        return given;
    static const char kDocumentName[] = "talvor-document-name";
    const std::string name = view->GetDocument()->GetUserReadableName().utf8_string();
    gchar* kept = static_cast<gchar*>(g_object_get_data(G_OBJECT(object), kDocumentName));
    // The caller gets a pointer it doesn't own, so the string is kept on the object. It is
    // replaced only when the name differs, which leaves earlier pointers good until then; setting
    // the new one frees the old.
    if (kept == nullptr || name != kept) {
        kept = g_strdup(name.c_str());
        g_object_set_data_full(G_OBJECT(object), kDocumentName, kept, g_free);
    }
    return kept;
}

void editorClassInit(gpointer klass, gpointer) {
    // Both replacements call the parent's version first and add to its answer, so what GTK reports
    // of the widget is kept.
    ATK_OBJECT_CLASS(klass)->ref_state_set = editorStates;
    ATK_OBJECT_CLASS(klass)->get_name = editorName;
}

void editorTextInit(gpointer table, gpointer) {
    auto* iface = static_cast<AtkTextIface*>(table);
    // Tools can read the text and move the caret through these; the entries that would change a
    // selection stay unset.
    iface->get_text = editorGetText;
    iface->get_character_count = editorCharacterCount;
    iface->get_caret_offset = editorCaretOffset;
    iface->set_caret_offset = editorSetCaretOffset;
    iface->get_n_selections = editorSelectionCount;
    iface->get_selection = editorGetSelection;
    iface->get_character_at_offset = editorCharacterAt;
    iface->get_string_at_offset = editorStringAt;
    iface->get_text_at_offset = editorTextAt;
    iface->get_character_extents = editorCharacterExtents;
}

GType editorAccessibleType() {
    static GType type = 0;
    // A type name can be registered only once in a process, so the result is kept for later calls.
    // The check takes no lock and relies on the UI thread being the only caller.
    if (type == 0) {
        const GTypeInfo info{
            sizeof(EditorAccessibleClass), nullptr, nullptr, editorClassInit, nullptr, nullptr,
            sizeof(EditorAccessible),      0,       nullptr, nullptr};
        type = g_type_register_static(GTK_TYPE_CONTAINER_ACCESSIBLE, "TalvorEditorAccessible", &info,
                                      GTypeFlags(0));
        const GInterfaceInfo text{editorTextInit, nullptr, nullptr};
        g_type_add_interface_static(type, ATK_TYPE_TEXT, &text);
    }
    return type;
}

} // namespace

GType EditorTextAccessible::type() {
    return editorAccessibleType();
}

void EditorTextAccessible::attach(AtkObject* object, wxStyledTextCtrl* control) {
    auto* editor = reinterpret_cast<EditorAccessible*>(object);
    // The memory is already there but holds no C++ object yet, so the cache is constructed in
    // place before anything uses it.
    new (&editor->offsets) CharacterOffsets();
    editor->control = control;
    if (control == nullptr)
        return;
    // Starting from the present state keeps the first `caretMoved` from announcing a move that
    // never happened.
    editor->caret = control->GetCurrentPos();
    editor->selectionFrom = control->GetSelectionStart();
    editor->selectionTo = control->GetSelectionEnd();
}

wxStyledTextCtrl* EditorTextAccessible::control(AtkObject* object) {
    return reinterpret_cast<EditorAccessible*>(object)->control;
}

bool EditorTextAccessible::tellsChanges(const wxStyledTextCtrl& control) {
    return control.HasFocus() || documentFrameOf(control) == nullptr;
}

void EditorTextAccessible::caretMoved(AtkObject* object) {
    auto* editor = reinterpret_cast<EditorAccessible*>(object);
    wxStyledTextCtrl* control = editor->control;
    if (control == nullptr)
        return;
    const int caret = control->GetCurrentPos();
    const int from = control->GetSelectionStart();
    const int to = control->GetSelectionEnd();
    if (from != editor->selectionFrom || to != editor->selectionTo) {
        // A bare caret going from 3 to 7 changes both ends, but the selection was empty and still
        // is, so only the caret's move is told. Going from 3-3 to 3-8 is told as a selection.
        const bool told = editor->selectionFrom != editor->selectionTo || from != to;
        editor->selectionFrom = from;
        editor->selectionTo = to;
        if (told)
            g_signal_emit_by_name(editor, "text-selection-changed");
    }
    if (caret != editor->caret) {
        // The new value is stored before the signal goes out, so a listener that leads back here
        // finds nothing left to tell.
        editor->caret = caret;
        g_signal_emit_by_name(editor, "text-caret-moved", offsetOf(ATK_TEXT(object), caret));
    }
}

void EditorTextAccessible::textModified(AtkObject* object, int modificationType, int position, int length) {
    auto* editor = reinterpret_cast<EditorAccessible*>(object);
    wxStyledTextCtrl* control = editor->control;
    if (control == nullptr)
        return;
    auto count = [control](int from, int to) { return control->CountCharacters(from, to); };
    // An insertion is counted once its text is in. A deletion comes in two steps: its characters
    // can be counted only while they are still there, and afterwards the bytes alone are needed.
    // Other kinds of modification leave the offsets as they are.
    if ((modificationType & wxSTC_MOD_INSERTTEXT) != 0)
        editor->offsets.inserted(position, length, count);
    else if ((modificationType & wxSTC_MOD_BEFOREDELETE) != 0)
        editor->offsets.beforeDelete(position, length, count);
    else if ((modificationType & wxSTC_MOD_DELETETEXT) != 0)
        editor->offsets.deleted(position, length);
}

void EditorTextAccessible::textChanged(AtkObject* object, bool inserted, int position, const wxString& text) {
    wxStyledTextCtrl* control = reinterpret_cast<EditorAccessible*>(object)->control;
    if (control == nullptr)
        return;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // The offset counts the characters before the change, which an insertion or removal at
    // `position` leaves alone, so it holds for both.
    const gint offset = offsetOf(ATK_TEXT(object), position);
    // The signal wants characters, not bytes: an inserted "é" is two bytes and has length 1.
    const auto length = static_cast<gint>(g_utf8_strlen(utf8.data(), -1));
    g_signal_emit_by_name(object, inserted ? "text-insert" : "text-remove", offset, length, utf8.data());
}

} // namespace talvor
