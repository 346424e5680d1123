/*
 * Pins down the rules behind the profile lists without opening a dialog. The rules are static
 * functions of a template over a profile class and its traits, so the JDK, server and run lists
 * share one interface and differ through their traits. A caller passes in the list and the current
 * default and gets back a refusal reason, a new default or a yes or no. Sorting is split in two:
 * ProfileSortState remembers the clicked column and direction, while sortedRowOrder returns row
 * indices and leaves the texts where they are.
 */
#include "dialogs/ProfileListRules.h"
#include "dialogs/ProfileTraits.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/servers/AdmServerTC.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

// The suffix goes onto the source's full name even if that name is itself a copy, so "Run -
// Copy(1)" yields "Run - Copy(1) - Copy(1)" and not the next number of "Run".
TEST(ProfileListRulesTest, DuplicateTakesTheFirstFreeNumberIgnoringCase) {
    struct Case {
        std::vector<std::string> names;
        std::string source;
        std::string expected;
    } cases[] = {
        {{"Run"}, "Run", "Run - Copy(1)"},
        {{"Run", "Run - Copy(1)"}, "Run", "Run - Copy(2)"},
        {{"Run", "Run - Copy(1)", "Run - Copy(2)"}, "Run - Copy(1)", "Run - Copy(1) - Copy(1)"},
        // Taken regardless of case.
        {{"Run", "run - copy(1)"}, "Run", "Run - Copy(2)"},
        // Two names that differ in case may both exist; the copy avoids both.
        {{"Tomcat", "tomcat", "tomcat - Copy(1)"}, "Tomcat", "Tomcat - Copy(2)"},
        // A later name taking an earlier number: the scan restarts, so 3 after 1 and 2 are found.
        {{"JDK 6 - Copy(2)", "JDK 6", "JDK 6 - COPY(1)"}, "JDK 6", "JDK 6 - Copy(3)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(duplicateProfileName(c.names, c.source, " - Copy(%d)"), c.expected) << c.source;
}

TEST(ProfileListRulesTest, DeleteRefusalsPerList) {
    using JdkRules = ProfileListRules<AdmCompiler, JdkProfileTraits>;
    using ServerRules = ProfileListRules<AdmServer, ServerProfileTraits>;
    using RunRules = ProfileListRules<AdmRunProfile, RunProfileTraits>;

    AdmCompiler jdkA, jdkB;
    EXPECT_EQ(JdkRules::deleteRefusal(jdkA, &jdkA), DeleteRefusal::Default);
    // The active project's JDK may go (the default takes its place); only the default is kept.
    EXPECT_EQ(JdkRules::deleteRefusal(jdkB, &jdkA), DeleteRefusal::None);

    // The second argument is the list's default. Here bundled is refused by its own flag while
    // another server is the default, and on the third call other passes because it is neither
    // preinstalled nor the default.
    AdmServerTC bundled, other;
    bundled.setPreInstalled(true);
    EXPECT_EQ(ServerRules::deleteRefusal(bundled, &other), DeleteRefusal::PreInstalled);
    EXPECT_EQ(ServerRules::deleteRefusal(other, &other), DeleteRefusal::Default);
    EXPECT_EQ(ServerRules::deleteRefusal(other, &bundled), DeleteRefusal::None);

    AdmAppRunProfile run(nullptr), mine(nullptr);
    run.setBuiltIn(true);
    EXPECT_EQ(RunRules::deleteRefusal(run, nullptr), DeleteRefusal::BuiltIn);
    // Only "Run" stays: the active profile may go, "Run" takes its place.
    EXPECT_EQ(RunRules::deleteRefusal(mine, nullptr), DeleteRefusal::None);
}

TEST(ProfileListRulesTest, TheOnlyProfileBecomesTheDefaultAndAnExistingDefaultStays) {
    using Rules = ProfileListRules<AdmCompiler, JdkProfileTraits>;
    std::vector<std::unique_ptr<AdmCompiler>> list;
    // An empty list has no default to offer, so the result is null and callers must be ready for
    // that.
    EXPECT_EQ(Rules::defaultAfterChange(list, nullptr), nullptr);
    list.push_back(std::make_unique<AdmCompiler>());
    EXPECT_EQ(Rules::defaultAfterChange(list, nullptr), list[0].get());
    list.push_back(std::make_unique<AdmCompiler>());
    EXPECT_EQ(Rules::defaultAfterChange(list, list[1].get()), list[1].get());
    // With two profiles and no default the rule does not pick one, unlike the single-profile case
    // above.
    EXPECT_EQ(Rules::defaultAfterChange(list, nullptr), nullptr);
}

TEST(ProfileListRulesTest, NamesAreTakenWhenTheirTrimmedTextsMatchExactly) {
    using Rules = ProfileListRules<AdmCompiler, JdkProfileTraits>;
    std::vector<std::unique_ptr<AdmCompiler>> list;
    for (const char* name : {"JDK 17", " Old "}) {
        list.push_back(std::make_unique<AdmCompiler>());
        list.back()->setName(name);
    }
    EXPECT_TRUE(Rules::nameTaken(list, nullptr, "JDK 17"));
    EXPECT_TRUE(Rules::nameTaken(list, nullptr, "Old"));
    // Case counts here, while duplicateProfileName ignores it when it looks for a free number.
    EXPECT_FALSE(Rules::nameTaken(list, nullptr, "jdk 17"));
    // The edited profile keeps its own name.
    EXPECT_FALSE(Rules::nameTaken(list, list[0].get(), "JDK 17"));
}

TEST(ProfileListRulesTest, HeaderClicksSortAscendingThenDescending) {
    ProfileSortState sort;
    sort.click(0);
    EXPECT_EQ(sort.column, 0);
    EXPECT_TRUE(sort.ascending);
    sort.click(0);
    EXPECT_FALSE(sort.ascending);
    sort.click(1);
    EXPECT_EQ(sort.column, 1);
    EXPECT_TRUE(sort.ascending);

    // Case is ignored first and then decides between "Alpha" and "alpha", so those two swap with
    // the direction. The identical "beta" rows 0 and 4 keep their list order both ways, which is
    // why the descending result is not the ascending one reversed.
    const std::vector<std::string> texts = {"beta", "Alpha", "alpha", "Gamma", "beta"};
    EXPECT_EQ(sortedRowOrder(texts, true), (std::vector<std::size_t>{1, 2, 0, 4, 3}));
    EXPECT_EQ(sortedRowOrder(texts, false), (std::vector<std::size_t>{3, 0, 4, 2, 1}));
}

} // namespace
} // namespace talvor
