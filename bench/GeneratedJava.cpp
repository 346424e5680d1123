/*
 * Appends Java text block by block while counting its lines by hand, so the newlines in each block
 * must match the number added to count.
 */
#include "GeneratedJava.h"

namespace talvor {

std::string generateJava(int lines) {
    std::string text = "package bench.generated;\n\n";
    for (int i = 0; i < 40; ++i)
        text += "import java.util.List" + std::to_string(i) + ";\n";
    // Two lines for the package part plus 40 imports; a request for 42 lines or fewer gets just
    // these.
    int count = 42;
    for (int type = 0; count < lines; ++type) {
        text += "/**\n * Type " + std::to_string(type) + " of the generated file.\n * @author bench\n */\n";
        text += "public class Generated" + std::to_string(type) + " extends Base implements Runnable {\n";
        text +=
            "    private static final String NAME = \"generated \\\"" + std::to_string(type) + "\\\"\";\n";
        count += 6;
        // The limit is checked between methods, and an opened class is still closed below, so the
        // text can run past the request: for 50, count goes 42, 48, 61, 66.
        for (int method = 0; method < 12 && count < lines; ++method) {
            text += "    /* method " + std::to_string(method) + " */\n";
            text += "    public int compute" + std::to_string(method) + "(int value, char c) {\n";
            text += "        int total = 0x1F + value * 3; // running sum\n";
            text += "        for (int i = 0; i < value; i++) {\n";
            text += "            if (c == 'x' || i % 7 == 0) {\n";
            text += "                total += NAME.length() + " + std::to_string(method) + ";\n";
            text += "            } else {\n";
            text += "                total -= i;\n";
            text += "            }\n";
            text += "        }\n";
            text += "        return total;\n";
            text += "    }\n\n";
            count += 13;
        }
        text += "    static class Inner {\n        int field = 42;\n    }\n}\n\n";
        count += 5;
    }
    return text;
}

} // namespace talvor
