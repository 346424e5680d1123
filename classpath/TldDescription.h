#pragma once

#include "symbols/PathCache.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace talvor {

// What one tag-library descriptor (TLD) declares, as far as pages need it: the library's short
// name and URI and its tags' names in file order. Kept in the database's path cache by the
// descriptor's location.
class TldDescription : public PathCache::Record {
public:
    // From the descriptor's root element ("taglib"); element names compare without regard to case,
    // texts are trimmed (real files wrap them), tags without a name are skipped.
    static std::shared_ptr<const TldDescription> fromRoot(const TiXmlElement& root);

    // Element names of descriptors and web.xml compare without regard to ASCII case.
    static bool sameName(const char* value, const char* name);
    // The text without the blanks and line ends around it; empty for none.
    static std::string trimmed(const char* text);

    std::string shortName;
    std::string uri;
    std::vector<std::string> tagNames;
};

} // namespace talvor
