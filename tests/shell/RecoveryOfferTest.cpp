/*
 * Compares kept copies of unsaved documents with the files they belong to, and checks which are
 * offered back and how the question words each one. One table drives all of it: stateOf judges
 * each copy alone, of() filters the whole list, and question() turns what is left into text. The
 * files that exist are real ones in a temporary folder, so their stamps come from the disk.
 */
#include "shell/RecoveryOffer.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

using testsupport::TemporaryFolder;
using Document = RecoveryStore::Document;
using State = RecoveryOffer::FileState;

// Each kept copy against its file as the next start finds it.
TEST(RecoveryOfferTest, TellsWhatBecameOfEachFileSinceItsCopy) {
    TemporaryFolder folder;
    const std::string same = folder.write("Same.java", "class Same {}");
    const std::string saved = folder.write("Saved.java", "class Saved { int typed; }");
    const std::string changed = folder.write("Changed.java", "class Changed {}");
    // Must be read before the second write, so that it describes a state the file no longer has.
    const FileStamp before = *readFileStamp(changed);
    folder.write("Changed.java", "class Changed {} // appended by another program");
    const std::string gone = folder / "Gone.java";
    // The state alone does not decide the offer: Same.java and Saved.java are both Unchanged, but
    // the text of Saved.java already equals its copy, so only Same.java is offered.
    const struct {
        Document kept;
        bool offered;
        State state;
    } cases[] = {
        {{"", "Untitled1.java", "typed", std::nullopt}, true, State::Unnamed},
        {{same, "Same.java", "class Same { int typed; }", readFileStamp(same)}, true, State::Unchanged},
        // Saved after all: nothing to offer.
        {{saved, "Saved.java", "class Saved { int typed; }", readFileStamp(saved)}, false, State::Unchanged},
        {{changed, "Changed.java", "class Changed { int typed; }", before}, true, State::Changed},
        {{gone, "Gone.java", "class Gone { int typed; }", FileStamp{1, 2, 3, 4}}, true, State::Gone},
        // A copy an earlier version wrote has no stamp: it cannot tell a change.
        {{same, "Same.java", "class Same { int older; }", std::nullopt}, true, State::Unchanged},
    };
    std::vector<Document> documents;
    for (const auto& c : cases) {
        EXPECT_EQ(RecoveryOffer::stateOf(c.kept), c.state) << c.kept.title;
        documents.push_back(c.kept);
    }
    const std::vector<RecoveryOffer::Entry> offered = RecoveryOffer::of(documents);
    std::vector<Document> expected;
    for (const auto& c : cases)
        if (c.offered)
            expected.push_back(c.kept);
    // Stops the test on a mismatch, since the loop below indexes expected by the size of offered.
    // The comparison by index also demands that of() keeps the order of its input.
    ASSERT_EQ(offered.size(), expected.size());
    for (std::size_t i = 0; i < offered.size(); ++i)
        EXPECT_EQ(offered[i].document, expected[i]) << i;

    const std::string question = RecoveryOffer::question(offered);
    // Six cases less the one already saved leave five.
    EXPECT_NE(question.find("about 5 unsaved document(s)"), std::string::npos) << question;
    EXPECT_NE(question.find("\n    Untitled1.java\n"), std::string::npos) << question;
    // An unchanged file stands on its line as a bare path, with no remark in brackets.
    EXPECT_NE(question.find("\n    " + same + "\n"), std::string::npos) << question;
    EXPECT_NE(question.find(changed + " (changed on disk since: Save asks before it writes over the change)"),
              std::string::npos)
        << question;
    EXPECT_NE(question.find(gone + " (the file no longer exists: Save writes it there again)"),
              std::string::npos)
        << question;
    EXPECT_EQ(question.find(saved), std::string::npos) << question;
}

} // namespace
} // namespace talvor
