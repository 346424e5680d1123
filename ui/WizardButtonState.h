#pragma once

// The wizard frame's buttons for a page position: Back, Next and which button Enter presses.
namespace talvor {

struct WizardButtonState {
    bool backShown = true;
    bool nextShown = true;
    bool backEnabled = false;
    bool nextEnabled = true;
    bool okIsDefault = false; // else Next is the default button

    bool operator==(const WizardButtonState&) const = default;

    // current: the page shown (from 0); count: the pages added.
    static WizardButtonState of(int current, int count);
};

} // namespace talvor
