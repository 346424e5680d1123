/*
 * Converts between plain text and XML references, with one table serving both directions so that
 * they stay each other's reverse. Each function builds a new string and leaves characters outside
 * the table unchanged.
 */
#include "platform/XmlText.h"

#include <string_view>

namespace talvor::platform {

namespace {

struct Entity {
    std::string_view reference;
    char character;
};

constexpr Entity kEntities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''},
};

} // namespace

std::string escapeXml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        std::string_view replacement;
        for (const Entity& entity : kEntities) {
            if (entity.character == c) {
                replacement = entity.reference;
                break;
            }
        }
        if (replacement.empty())
            escaped += c;
        else
            escaped += replacement;
    }
    return escaped;
}

std::string unescapeXml(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    // One left-to-right pass, so "&amp;lt;" gives "&lt;" and not "<".
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        if (text[at] == '&') {
            for (const Entity& entity : kEntities) {
                // substr() stops at the end of the text, so a cut-off reference such as "&am"
                // compares unequal instead of reading past it.
                if (std::string_view(text).substr(at, entity.reference.size()) == entity.reference) {
                    plain += entity.character;
                    at += entity.reference.size();
                    replaced = true;
                    break;
                }
            }
        }
        // An ampersand that starts no known reference is copied alone and the scan goes on behind
        // it, so "&#10;" comes out as written.
        if (!replaced)
            plain += text[at++];
    }
    return plain;
}

} // namespace talvor::platform
