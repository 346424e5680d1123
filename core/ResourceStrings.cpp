#include "core/ResourceStrings.h"

#include "core/LanguageModule.h"
#include "resources/StringTable.h"

#include <cctype>
#include <mutex>

namespace talvor {

namespace {

std::mutex moduleMutex;
std::shared_ptr<const LanguageModule> currentModule;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void setResourceModule(std::shared_ptr<const LanguageModule> module) {
    std::lock_guard lock(moduleMutex);
    currentModule = std::move(module);
}

std::shared_ptr<const LanguageModule> resourceModule() {
    std::lock_guard lock(moduleMutex);
    return currentModule;
}

std::string loadResourceString(unsigned id) {
    // A language module stands alone: an id it lacks is missing even when the built-in table has it.
    if (auto module = resourceModule()) {
        // The local shared_ptr keeps the module alive until its text is copied, even if another
        // thread sets a different module meanwhile.
        const std::string* text = module->find(id);
        return text ? *text : "???";
    }
    const char* text = resources::findBuiltinString(id);
    return text ? text : "???";
}

std::string loadResourceStringWithName(unsigned id, std::string_view name) {
    std::string text = loadResourceString(id);
    // Only the first "%s" is replaced; in a text without one the name is not used.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

std::string formatResourceString(unsigned id, const std::vector<std::string>& inserts) {
    const std::string templateText = loadResourceString(id);
    return templateText == "???" ? templateText : formatMessageString(templateText, inserts);
}

std::string formatMessageString(std::string_view templateText, const std::vector<std::string>& inserts) {
    std::string out;
    out.reserve(templateText.size());
    for (std::size_t i = 0; i < templateText.size(); ++i) {
        const char c = templateText[i];
        if (c != '%' || i + 1 == templateText.size()) {
            out += c;
            continue;
        }
        const char next = templateText[i + 1];
        // Tested before the digits, so the number parsed below is at least 1 and number - 1 cannot
        // wrap.
        if (next == '0')
            break;
        if (isDigit(next)) {
            std::size_t end = i + 2;
            // At most two digits count: "%123" is insert 12 followed by the text "3".
            if (end < templateText.size() && isDigit(templateText[end]))
                ++end;
            std::size_t afterFormat = end;
            if (afterFormat < templateText.size() && templateText[afterFormat] == '!') {
                const auto close = templateText.find('!', afterFormat + 1);
                // An opening "!" without a closing one is no format and stays as ordinary text.
                if (close != std::string_view::npos)
                    afterFormat = close + 1;
            }
            const std::size_t number = std::stoul(std::string(templateText.substr(i + 1, end - i - 1)));
            if (number <= inserts.size())
                out += inserts[number - 1];
            else
                out += templateText.substr(i, afterFormat - i);
            // The loop's ++i then lands just behind the insert. Inserted text is not scanned for
            // "%" itself.
            i = afterFormat - 1;
            continue;
        }
        switch (next) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '%':
        case ' ':
        case '.':
        case '!':
            out += next;
            break;
        default:
            out += c;
            out += next;
            break;
        }
        ++i;
    }
    return out;
}

} // namespace talvor
