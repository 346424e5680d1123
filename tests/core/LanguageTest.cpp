/*
 * Checks which text a resource id gives: the built-in one, one from a language file, or the one
 * left after the selector has picked a language at startup. The tests write small .lang files into
 * a temporary folder, make one current directly or through UiLanguageSelector, and read strings
 * back. The current module is shared by the whole process, so the fixture resets it after each
 * test and the selector must give it back when it is destroyed.
 */
#include "core/LanguageModule.h"
#include "core/LanguageNames.h"
#include "core/ResourceStrings.h"
#include "core/UiLanguageSelector.h"
#include "platform/ProfileStore.h"
#include "resources/StringTable.h"

#include "RecordingReporter.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

using namespace talvor;

// The probe id: its built-in text is a fixed sentence, while each file from writeLanguage gives it
// a text of its own, so loading it shows which table is in use.
constexpr unsigned kRestart = resources::IDS_RESTART_TO_TAKE_EFFECT;

// A language file whose restart text names its language, so each test sees which file is current.
void writeLanguage(const testsupport::TemporaryFolder& folder, const std::string& abbreviation,
                   unsigned language) {
    // The file name has to begin with the same "talvor" that the tests pass to the selector,
    // followed by the three-letter abbreviation by which a language is looked up.
    folder.write("lang/talvor" + abbreviation + ".lang",
                 "# " + abbreviation + "\nLanguageId=" + std::to_string(language) + "\n[Strings]\n" +
                     std::to_string(kRestart) + "=restart " + abbreviation + " %1\n");
}

class LanguageTest : public ::testing::Test {
protected:
    // A null module brings back the built-in table; without this, a translation set by one test
    // would still answer in the next.
    void TearDown() override { setResourceModule(nullptr); }

    // Must stay declared before profile, whose path is built from it: members are initialised in
    // declaration order.
    testsupport::TemporaryFolder folder;
    platform::ProfileStore profile{folder / "profile.ini"};
    std::string languages() const { return folder / "lang"; }
};

TEST_F(LanguageTest, BuiltInTableAndMissingIds) {
    EXPECT_EQ(loadResourceString(kRestart), "Please restart application to take effect.");
    constexpr unsigned kMissing = 7; // the table jumps from 6 to 32774
    // Guards the choice of id: should the table ever gain an entry 7, the test stops here instead
    // of failing on misleading texts.
    ASSERT_EQ(resources::findBuiltinString(kMissing), nullptr);
    EXPECT_EQ(loadResourceString(kMissing), "???");
    // For a missing id the placeholder is the whole result and the inserts are dropped.
    EXPECT_EQ(formatResourceString(kMissing, {"x"}), "???");
    for (const auto& entry : resources::builtinStrings())
        EXPECT_EQ(loadResourceString(entry.id), entry.text);

    // A translation stands alone: an id it lacks is missing even though the built-in table has it.
    auto module = LanguageModule::parse("LanguageId=0x0407\n[Strings]\n1=eins\n");
    ASSERT_TRUE(module);
    setResourceModule(module);
    EXPECT_EQ(loadResourceString(1), "eins");
    EXPECT_EQ(loadResourceString(kRestart), "???");
}

TEST_F(LanguageTest, ReadsLanguageFiles) {
    // Ids may be decimal or hexadecimal, so 0x10 is found as 16. A backslash followed by n in the
    // file becomes a line break, and an entry whose key is no number is skipped without rejecting
    // the file.
    auto module =
        LanguageModule::parse("LanguageId = 1031\n[Strings]\n7=two\\nlines\n0x10=hex\nname=skipped\n");
    ASSERT_TRUE(module);
    EXPECT_EQ(module->language(), 1031);
    EXPECT_EQ(*module->find(7), "two\nlines");
    EXPECT_EQ(*module->find(16), "hex");
    EXPECT_EQ(module->find(8), nullptr);
    // Each of these lacks a usable language id: none at all, one that is no number, zero, or
    // 70000, which exceeds the 65535 that fit in 16 bits.
    for (const char* bad :
         {"", "[Strings]\n1=a\n", "LanguageId=German\n", "LanguageId=0\n", "LanguageId=70000\n"}) {
        std::string error;
        EXPECT_EQ(LanguageModule::parse(bad, &error), nullptr) << bad;
        EXPECT_FALSE(error.empty());
    }
    // Zero means no language here, so a file that cannot be read needs no separate error path.
    EXPECT_EQ(getDllTranslationLanguage(folder / "missing.lang"), 0);
}

