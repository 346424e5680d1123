#pragma once

class wxWebView;

// The web engine's own context menu never shows: the page's window hears a context-menu request in
// its place, which its frame answers with its own menu. Asked for by the keyboard (Shift+F10, the
// Menu key), the request has no position, as a window's from the keyboard has: the menu opens at the
// page, not wherever the pointer rests. UI thread only.
namespace talvor {

class EngineMenu {
public:
    // True when the engine's menu is refused this way; false when the engine gives no way to (wx's
    // own refusal, which hands nothing on, is left to the caller).
    static bool refuse(wxWebView& web);
};

} // namespace talvor
