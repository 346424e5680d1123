#pragma once

// Whether the clipboard holds text, for the state of Paste. Asking the clipboard is a round trip to
// its owner, possibly another program, and the command states are asked on every idle call: the
// answer is kept until the clipboard changes owner, which the toolkit reports.
namespace talvor {

class ClipboardWatch {
public:
    static bool hasText();
};

} // namespace talvor