TEST_F(LanguageTest, FormatsMessages) {
    // Templates are read once, from left to right: an insert that itself contains "%2" is copied
    // as it is. Two digits form one number, so "%12" takes the twelfth insert and not the first
    // followed by a 2. "%0" ends the text, and a number without an insert or an unknown letter
    // stays as written.
    struct Case {
        const char* templateText;
        std::vector<std::string> inserts;
        const char* result;
    } cases[] = {
        {"%1 of %2", {"one", "two"}, "one of two"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1!s! and %1", {"x"}, "x and x"},
        {"100%% sure%.", {}, "100% sure."},
        {"line%nnext%ttab", {}, "line\nnext\ttab"},
        {"stop%0 here", {}, "stop"},
        {"missing %3 stays", {"a"}, "missing %3 stays"},
        {"%12 is twelve", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "L"}, "L is twelve"},
        {"%1 inserted %2 not reread", {"%2", "x"}, "%2 inserted x not reread"},
        {"ends with %", {}, "ends with %"},
        {"%q unknown", {}, "%q unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMessageString(c.templateText, c.inserts), c.result) << c.templateText;
}

TEST_F(LanguageTest, NamesLanguages) {
    // The low ten bits hold the primary language and the bits above them the variant: 0x0407 and
    // 0x0807 share primary language 7 and differ in variants 1 and 2.
    EXPECT_EQ(getLanguageAbbreviation(0x0407), "DEU");
    EXPECT_EQ(getLanguageAbbreviation(0x0807), "DES");
    EXPECT_EQ(getLanguageAbbreviation(0x0007), "DEU") << "a primary language alone takes its default form";
    EXPECT_EQ(getLanguageAbbreviation(0x0BAD), "");
    EXPECT_EQ(getLanguageDisplayName(0x0407), "Deutsch");
    // An unknown id is shown by its decimal value: 0x0BAD is 2989.
    EXPECT_EQ(getLanguageDisplayName(0x0BAD), "2989 - ???");
}

TEST_F(LanguageTest, StartsWithOwnLanguageWhenNothingElseExists) {
    UiLanguageSelector selector(profile, languages(), "talvor");
    // No lang folder has been written and no value stored, so the program's own language, 0x0409,
    // must result.
    selector.loadStartupLanguage();
    EXPECT_EQ(selector.currentLanguage(), 0x0409);
    EXPECT_FALSE(selector.hasLanguageDll());
    selector.findLanguageDlls();
    EXPECT_EQ(selector.languages(), std::vector<std::uint16_t>{0x0409});
    EXPECT_EQ(loadResourceString(kRestart), "Please restart application to take effect.");
}

TEST_F(LanguageTest, FallsBackFromTheStoredLanguage) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, unsigned>> files;
        int stored; // 0: none
        // The id that was asked for, not the one the file declares: in the primary language case
        // the DEU file says 0x0407, but it was loaded for 0x0007 and that becomes current.
        std::uint16_t current;
        const char* restartText;
    } cases[] = {
        {"stored language present", {{"DES", 0x0807}, {"DEU", 0x0407}}, 0x0807, 0x0807, "restart DES %1"},
        // 0x0807 is retried as 0x0007 (abbreviated DEU) ...
        {"primary language", {{"DEU", 0x0407}}, 0x0807, 0x0007, "restart DEU %1"},
        // ... and 0x0407 when that fails; here nothing loads, and the first file found is taken.
        {"first file found", {{"FRA", 0x040C}}, 0x0807, 0x040C, "restart FRA %1"},
        {"no profile value", {{"ITA", 0x0410}, {"JPN", 0x0411}}, 0, 0x0410, "restart ITA %1"},
        {"own language stored",
         {{"ITA", 0x0410}},
         0x0409,
         0x0409,
         "Please restart application to take effect."},
        {"nothing loads", {}, 0x0807, 0x0409, "Please restart application to take effect."},
    };
    for (const Case& c : cases) {
        testsupport::TemporaryFolder files;
        platform::ProfileStore store(files / "profile.ini");
        // Zero leaves the key unwritten, which the last check of the loop can tell because it
        // reads with a default of 0.
        if (c.stored != 0) {
            ASSERT_TRUE(store.setInt("", "LanguageId", c.stored));
        }
        for (const auto& [abbreviation, language] : c.files)
            writeLanguage(files, abbreviation, language);
        {
            // Lives in an inner block so that it is destroyed before the checks that follow, which
            // expect the built-in text again.
            UiLanguageSelector selector(store, files / "lang", "talvor");
            selector.loadStartupLanguage();
            EXPECT_EQ(selector.currentLanguage(), c.current) << c.name;
            EXPECT_EQ(loadResourceString(kRestart), c.restartText) << c.name;
        }
        EXPECT_EQ(loadResourceString(kRestart), "Please restart application to take effect.")
            << c.name << ": the selector gives the built-in texts back";
        EXPECT_EQ(store.getInt("", "LanguageId", 0), c.stored)
            << c.name << ": the stored value is not rewritten";
    }
}

