/*
 * Checks escaping and unescaping of the five predefined XML entities in both directions, with
 * unknown references left untouched.
 */
#include "platform/XmlText.h"

#include <gtest/gtest.h>

namespace talvor::platform {
namespace {

TEST(XmlTextTest, EscapesAndReadsBackThePredefinedEntities) {
    struct Case {
        const char* plain;
        const char* escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"a<b>&\"c\"'d'", "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;"},
        {"&lt;", "&amp;lt;"},
        {"ä ü/x;y", "ä ü/x;y"},
    };
    // The plain text "&lt;" becomes "&amp;lt;" and must come back as "&lt;": decoding twice would
    // turn it into "<".
    for (const Case& c : cases) {
        EXPECT_EQ(escapeXml(c.plain), c.escaped) << c.plain;
        EXPECT_EQ(unescapeXml(c.escaped), c.plain) << c.escaped;
    }
}

TEST(XmlTextTest, UnknownReferencesAndLoneAmpersandsStayAsWritten) {
    EXPECT_EQ(unescapeXml("&#65; & &nbsp; &am"), "&#65; & &nbsp; &am");
}

} // namespace
} // namespace talvor::platform
