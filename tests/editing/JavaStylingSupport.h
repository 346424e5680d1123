#pragma once

#include "editing/FoldData.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/MemoryTextModel.h"
#include "editing/StyleDump.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace talvor {

namespace testsupport {

// The property sets the Java tests style under: the Part's defaults, every fold switch on, and
// every switch with folding at "else" and without compact blank lines.
inline const char* const kJavaPropertySets[] = {
    "fold=1",
    "fold=1,fold.comment=1,fold.import=1,fold.innerclass=1,fold.method=1",
    "fold=1,fold.comment=1,fold.import=1,fold.innerclass=1,fold.method=1,fold.at.else=1,fold.compact=0",
};

// The fixtures with reviewed dumps: text, whether it is turned to CR LF, the property set, the golden.
struct GoldenCase {
    const char* fixture;
    bool crlf;
    int propertySet;
    const char* golden;
};
inline const GoldenCase kGoldenCases[] = {
    {"Sample.java", false, 0, "Sample.defaults.golden"},
    {"Sample.java", false, 1, "Sample.all.golden"},
    {"Sample.java", true, 2, "Sample.crlf.atelse.golden"},
    {"NoFinalLineEnd.java", false, 1, "NoFinalLineEnd.all.golden"},
};

// A Java document with its fold data and styler, the styler listening to the text.
struct StyledJava {
    explicit StyledJava(std::string_view text, std::string_view properties) : model(text) {
        styler.useJavaKeywords();
        styler.properties().setFromList(properties);
        model.addListener(&styler);
        model.addListener(&feed);
    }
    ~StyledJava() {
        model.removeListener(&feed);
        model.removeListener(&styler);
    }
    StyledJava(const StyledJava&) = delete;
    StyledJava& operator=(const StyledJava&) = delete;

    // Styles the whole text, `sliceLines` lines at a time.
    void styleAll(int sliceLines = 1 << 30) {
        for (int line = 0; line < model.lineCount(); line += sliceLines)
            styler.style(model, folds, model.lineStart(line),
                         model.lineStart(std::min(line + sliceLines, model.lineCount())));
    }
    std::string dump() const { return dumpStyledLines(model, folds); }

    struct Feed : TextModelListener {
        explicit Feed(FoldData* f) : folds(f) {}
        FoldData* folds;
        void textChanged(const TextChange& change) override { folds->textChanged(change); }
    };

    MemoryTextModel model;
    FoldData folds;
    JavaDocumentStyler styler;
    Feed feed{&folds};
};

inline std::string freshDump(std::string_view text, std::string_view properties) {
    StyledJava fresh(text, properties);
    fresh.styleAll();
    return fresh.dump();
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::string toCrlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace testsupport

} // namespace talvor