TEST_F(LanguageTest, TheLanguageCommandStoresAndAnnouncesInThePickedLanguage) {
    writeLanguage(folder, "DEU", 0x0407);
    writeLanguage(folder, "FRA", 0x040C);
    folder.write("lang/talvorXX.lang", "LanguageId=0x0410\n"); // not three letters
    folder.write("lang/talvorBAD.lang", "no language here\n"); // declares none: not listed
    testsupport::RecordingReporter reporter;
    UiLanguageSelector selector(profile, languages(), "talvor");
    selector.loadStartupLanguage();
    // After the first file fails, startup does not go on to DEU but keeps the program's own
    // language.
    ASSERT_EQ(selector.currentLanguage(), 0x0409) << "BAD.lang sorts first and declares nothing";

    selector.findLanguageDlls();
    // The own language leads and the files follow in name order. Menu commands are offsets into
    // this list, so + 2 below picks 0x040C.
    ASSERT_EQ(selector.languages(), (std::vector<std::uint16_t>{0x0409, 0x0407, 0x040C}));

    selector.onLanguageCommand(UiLanguageSelector::kFirstLanguageCommand + 2);
    EXPECT_EQ(profile.getInt("", "LanguageId", 0), 0x040C);
    EXPECT_EQ(selector.currentLanguage(), 0x0409) << "the running program keeps its language";
    EXPECT_EQ(loadResourceString(kRestart), "Please restart application to take effect.");

    selector.onLanguageCommand(UiLanguageSelector::kFirstLanguageCommand); // the current one
    EXPECT_EQ(profile.getInt("", "LanguageId", 0), 0x0409);
    // The list has offsets 0 to 2, so + 3 is one past its end. Such commands neither store nor
    // report anything, which is why only two reports are expected.
    selector.onLanguageCommand(UiLanguageSelector::kFirstLanguageCommand + 3); // outside the list
    selector.onLanguageCommand(12);
    EXPECT_EQ(profile.getInt("", "LanguageId", 0), 0x0409);

    const auto reports = reporter.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, ReportKind::Information);
    // The announcement is worded in the language just picked, although the running program still
    // uses the old one; the %1 of the file's text has been filled in.
    EXPECT_EQ(reports[0].second, "restart FRA TALVOR Vare");
    EXPECT_EQ(reports[1].second, "Please restart application to take effect.");
}

} // namespace

} // namespace talvor
