#pragma once

// The toolkit's file and folder choosers complete the typed location in place; when the typed path
// runs into a folder that does not exist, the chooser drops the list of names it completes from while
// a completion it asked for at that character is still to come, and the toolkit reports a critical for
// each such character. The choosers' completions are given an empty list in place of none. A chooser
// closed while its check of a changed location is still to come keeps that check from running on it
// closed. Installed once for the program. UI thread only.
namespace talvor {

class ChooserCompletion {
public:
    static void install();
};

} // namespace talvor
