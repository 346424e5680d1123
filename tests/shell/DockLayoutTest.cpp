/*
 * Tests the arrangement of the docking panes and the file that stores it. A DockLayout starts from
 * the defaults for normal or run mode, is changed through the pane pointers that find returns, and
 * travels to XML and back; fromXml gives nothing when the XML breaks a rule. LayoutFile holds one
 * section for each of the two modes in a single file, and readOrDefault falls back to that mode's
 * defaults. Equality of whole layouts is the measure of a faithful round trip.
 */
#include "shell/DockLayout.h"
#include "shell/LayoutFile.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>

namespace talvor {

namespace {

using namespace talvor;

TEST(DockLayoutTest, DefaultsPutTheEightPanesInTheirGroups) {
    const DockLayout normal = DockLayout::defaults(DockLayout::kNormal);
    ASSERT_EQ(normal.panes().size(), 8u);
    // A group is known by the id of one of its panes, so these three ids serve both as pane ids
    // and as group names.
    EXPECT_EQ(normal.groups(), (std::vector<int>{pane::kProjectManager, pane::kProperties, pane::kOutputs}));
    std::vector<int> left;
    for (const PaneState& p : normal.groupPanes(pane::kProjectManager)) {
        left.push_back(p.id);
        EXPECT_EQ(p.side, DockSide::Left);
    }
    EXPECT_EQ(left,
              (std::vector<int>{pane::kProjectManager, pane::kOutline, pane::kPackageView, pane::kAntView}));
    // Four panes on the left and three here leave the properties pane alone in its group, which
    // makes up the eight.
    EXPECT_EQ(normal.groupPanes(pane::kOutputs).size(), 3u);
    // The properties are open, docked right and kept in the right side bar; nothing else is there.
    const PaneState* properties = normal.find(pane::kProperties);
    EXPECT_TRUE(properties->shown && properties->sideBar);
    EXPECT_EQ(properties->side, DockSide::Right);
    for (const PaneState& p : normal.panes()) {
        EXPECT_TRUE(p.shown) << p.id;
        EXPECT_EQ(p.sideBar, p.id == pane::kProperties) << p.id;
    }

    // A run shows the outputs without search, bookmarks and properties.
    const DockLayout run = DockLayout::defaults(DockLayout::kRun);
    for (int id : {pane::kSearch, pane::kBookmarks, pane::kProperties}) {
        EXPECT_FALSE(run.find(id)->shown) << id;
    }
    EXPECT_TRUE(run.find(pane::kOutputs)->shown);

    // Maximized edit: every open pane into the side bars; a closed one stays closed.
    DockLayout maximized = run;
    maximized.hideIntoSideBars();
    for (const PaneState& p : maximized.panes()) {
        // Run mode has closed panes, so this one comparison covers both sides: an open pane must
        // move into a side bar and a closed one must stay out.
        EXPECT_EQ(p.sideBar, p.shown) << p.id;
        EXPECT_EQ(p.shown, run.find(p.id)->shown) << p.id;
    }
}

TEST(DockLayoutTest, XmlRoundTripsAndDamageIsRefused) {
    DockLayout layout = DockLayout::defaults(DockLayout::kNormal);
    layout.setPerspective("layout2|name=g61448;dir=4|");
    // The Ant view moved to the bottom group, and the bottom group to the right.
    PaneState* ant = layout.find(pane::kAntView);
    ant->group = pane::kOutputs;
    ant->order = 3;
    // All four panes of the group move together, since a group whose panes lie on two sides is
    // refused on reading, as a case below shows.
    for (int id : {pane::kOutputs, pane::kSearch, pane::kBookmarks, pane::kAntView}) {
        layout.find(id)->side = DockSide::Right;
        layout.find(id)->size = 333;
    }
    layout.find(pane::kBookmarks)->sideBar = true;
    layout.find(pane::kProperties)->sideBar = false;
    const auto back = DockLayout::fromXml(layout.toXml());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, layout);

    // A file written before side bars existed reads with every pane docked.
    TiXmlElement older = layout.toXml();
    for (TiXmlElement* child = older.FirstChildElement("Pane"); child != nullptr;
         child = child->NextSiblingElement("Pane")) {
        // A missing sidebar attribute is allowed and means docked, while one with a bad value,
        // such as 2 or yes, makes the whole layout unreadable.
        child->RemoveAttribute("sidebar");
    }
    const auto docked = DockLayout::fromXml(older);
    ASSERT_TRUE(docked.has_value());
    for (const PaneState& p : docked->panes()) {
        EXPECT_FALSE(p.sideBar) << p.id;
    }

