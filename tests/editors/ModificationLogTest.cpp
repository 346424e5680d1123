/*
 * Checks how a log of text changes carries a position or line reported earlier onto the present
 * text, and which changes the log may drop. Each table row is recorded in a fresh log and queried
 * with report time 100, so changes stamped 110 or later come after the report and the one stamped
 * 90 does not. Position and line are queried separately because one edit can move or delete the
 * first and leave the second.
 */
#include "editors/ModificationLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

// The texts of these cases have a line start every ten positions: line 5 begins at 50.
DocumentModification insertion(int position, int length, int line, int linesAdded, std::uint64_t time,
                               bool undo = false) {
    return {DocumentModification::kInsertion | (undo ? DocumentModification::kUndo : 0u),
            position,
            length,
            line,
            linesAdded,
            time,
            position == line * 10};
}

DocumentModification deletion(int position, int length, int line, int linesAdded, std::uint64_t time,
                              bool undo = false) {
    // The length stays positive for a deletion; only linesAdded turns negative, or is 0 when no
    // line end goes.
    return {DocumentModification::kDeletion | (undo ? DocumentModification::kUndo : 0u),
            position,
            length,
            line,
            linesAdded,
            time,
            position == line * 10};
}

} // namespace

// A position or line reported at time 100 follows the changes made after it: those before the report,
// those after the value and those undone since do not count; text deleted since answers -1.
TEST(ModificationLogTest, MapsReportedPlacesOntoTheTextNow) {
    struct Case {
        const char* name;
        // Recorded in this order, so a row with several changes lists them by rising time.
        std::vector<DocumentModification> changes;
        int position; // reported position -> expected
        int expectedPosition;
        int line; // reported line -> expected
        int expectedLine;
    };
    const std::vector<Case> cases = {
        {"no change", {}, 50, 50, 5, 5},
        {"change before the report", {insertion(0, 10, 0, 2, 90)}, 50, 50, 5, 5},
        {"insertion above", {insertion(10, 7, 1, 2, 110)}, 50, 57, 5, 7},
        {"insertion below", {insertion(60, 7, 6, 2, 110)}, 50, 50, 5, 5},
        {"insertion at the position", {insertion(50, 3, 5, 0, 110)}, 50, 53, 5, 5},
        {"insertion inside the reported line", {insertion(52, 8, 5, 1, 110)}, 50, 50, 5, 5},
        {"deletion above", {deletion(10, 4, 1, -1, 110)}, 50, 46, 5, 4},
        {"deletion holding the place", {deletion(45, 10, 3, -3, 110)}, 50, -1, 5, -1},
        {"deletion ending at the place", {deletion(45, 5, 3, -2, 110)}, 50, 45, 5, 3},
        {"deletion inside the reported line", {deletion(51, 2, 5, 0, 110)}, 50, 50, 5, 5},
        {"the reported line deleted", {deletion(50, 10, 5, -1, 110)}, 50, -1, 5, -1},
        {"the reported line's text deleted, its end kept", {deletion(50, 9, 5, 0, 110)}, 50, -1, 5, 5},
        {"lines inserted at the reported line's start", {insertion(50, 20, 5, 2, 110)}, 50, 70, 5, 7},
        {"insertion then deletion", {insertion(0, 20, 0, 3, 110), deletion(0, 5, 0, -1, 120)}, 50, 65, 5, 7},
        {"undone insertion", {insertion(10, 7, 1, 2, 110), deletion(10, 7, 1, -2, 120, true)}, 50, 50, 5, 5},
        {"undone deletion of the place",
         {deletion(45, 10, 3, -3, 110), insertion(45, 10, 3, 3, 120, true)},
         50,
         50,
         5,
         5},
        {"an undo of a change made before the report counts",
         {deletion(10, 4, 1, -1, 110, true)},
         50,
         46,
         5,
         4},
        {"two undos take back two changes",
         {insertion(0, 5, 0, 1, 110), insertion(0, 5, 0, 1, 111), deletion(0, 5, 0, -1, 112, true),
          deletion(0, 5, 0, -1, 113, true)},
         50,
         50,
         5,
         5},
        {"a place already deleted stays deleted",
         {deletion(40, 20, 2, -4, 110), insertion(0, 5, 0, 1, 120)},
         50,
         -1,
         5,
         -1},
    };
    for (const Case& c : cases) {
        ModificationLog log;
        for (const DocumentModification& change : c.changes)
            log.record(change);
        EXPECT_EQ(log.reportedPosition(c.position, 100), c.expectedPosition) << c.name;
        // The same log answers both queries, so the first must not alter what the second relies
        // on.
        EXPECT_EQ(log.reportedLine(c.line, 100), c.expectedLine) << c.name;
    }
}

TEST(ModificationLogTest, ForgetsOnlyChangesNoReportNeeds) {
    ModificationLog log;
    log.record(insertion(0, 1, 0, 0, 10));
    log.record(insertion(0, 1, 0, 0, 20));
    log.record(insertion(0, 1, 0, 0, 30));
    // The bound is included: the changes at 10 and 20 go, the one at 30 stays.
    log.forgetThrough(20);
    ASSERT_EQ(log.changes().size(), 1u);
    // A report made at 20 needs only the insertion at 30, so its answer survives the forgetting: 5
    // + 1 = 6.
    EXPECT_EQ(log.reportedPosition(5, 20), 6);
    // A bound older than what is left removes nothing.
    log.forgetThrough(5);
    EXPECT_EQ(log.changes().size(), 1u);
}

} // namespace talvor
