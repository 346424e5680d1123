/*
 * Gives the event types declared in the header their single definitions, each tied to
 * EditorControlEvent as its handler argument.
 */
#include "editing/wx/EditorControlEvent.h"

namespace talvor {

// Values are assigned during static initialization, so static initializers in other sources cannot
// rely on them.
wxDEFINE_EVENT(EVT_EDITOR_COMPLETION_CHOSEN, EditorControlEvent);
wxDEFINE_EVENT(EVT_EDITOR_FOLD_HOVER, EditorControlEvent);
wxDEFINE_EVENT(EVT_EDITOR_BLOCK_DELETED, EditorControlEvent);
wxDEFINE_EVENT(EVT_EDITOR_FOLDS_RESTORED, EditorControlEvent);
wxDEFINE_EVENT(EVT_EDITOR_TIP_SHOWN, EditorControlEvent);
wxDEFINE_EVENT(EVT_EDITOR_LIST_SHOWN, EditorControlEvent);

} // namespace talvor