    struct Case {
        const char* what;
        std::function<void(TiXmlElement&)> damage;
    };
    const Case cases[] = {
        {"a pane missing", [](TiXmlElement& e) { e.RemoveChild(e.FirstChildElement("Pane")); }},
        {"an unknown pane", [](TiXmlElement& e) { e.FirstChildElement("Pane")->SetAttribute("id", 4711); }},
        {"a pane twice",
         [](TiXmlElement& e) {
             // The second pane gets an id already used by another. The file still holds eight
             // panes, so counting them alone would not notice this.
             e.FirstChildElement("Pane")->NextSiblingElement()->SetAttribute("id", 61448);
         }},
        {"a bad side", [](TiXmlElement& e) { e.FirstChildElement("Pane")->SetAttribute("side", "up"); }},
        {"a huge size", [](TiXmlElement& e) { e.FirstChildElement("Pane")->SetAttribute("size", 99999999); }},
        {"no number", [](TiXmlElement& e) { e.FirstChildElement("Pane")->SetAttribute("order", "x"); }},
        {"a side bar neither on nor off",
         [](TiXmlElement& e) { e.FirstChildElement("Pane")->SetAttribute("sidebar", 2); }},
        {"a side bar that is no number",
         [](TiXmlElement& e) { e.FirstChildElement("Pane")->SetAttribute("sidebar", "yes"); }},
        {"a group on two sides",
         [](TiXmlElement& e) { e.FirstChildElement("Pane")->SetAttribute("side", "top"); }},
        {"a group named by a pane of another group",
         [](TiXmlElement& e) {
             // The third pane names 61477 as its group, but that pane itself belongs to another
             // group, so the name does not stand for a group of its own.
             e.FirstChildElement("Pane")->NextSiblingElement()->NextSiblingElement()->SetAttribute("group",
                                                                                                   61477);
         }},
    };
    for (const Case& c : cases) {
        TiXmlElement element = DockLayout::defaults(DockLayout::kNormal).toXml();
        c.damage(element);
        EXPECT_FALSE(DockLayout::fromXml(element).has_value()) << c.what;
    }
}

TEST(LayoutFileTest, BothSectionsAreWrittenAndAMissingOrDamagedFileGivesTheDefault) {
    testsupport::TemporaryFolder folder;
    // The cfg folder is not made here, so the first write has to create it along with the file.
    const LayoutFile file(folder.path() / "cfg/NormalLayout.xml");
    EXPECT_FALSE(file.read(DockLayout::kNormal));
    EXPECT_EQ(file.readOrDefault(DockLayout::kRun), DockLayout::defaults(DockLayout::kRun));
    EXPECT_EQ(LayoutFile::sectionName(0), "NormalSetting");
    EXPECT_EQ(LayoutFile::sectionName(1), "RunSetting");
    EXPECT_EQ(LayoutFile::sectionName(2), "");

    // Writing the normal layout keeps the run layout as stored, without applying either.
    DockLayout normal = DockLayout::defaults(DockLayout::kNormal);
    normal.find(pane::kProperties)->shown = true;
    ASSERT_TRUE(file.writeCurrent(DockLayout::kNormal, normal));
    DockLayout run = DockLayout::defaults(DockLayout::kRun);
    run.setPerspective("run-perspective");
    ASSERT_TRUE(file.writeCurrent(DockLayout::kRun, run));
    // The run layout was written last, so this read shows that the second write left the normal
    // section as it was.
    EXPECT_EQ(file.read(DockLayout::kNormal), normal);
    EXPECT_EQ(file.read(DockLayout::kRun), run);

    // Parsed with TinyXML directly, so the section and part names are checked without the help of
    // LayoutFile's own reader.
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(file.path().string()));
    const TiXmlElement* root = document.RootElement();
    ASSERT_EQ(root->ValueStr(), "Settings");
    for (const char* name : {"NormalSetting", "RunSetting"}) {
        const TiXmlElement* section = root->FirstChildElement(name);
        ASSERT_NE(section, nullptr) << name;
        for (const char* part : {"CommandBars", "Shortcuts", "Options", "DockingPane"}) {
            EXPECT_NE(section->FirstChildElement(part), nullptr) << name << "/" << part;
        }
    }

    for (const std::string& damaged : {std::string(), std::string("<Settings><NormalSetting>"),
                                       std::string("<Other/>"), std::string("\x01\x02 not xml")}) {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the read.
        std::ofstream(file.path(), std::ios::trunc) << damaged;
        EXPECT_FALSE(file.read(DockLayout::kNormal)) << damaged;
        EXPECT_EQ(file.readOrDefault(DockLayout::kNormal), DockLayout::defaults(DockLayout::kNormal));
    }
}

} // namespace

} // namespace talvor
