/*
 * Supplies the product's name and version as one static string, valid for the whole run.
 */
#include "core/Version.h"

namespace talvor {

const char* productNameAndVersion() {
    static const char text[] = "TALVOR Vare 1.1.0";
    return text;
}

} // namespace talvor
