#pragma once

#include "symbols/SymbolsDatabase.h"

#include <string>

// The Java API documentation's page of a word (Help > JDK Reference on the Java editor's caret):
// the JDK class the word names, or the class of the JDK member it names, as "java/util/List", and
// the address of that page: the JDK's own documentation when it is installed, else the online one.
namespace talvor {

class ApiDocPage {
public:
    // The online documentation of the JDK release the IDE targets.
    static constexpr const char* kOnlineApiRoot = "https://docs.oracle.com/en/java/javase/17/docs/api/";

    struct Page {
        std::string path; // "java/util/List", "java/util/Map.Entry"; empty: the word names nothing of the JDK
        std::string module; // "java.base" when the class came from a module archive, else empty
        bool operator==(const Page&) const = default;
    };

    // The word's symbol in the database when the first of its name belongs to the JDK's own
    // classes (a top-level class of that name before a member class; a stub stands for its class).
    static Page of(SymbolsDatabase& database, const std::string& word);
    // Where the page is read: the JDK home's docs/api (flat, or in module folders), else the online
    // documentation (in its module's folder); the index when there is no page or no module is known.
    // A path that is no plain package path (".." or an absolute path) gives the index.
    static std::string address(const Page& page, const std::string& jdkHome);
};

} // namespace talvor
