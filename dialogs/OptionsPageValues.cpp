/*
 * Turns a page's refusal into message text, formatting only when inserts exist.
 */
#include "dialogs/OptionsPageValues.h"

#include "core/ResourceStrings.h"

namespace talvor {

std::string OptionsRefusal::text() const {
    return inserts.empty() ? loadResourceString(messageId) : formatResourceString(messageId, inserts);
}

} // namespace talvor
