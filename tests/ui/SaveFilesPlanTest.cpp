/*
 * Checks which documents a SaveFilesPlan lists from its host and what apply() then saves or
 * discards. Each test builds a fresh Fixture, constructs the plan on its host, changes the checked
 * flags and reads the effect back from the entries or the host. Entries come in the order the
 * documents were added, so indexes 0, 1 and 2 stand for A.java, Untitled1.txt and C.java.
 */
#include "ui/SaveFilesPlan.h"

#include "project/FakeDocumentHost.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

using DocumentId = DocumentHost::DocumentId;

class RecordingHost : public testsupport::FakeDocumentHost {
public:
    std::vector<DocumentId> discarded;
    // Notes the id, then passes the call on so that the fake's own handling still runs; DiscardAll
    // relies on that when it reads the modified flag afterwards.
    void discardChanges(DocumentId id) override {
        discarded.push_back(id);
        FakeDocumentHost::discardChanges(id);
    }
};

testsupport::FakeDocumentHost::Document document(const std::string& path, const std::string& title,
                                                 bool modified,
                                                 DocumentHost::Kind kind = DocumentHost::Kind::Editor) {
    testsupport::FakeDocumentHost::Document made;
    made.path = path;
    made.title = title;
    made.modified = modified;
    made.kind = kind;
    return made;
}

// The host must stay the first member, since the ids below are initialised from it in declaration
// order. Of the five documents, one is unmodified and one is a browser page, which leaves three
// for the plan.
struct Fixture {
    RecordingHost host;
    DocumentId a = host.add(document("/w/A.java", "A.java", true));
    DocumentId clean = host.add(document("/w/B.java", "B.java", false));
    DocumentId page = host.add(document("/w/index.html", "index.html", true, DocumentHost::Kind::Browser));
    DocumentId untitled = host.add(document("", "Untitled1.txt", true));
    DocumentId c = host.add(document("/w/C.java", "C.java", true));
};

} // namespace

TEST(SaveFilesPlanTest, ListsModifiedEditorDocumentsChecked) {
    Fixture f;
    SaveFilesPlan plan(f.host);
    ASSERT_EQ(plan.entries().size(), 3u);
    EXPECT_EQ(plan.entries()[0].title, "A.java");
    EXPECT_EQ(plan.entries()[1].title, "Untitled1.txt");
    EXPECT_EQ(plan.entries()[2].path, "/w/C.java");
    for (const SaveFilesEntry& entry : plan.entries())
        EXPECT_TRUE(entry.checked);
    plan.checkAll(false);
    EXPECT_FALSE(plan.entries()[1].checked);
}

// Checked documents are saved (the unnamed one asking for a name), unchecked ones discarded after.
TEST(SaveFilesPlanTest, SavesCheckedThenDiscardsUnchecked) {
    Fixture f;
    SaveFilesPlan plan(f.host);
    plan.entries()[2].checked = false;
    SaveFilesPlan::Outcome outcome = plan.apply();
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(f.host.doc(f.a).saves, 1);
    EXPECT_EQ(f.host.doc(f.untitled).saves, 1);
    EXPECT_EQ(f.host.doc(f.c).saves, 0);
    EXPECT_EQ(f.host.discarded, (std::vector<DocumentId>{f.c}));
    // The page is modified too, but as a browser document it never entered the plan.
    EXPECT_EQ(f.host.doc(f.page).saves, 0);
}

// A failed save discards nothing; the user may uncheck it and apply again, and what was saved is
// not saved twice.
TEST(SaveFilesPlanTest, FailedSaveKeepsEverything) {
    Fixture f;
    f.host.doc(f.untitled).saveSucceeds = false;
    SaveFilesPlan plan(f.host);
    plan.entries()[2].checked = false;
    SaveFilesPlan::Outcome outcome = plan.apply();
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.failed, f.untitled);
    EXPECT_EQ(outcome.failedTitle, "Untitled1.txt");
    EXPECT_TRUE(f.host.discarded.empty());
    EXPECT_TRUE(f.host.doc(f.c).modified);

    // Unchecking the document that failed lets the second apply() finish. A.java is still checked,
    // yet its count stays at 1, and both unchecked documents are discarded in entry order.
    plan.entries()[1].checked = false;
    outcome = plan.apply();
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(f.host.doc(f.a).saves, 1);
    EXPECT_EQ(f.host.discarded, (std::vector<DocumentId>{f.untitled, f.c}));
}

TEST(SaveFilesPlanTest, DiscardAll) {
    Fixture f;
    SaveFilesPlan plan(f.host);
    plan.checkAll(false);
    EXPECT_TRUE(plan.apply().done);
    EXPECT_EQ(f.host.discarded, (std::vector<DocumentId>{f.a, f.untitled, f.c}));
    EXPECT_EQ(f.host.doc(f.a).saves + f.host.doc(f.c).saves, 0);
    EXPECT_FALSE(f.host.doc(f.a).modified);
}

} // namespace talvor
