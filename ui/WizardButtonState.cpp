/*
 * Derives the wizard's button states from the page index and the page count alone.
 */
#include "ui/WizardButtonState.h"

namespace talvor {

WizardButtonState WizardButtonState::of(int current, int count) {
    WizardButtonState state;
    state.backEnabled = current != 0;
    // With no pages, 0 >= -1 still counts as last.
    bool last = current >= count - 1;
    state.nextEnabled = !last;
    state.okIsDefault = last;
    if (count <= 1) {
        state.backShown = false;
        state.nextShown = false;
    }
    return state;
}

} // namespace talvor
