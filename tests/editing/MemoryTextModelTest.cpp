#include "TextModelConformance.h"

#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <random>

namespace talvor {

TEST(MemoryTextModelTest, MeetsTheConformanceTable) {
    checkTextModelConformance([](std::string_view text) { return std::make_unique<MemoryTextModel>(text); });
}

// The lines found after each of many random edits equal those of the same text read afresh; the
// edits aim at line ends, where CR and LF join and split.
TEST(MemoryTextModelTest, LinesAfterRandomEditsEqualAFreshModel) {
    std::mt19937 random(7);
    const std::string pieces[] = {"\r", "\n", "\r\n", "ab", "x\ny", "\n\n", "c\r"};
    MemoryTextModel model("start\r\nof\rtext\n");
    for (int i = 0; i < 2000; ++i) {
        const auto at = std::uniform_int_distribution<int>(0, model.length())(random);
        if (random() % 3 == 0 && model.length() > 0) {
            model.deleteRange(at, std::uniform_int_distribution<int>(1, 4)(random));
        } else {
            model.insertText(at, pieces[random() % std::size(pieces)]);
        }
        const MemoryTextModel fresh{std::string(model.characters())};
        ASSERT_EQ(model.lineCount(), fresh.lineCount()) << "edit " << i;
        for (int line = 0; line < fresh.lineCount(); ++line)
            ASSERT_EQ(model.lineStart(line), fresh.lineStart(line)) << "edit " << i << " line " << line;
    }
}

} // namespace talvor
