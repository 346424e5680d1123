/*
 * Pins down the rows that the property grid shows for many kinds of workspace item, and the
 * renames that can be made from those rows. Both tests build their own bed of workspace, projects,
 * documents and prompter, refresh its tree, and only then look up files and folders by name. The
 * first flattens each list of rows to one string, so that captions, values, order and editability
 * are compared at once. The second checks a rename's return value against the item's name, the
 * disk and the tree.
 */
#include "PanesTestBed.h"

#include "panes/PropertyRows.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFileTypes.h"

#include <gtest/gtest.h>

namespace talvor {

using testsupport::PanesTestBed;

namespace {

// "caption=value" per row ("[caption]" for a category), "!" after an editable value.
std::string shape(const std::vector<PropertyRow>& rows, const PanesTestBed& bed) {
    // Each row adds a trailing blank, so the expected strings end in one too. An editable name
    // gives "Workspace Name=Demo! ", and a read-only row with an empty value gives "JDK Profile=
    // ". Paths are expected with "@" in front because they pass through withTmp first.
    std::string out;
    for (const PropertyRow& row : rows) {
        if (row.category)
            out += "[" + row.caption + "] ";
        else
            out += row.caption + "=" + bed.withTmp(row.value) + (row.editable ? "! " : " ");
    }
    return out;
}

} // namespace

TEST(PropertyRowsTest, RowsPerKind) {
    PanesTestBed bed;
    bed.builder.refreshTree(bed.workspace.get());
    AdmFileTypes types;
    types.setDefaults();
    const PropertyContext context{bed.workspace.get(), &bed.documents, &types};
    AdmSource& src = *bed.alpha->getSourceRoots()[0];
    auto* java = dynamic_cast<AdmFile*>(src.findChildByName("A.java"));
    auto* empty = dynamic_cast<AdmFolder*>(src.findChildByName("empty"));
    ASSERT_NE(java, nullptr);
    AdmWorkspace untitled(bed.services);
    // Built with null for its first two arguments and given only a path. Its time and size are
    // expected as "Not available." although notes.txt is on disk in this bed.
    AdmFile loose(nullptr, nullptr, AdmFile::kLooseFile);
    loose.setFullPath(bed.folder("ws/alpha/src/notes.txt"));
    auto* web = dynamic_cast<AdmJspProject*>(bed.gamma);

    struct Case {
        const AdmBase* item;
        std::string rows;
    };
    // The rows depend on an item's state as well as its kind. Broken delta stops after Validity,
    // while valid beta goes on to Modified and keeps a [Source] heading with no rows under it.
    // Only alpha, which has a classpath entry, gets [Classpath]. The folder "empty" has an
    // editable name, but the web root, also a folder, does not.
    const Case cases[] = {
        {&untitled, "[General] "},
        {bed.workspace.get(), "[General] Workspace Name=Demo! Workspace Path=@/ws/Demo.cws Modified=No "},
        {bed.delta,
         "[General] Project Name=delta Project Path=@/ws/delta/delta.cpj Project Type=Java Application "
         "Validity=Broken "},
        {bed.beta,
         "[General] Project Name=beta Project Path=@/ws/beta/beta.cpj Project Type=Applet Application "
         "Output class Path= Output jar Path= JDK Profile= "
         "Validity=Valid Modified=No [Source] "},
        {bed.alpha,
         "[General] Project Name=alpha Project Path=@/ws/alpha/alpha.cpj Project Type=Java Application "
         "Output class Path=@/ws/alpha/out/classes Output jar Path=@/ws/alpha/out/lib JDK Profile= "
         "Validity=Valid Modified=No [Source] Source Path 1 :=@/ws/alpha/src "
         "Source Path 2 :=@/ws/alpha/missing [Classpath] Classpath 1 :=@/ws/alpha/lib/x.jar "},
        {&src, "[General] Source Path=@/ws/alpha/src Validity=Valid "},
        {bed.alpha->getSourceRoots()[1].get(), "[General] Source Path=@/ws/alpha/missing Validity=Invalid "},
        {empty, "[General] Folder Name=empty! Folder Path=@/ws/alpha/src/empty "},
        {&web->getWebRoot(), "[General] Folder Name=web Folder Path=@/ws/gamma/web "},
        {bed.alpha->getClasspathEntries()[0].get(),
         "[General] Classpath=@/ws/alpha/lib/x.jar Validity=Broken "},
        {&loose,
         "[General] File Name=notes.txt! File Path=@/ws/alpha/src/notes.txt File Type=Plain Text Document "
         "Last Modified Time=Not available. Size=Not available. Modified=No Active=No "},
        {&bed.workspace->getLooseFiles(), "[General] "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shape(propertiesOf(c.item, context), bed), c.rows);

    // A file of the active project: its time, size and state.
    ASSERT_NE(java->open(bed.services), 0u);
    // The file has to be open before its document can be found by path. Setting the flag here is
    // what the "Yes" in rows[6] reflects.
    bed.documents.doc(bed.documents.findOpen(java->getPath())).modified = true;
    const std::vector<PropertyRow> rows = propertiesOf(java, context);
    // Row 0 is the category, so the seven properties sit at 1 to 7. The assertion stops the test
    // before a shorter list is indexed.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[3].value, "Java Source Code");
    EXPECT_EQ(rows[4].value.size(), 17u); // dd-mm-yy hh:mm:ss
    EXPECT_EQ(rows[5].value, "10 bytes");
    EXPECT_EQ(rows[6].value, "Yes");
    EXPECT_EQ(rows[7].value, "Yes");
    EXPECT_EQ(rows[1].description, "Specifies the name of the file.");

    // With only a path to go on, the name is shown without its extension: "A" for A.java, where
    // the row of a file item keeps "notes.txt" whole.
    EXPECT_EQ(shape(documentPropertiesOf(""), bed),
              "[General] File Name=Untitled  (file not save) File Path= ");
    EXPECT_EQ(shape(documentPropertiesOf("/tmp/x/A.java"), bed),
              "[General] File Name=A File Path=/tmp/x/A.java ");
}

TEST(PropertyRowsTest, RenamesFromTheGrid) {
    PanesTestBed bed;
    bed.builder.refreshTree(bed.workspace.get());
    AdmSource& src = *bed.alpha->getSourceRoots()[0];
    auto* java = dynamic_cast<AdmFile*>(src.findChildByName("A.java"));
    ASSERT_NE(java, nullptr);

    // The new name is already taken by a file in the same folder. The refusal must leave both
    // sides alone: the item keeps its name and notes.txt keeps its bytes.
    bed.prompter.expectMessage("Error: Cannot rename file");
    EXPECT_FALSE(renameFromProperty(*java, "File Name", "notes.txt", bed.prompter));
    EXPECT_EQ(java->getFileName(), "A.java");
    EXPECT_EQ(testsupport::readFileBytes(bed.folder("ws/alpha/src/notes.txt")), "notes");

    bed.prompter.expectMessage("Error: A name may not be empty, \".\" or \"..\", and may not hold \"/\".");
    EXPECT_FALSE(renameFromProperty(*java, "File Name", "../../escape.java", bed.prompter));
    EXPECT_FALSE(renameFromProperty(*java, "File Path", "B.java", bed.prompter)); // nothing to rename

    EXPECT_TRUE(renameFromProperty(*java, "File Name", "B.java", bed.prompter));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("ws/alpha/src/B.java")));
    EXPECT_EQ(java->getFileName(), "B.java");

    auto* empty = dynamic_cast<AdmFolder*>(src.findChildByName("empty"));
    EXPECT_TRUE(renameFromProperty(*empty, "Folder Name", "full", bed.prompter));
    EXPECT_TRUE(std::filesystem::is_directory(bed.folder("ws/alpha/src/full")));
    EXPECT_FALSE(renameFromProperty(src, "Folder Name", "other", bed.prompter)); // a root keeps its name

    // Puts a workspace file on disk under the old name, so that the rename has something to move
    // to Renamed.cws.
    bed.folderRoot.write("ws/Demo.cws", "<project version=\"010100\"/>");
    EXPECT_TRUE(renameFromProperty(*bed.workspace, "Workspace Name", "Renamed", bed.prompter));
    EXPECT_EQ(bed.workspace->getName(), "Renamed");
    EXPECT_TRUE(std::filesystem::exists(bed.folder("ws/Renamed.cws")));
    EXPECT_EQ(bed.tree.text(bed.tree.root()), "Workspace Renamed");
}

} // namespace talvor
