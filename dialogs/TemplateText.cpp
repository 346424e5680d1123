/*
 * Edits template text by plain search and replace, and formats the current local time.
 */
#include "dialogs/TemplateText.h"

#include <ctime>

namespace talvor {

void TemplateText::replaceAll(std::string& text, const std::string& variable, const std::string& value) {
    // An empty variable would be found at every position and the loop would never end.
    if (variable.empty())
        return;
    // The search resumes behind the inserted value: replacing "a" with "aa" turns "aba" into
    // "aabaa" and stops.
    for (std::size_t at = text.find(variable); at != std::string::npos;
         at = text.find(variable, at + value.size()))
        text.replace(at, variable.size(), value);
}

std::string TemplateText::unixLineEnds(std::string text) {
    replaceAll(text, "\r\n", "\n");
    return text;
}

std::string TemplateText::dateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    return std::string(buffer, std::strftime(buffer, sizeof buffer, "%d-%m-%Y %I:%M %p", &local));
}

} // namespace talvor
