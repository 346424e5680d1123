#include "project/build/CommandSpec.h"

namespace talvor {

namespace {

bool isPlainArgumentChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    switch (c) {
    case '/':
    case '.':
    case '_':
    case '-':
    case '+':
    case ':':
    case ',':
    case '=':
    case '@':
    case '%':
        return true;
    default:
        return static_cast<unsigned char>(c) >= 0x80; // UTF-8 text needs no quotes
    }
}

} // namespace

std::string shellQuoteForDisplay(const std::string& argument) {
    if (argument.empty()) {
        return "''";
    }
    bool plain = true;
    for (char c : argument) {
        if (!isPlainArgumentChar(c)) {
            plain = false;
            break;
        }
    }
    if (plain) {
        return argument;
    }
    std::string quoted = "'";
    for (char c : argument) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

std::string CommandSpec::quotedForDisplay() const {
    std::string text;
    for (const std::string& argument : argv) {
        if (!text.empty()) {
            text += ' ';
        }
        text += shellQuoteForDisplay(argument);
    }
    return text;
}

} // namespace talvor
