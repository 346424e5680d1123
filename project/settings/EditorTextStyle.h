#pragma once

#include <cstdint>
#include <string>

// One text style of a document type: the colours and font the editors give one category of text.
namespace talvor {

// A colour as the settings keep it: 0x00BBGGRR.
using ColorRef = std::uint32_t;

// Red and blue exchanged: the settings file writes colours as "#RRGGBB".
constexpr ColorRef swapRedAndBlue(std::uint32_t rgb) {
    return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

struct EditorTextStyle {
    static constexpr ColorRef kDefaultFore = 0x000000;
    static constexpr ColorRef kDefaultBack = 0xFFFFFF;
    static constexpr int kDefaultSize = 11;
    static constexpr const char* kDefaultFace = "Courier New";

    // The editing component's style number of the category; -1 when it has none of its own.
    int styleNumber = -1;
    // The category key: the element name in the settings file.
    std::string key;
    std::string name;
    ColorRef fore = kDefaultFore;
    ColorRef back = kDefaultBack;
    int size = kDefaultSize;
    std::string face = kDefaultFace;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // Colours and font back to the base values; number, key and name stay.
    void resetLook() {
        fore = kDefaultFore;
        back = kDefaultBack;
        size = kDefaultSize;
        face = kDefaultFace;
        bold = italic = underline = false;
    }
};

} // namespace talvor
