/*
 * Collects the identifiers of a dotted name and joins them on request: java, util and List give
 * "java.util.List".
 */
#include "symbols/HeaderDeclaration.h"

namespace talvor {

void HeaderDeclaration::addNamePart(const std::string& text, unsigned codePage) {
    nameParts.emplace_back(text, codePage);
}

void HeaderDeclaration::addNamePart(const String& part) {
    nameParts.push_back(part);
}

String HeaderDeclaration::getName() const {
    std::u16string joined;
    for (std::size_t i = 0; i < nameParts.size(); ++i) {
        // No dot before the first part, so one part stands alone.
        if (i != 0)
            joined += u'.';
        joined += nameParts[i].value();
    }
    return String(std::move(joined));
}

} // namespace talvor
