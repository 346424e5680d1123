/*
 * Checks that profiles and file types survive being saved as XML: each set is built in memory,
 * written to an element, compared with a golden file, read into a fresh object and printed again.
 * Small hand-written fragments then fix the reading rules for missing, unknown or conflicting
 * attributes. The remaining cases cover extension lookup, association through a map-backed
 * desktop, the nesting depth counted on raw text, and the order in which the model root destroys
 * its workspace and profiles. Registries own the profiles moved into them, so the tests go on
 * working with the references and indexes a registry hands back.
 */
#include "ProjectTestBed.h"
#include "project/files/FileTypesXml.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFileTypes.h"
#include "project/model/DesktopIntegration.h"
#include "project/model/ProjectModelRoot.h"
#include "project/servers/AdmServerGF.h"
#include "project/servers/AdmServerTC.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace talvor {
namespace {

using testsupport::expectGolden;

// The settings fragments as the dialogs write them, read back into a fresh registry.
TEST(ProfileXmlTest, CompilersReadBackEqual) {
    ProfileRegistry registry;
    auto old = std::make_unique<AdmCompiler>();
    old->setName("jdk8");
    old->setHomePath("/usr/lib/jvm/jdk8");
    old->addClasspathEntry("/usr/lib/jvm/jdk8/jre/lib/rt.jar");
    registry.addCompiler(std::move(old));
    auto current = std::make_unique<AdmCompiler>();
    // The ampersand here and the quotes in the custom command below need escaping in XML, so the
    // round trip covers that as well.
    current->setName("jdk17 & co");
    current->setHomePath("/usr/lib/jvm/jdk17");
    current->setCustomEdit(true);
    current->setCustomCommand("javac -Xlint \"-d\"");
    // The move leaves current empty, so the default is set from the reference to the object the
    // registry now owns.
    registry.setDefaultCompiler(&registry.addCompiler(std::move(current)));
    const TiXmlElement element = registry.compilersElement();
    expectGolden(printXml(element), "compilers.xml");

    // The default must come back as this registry's own second compiler, not as a pointer into the
    // first registry. Comparing the printed elements then covers the attributes that have no
    // assertion of their own.
    ProfileRegistry reread;
    reread.readCompilers(element);
    ASSERT_EQ(reread.compilers().size(), 2u);
    EXPECT_EQ(reread.defaultCompiler(), reread.compilers()[1].get());
    EXPECT_EQ(printXml(reread.compilersElement()), printXml(element));
}

TEST(ProfileXmlTest, CompilerReadingRules) {
    TiXmlDocument document;
    // Compiler a has no version, an odd flag value and a classpath element without a path; b and c
    // both claim to be the default, and c has no home path.
    ASSERT_TRUE(parseXmlText("<compilers>"
                             "<compiler name=\"a\" homepath=\"/j/a\" isCustomEdit=\"yes\" customcommand=\"\">"
                             "<classpath path=\"./lib/x.jar\"/><classpath/></compiler>"
                             "<compiler version=\"010100\" name=\"b\" homepath=\"/j/b\" default=\"1\"/>"
                             "<compiler version=\"010100\" name=\"c\" default=\"1\"/>"
                             "</compilers>",
                             document)
                    .loaded());
    ProfileRegistry registry;
    registry.readCompilers(*document.RootElement());
    // The missing home path does not drop c: all three elements become compilers.
    ASSERT_EQ(registry.compilers().size(), 3u);
    const AdmCompiler& a = *registry.compilers()[0];
    // The value "yes", given here with an empty command, does not switch custom editing on.
    EXPECT_FALSE(a.isCustomEdit());
    // A file before version 1.0.3 would add jre/lib/rt.jar, but only when it exists.
    ASSERT_EQ(a.getClasspathEntries().size(), 1u);
    // The leading "./" is resolved against the compiler's home: /j/a and ./lib/x.jar give
    // /j/a/lib/x.jar. The classpath element without a path gave no entry, hence the count of one.
    EXPECT_EQ(a.getClasspathEntries()[0]->getPath(), "/j/a/lib/x.jar");
    // The first element marked default wins.
    EXPECT_EQ(registry.defaultCompiler()->getName(), "b");
}

TEST(ProfileXmlTest, ServersReadBackEqual) {
    ProfileRegistry registry;
    registry.setTomcatDefaultHome("/opt/tomcat");
    auto preinstalled = registry.newServer(AdmServer::kTomcat);
    preinstalled->setName("Pre-installed");
    // This profile takes index 0 in the first registry but is left out of the XML, so what is read
    // back sits one index lower than what was written.
    preinstalled->setPreInstalled(true);
    registry.addServer(std::move(preinstalled));
    auto tomcat = registry.newServer(AdmServer::kTomcat);
    tomcat->setName("Tomcat 10");
    tomcat->setHomePath("/usr/share/tomcat10");
    // Without this the entries a new Tomcat profile starts with would be written too, and the
    // count of two below would not hold.
    tomcat->clearClasspathEntries();
    tomcat->addClasspathEntry("/usr/share/tomcat10/lib/servlet-api.jar");
    tomcat->addClasspathEntry("./lib/jsp-api.jar");
    // The instance folder belongs to the Tomcat class. A cast to a reference throws on a wrong
    // type, so the test also fails if the registry makes another kind of server for kTomcat.
    dynamic_cast<AdmServerTC&>(*tomcat).setInstanceFolder("/home/u/tomcat base");
    registry.addServer(std::move(tomcat));
    auto glassFish = registry.newServer(AdmServer::kGlassFish);
    glassFish->setName("GlassFish");
    glassFish->setHomePath("/opt/glassfish");
    glassFish->setPort(4848);
    registry.setDefaultServer(&registry.addServer(std::move(glassFish)));
    const TiXmlElement element = registry.serversElement();
    expectGolden(printXml(element), "servers.xml");

    ProfileRegistry reread;
    // The default home is set before reading, as it was before the first servers were created, so
    // both registries start from the same defaults.
    reread.setTomcatDefaultHome("/opt/tomcat");
    reread.readServers(element);
    // The pre-installed profile is not written; "iDefault" counted it.
    ASSERT_EQ(reread.servers().size(), 2u);
    // A Tomcat element's entries replace the new profile's defaults; one relative to the home stays
    // as typed. The instance folder comes back.
    ASSERT_EQ(reread.servers()[0]->getClasspathEntries().size(), 2u);
    EXPECT_EQ(reread.servers()[0]->getClasspathEntries()[1]->getPath(), "./lib/jsp-api.jar");
    EXPECT_EQ(dynamic_cast<const AdmServerTC&>(*reread.servers()[0]).getInstanceFolder(),
              "/home/u/tomcat base");
    // With an instance folder set, the base path is that folder and not the home
    // /usr/share/tomcat10.
    EXPECT_EQ(dynamic_cast<const AdmServerTC&>(*reread.servers()[0]).basePath(), "/home/u/tomcat base");
    EXPECT_EQ(reread.servers()[0]->getServerType(), AdmServer::kTomcat);
    EXPECT_EQ(reread.servers()[1]->getServerType(), AdmServer::kGlassFish);
    // Indexes 0 and 1 here answer to 1 and 2 there, because the pre-installed server was first and
    // was not written.
    EXPECT_TRUE(reread.servers()[0]->equals(*registry.servers()[1]));
    EXPECT_TRUE(reread.servers()[1]->equals(*registry.servers()[2]));
    // Saved again unchanged, it reads the same, entries included (no growth by the defaults).
    ProfileRegistry third;
    third.setTomcatDefaultHome("/opt/tomcat");
    third.readServers(reread.serversElement());
    EXPECT_EQ(printXml(third.serversElement()), printXml(reread.serversElement()));
}

TEST(ProfileXmlTest, ServerReadingRules) {
    TiXmlDocument document;
    ASSERT_TRUE(parseXmlText("<servers>"
                             "<server type=\"1\" name=\"t\" cmdStartup=\"\"/>"
                             "<server type=\"9\" name=\"base\"/>"
                             "<server name=\"untyped\"/>"
                             "<server type=\"2\" name=\"after the stop\"/>"
                             "</servers>",
                             document)
                    .loaded());
    ProfileRegistry registry;
    registry.readServers(*document.RootElement());
    // Four elements give two servers: the one without a type ends the reading, so the valid one
    // behind it is not reached.
    ASSERT_EQ(registry.servers().size(), 2u);
    // An empty cmdStartup does not blank the command; the default stands, with the home still a
    // placeholder.
    EXPECT_EQ(registry.servers()[0]->getStartupCommand(), "[$HOME]/bin/catalina.sh run");
    // The unknown type 9 is kept as a generic server instead of being dropped or ending the
    // reading.
    EXPECT_EQ(registry.servers()[1]->getServerType(), AdmServer::kGeneric);
    // No "iDefault": the first.
    EXPECT_EQ(registry.defaultServer(), registry.servers()[0].get());

    // The default by name wins over a count that a missing bundled profile has shifted.
    TiXmlDocument named;
    // The two defaults disagree on purpose: counted from zero, iDefault 1 is g, while the name
    // says b.
    ASSERT_TRUE(
        parseXmlText("<servers iDefault=\"1\" default=\"b\">"
                     "<server type=\"1\" name=\"b\"/><server type=\"2\" name=\"g\" domain=\"d2\" user=\"u\"/>"
                     "</servers>",
                     named)
            .loaded());
    ProfileRegistry byName;
    byName.readServers(*named.RootElement());
    EXPECT_EQ(byName.defaultServer(), byName.servers()[0].get());
    // The cast throws unless type 2 produced a GlassFish server, the class that holds the domain
    // and the admin user.
    const auto& glassFish = dynamic_cast<const AdmServerGF&>(*byName.servers()[1]);
    EXPECT_EQ(glassFish.getDomain(), "d2");
    EXPECT_EQ(glassFish.getAdminUser(), "u");
}

TEST(FileTypesTest, DefaultsWriteAndReadBack) {
    AdmFileTypes types;
    // Without a settings document the built-in list is loaded, 13 types in a fixed order that the
    // indexes 6 and 3 below rely on.
    FileTypesXml::load(types, nullptr);
    ASSERT_EQ(types.types().size(), 13u);
    const TiXmlElement element = FileTypesXml::write(types);
    expectGolden(printXml(element), "filetypes.xml");
    EXPECT_TRUE(types.types()[6]->isProductType());
    EXPECT_FALSE(types.types()[3]->isProductType());

    TiXmlDocument settings;
    TiXmlElement root("settings");
    TiXmlElement options("options");
    // InsertEndChild adds a copy, so the tree is built from the inside out: a change to options
    // after it has gone into root would not reach the document. For the same reason the FileTypes
    // element is later cleared through the document's own nodes and not through the local element.
    options.InsertEndChild(element);
    root.InsertEndChild(options);
    settings.InsertEndChild(root);
    AdmFileTypes reread;
    FileTypesXml::load(reread, &settings);
    EXPECT_EQ(printXml(FileTypesXml::write(reread)), printXml(element));

    // An element without types gives none; a settings file without it the defaults.
    settings.RootElement()->FirstChildElement("options")->FirstChildElement("FileTypes")->Clear();
    // reread still holds the types of the load before, so the empty result also shows that a load
    // replaces the list and does not add to it.
    FileTypesXml::load(reread, &settings);
    EXPECT_TRUE(reread.types().empty());
}

TEST(FileTypesTest, LookupsMatchWholeExtensions) {
    AdmFileTypes types;
    types.setDefaults();
    // Mixed claims two extensions that HTML Page already has. It is added last, so the first two
    // table rows show that the earlier type wins.
    types.addType(std::make_unique<AdmFileType>("Mixed", "html;;htm;;"));
    struct Case {
        const char* extension;
        const char* type; // nullptr: none
    };
    // "ml" is the tail of "html" and must not match, "HTML" differs in case, and "jar;war" is two
    // extensions in one string. All three would slip through a looser search.
    const Case cases[] = {
        {"html", "HTML Page"}, {"htm", "HTML Page"},      {"ml", nullptr},
        {"HTML", nullptr},     {"war", "JavaTM Archive"}, {"text", "Plain Text Document"},
        {"", nullptr},         {"jar;war", nullptr},
    };
    for (const Case& c : cases) {
        const AdmFileType* found = types.findByExtension(c.extension);
        // The std::string on the right makes this a comparison of text, not of pointers. A lookup
        // without a result is shown as "none" on both sides.
        EXPECT_EQ(found ? found->getName().c_str() : "none", std::string(c.type ? c.type : "none"))
            << c.extension;
    }
    // The list "html;;htm;;" splits into two extensions; its empty parts are dropped.
    EXPECT_EQ(types.types().back()->getExtensionList(), (std::vector<std::string>{"html", "htm"}));
}

// Associations kept in a map, one extension failing.
class FakeDesktop : public DesktopIntegration {
public:
    bool associate(const std::string& extension, const std::string& id, const std::string&, bool productIcon,
                   std::string* error) override {
        // The refusal comes before either map is touched, so a failed extension leaves no entry
        // behind. The caller may pass no error string.
        if (extension == failing) {
            if (error)
                *error = "no access";
            return false;
        }
        registered[extension] = id;
        icons[extension] = productIcon;
        return true;
    }
    bool unassociate(const std::string& extension, const std::string& id) override {
        // An extension held under another id keeps it, and the call still reports success.
        if (registered[extension] == id)
            registered.erase(extension);
        return true;
    }
    bool isAssociated(const std::string& extension, const std::string& prefix) override {
        const auto found = registered.find(extension);
        // A prefix is enough, so an id such as TALVOR.Document.log counts although it ends in the
        // extension.
        return found != registered.end() && found->second.starts_with(prefix);
    }
    bool openUrl(const std::string&, std::string*) override { return false; }
    std::map<std::string, std::string> registered;
    std::map<std::string, bool> icons;
    std::string failing;
};

TEST(FileTypesTest, AssociationStates) {
    FakeDesktop desktop;
    AdmFileType plain("Plain Text Document", "txt;log;text");
    // The states checked here are 0 for no extension associated, 1 for all of them and 2 for some.
    EXPECT_EQ(plain.getAssociationState(desktop), 0);
    std::string error;
    ASSERT_TRUE(plain.associate("log", desktop, &error));
    EXPECT_EQ(desktop.registered["log"], "TALVOR.Document.log");
    EXPECT_EQ(plain.getAssociationState(desktop), 2);
    desktop.failing = "text";
    // The extensions are taken in list order: txt and log go through, then text fails and its
    // error is passed up. Nothing already associated is rolled back.
    EXPECT_FALSE(plain.associateAll(desktop, &error));
    EXPECT_EQ(error, "no access");
    // txt came before the failure and stays.
    EXPECT_EQ(desktop.registered.count("txt"), 1u);
    desktop.failing.clear();
    ASSERT_TRUE(plain.associateAll(desktop, &error));
    EXPECT_EQ(plain.getAssociationState(desktop), 1);
    EXPECT_FALSE(desktop.icons["txt"]);
    ASSERT_TRUE(plain.unassociateAll(desktop));
    EXPECT_EQ(plain.getAssociationState(desktop), 0);
    AdmFileType project("TALVOR Java Project File", "cpj");
    ASSERT_TRUE(project.associateAll(desktop, &error));
    EXPECT_TRUE(desktop.icons["cpj"]);
    // An empty list counts as not associated, although "all of its extensions are associated"
    // would hold for it too.
    EXPECT_EQ(AdmFileType("Empty", "").getAssociationState(desktop), 0);
}

TEST(XmlInputTest, NestingDepthIsMeasuredWithoutParsing) {
    struct Case {
        const char* text;
        int depth;
    };
    // Depth counts open elements, so a self-closing one adds nothing and unclosed ones still
    // count. Text in quotes, comments and CDATA is skipped: in the last row neither the quoted >
    // nor the quoted /> ends the tag, so a and b give 2.
    const Case cases[] = {
        {"", 0},
        {"<a/>", 0},
        {"<a></a>", 1},
        {"<a><b x=\"<c>\"><c/></b></a>", 2},
        {"<?xml version=\"1.0\"?><!-- <x><y> --><a><![CDATA[<b><c>]]></a>", 1},
        {"<a><b><c>", 3},
        {"<a x='>' y=\"/>\"><b>", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlNestingDepth(c.text), c.depth) << c.text;
}

TEST(ModelRootTest, ProjectsGoBeforeTheProfilesTheyPointInto) {
    testsupport::ScriptedPrompter prompter;
    auto root = std::make_unique<ProjectModelRoot>();
    EXPECT_STREQ(kDefaultPackageText, "(Default package)");
    ProjectServices services{root->profiles(), prompter};
    auto jdk = std::make_unique<AdmCompiler>();
    jdk->setName("jdk");
    AdmCompiler& compiler = root->profiles().addCompiler(std::move(jdk));

    // A workspace stand-in whose destructor still reads its project's profile.
    std::string seenName;
    struct Workspace : AdmContainer {
        Workspace(ProjectServices& services, std::string& seen) : project(services), seenName(seen) {}
        // A destructor's body runs before the members are destroyed, so project still exists here.
        // The compiler it points to lives in the root's profiles and must still exist as well. The
        // name goes into a string of the test, which outlives the workspace.
        ~Workspace() override { seenName = project.getAssignedCompiler()->getName(); }
        AdmAppProject project;
        std::string& seenName;
    };
    auto workspace = std::make_unique<Workspace>(services, seenName);
    workspace->project.setCompiler(&compiler);
    root->setWorkspace(std::move(workspace));
    // A profile freed first would be reported here under the sanitizer, or read as another name.
    root.reset();
    // The string starts out empty, so the name also proves that the destructor ran.
    EXPECT_EQ(seenName, "jdk");
}

} // namespace
} // namespace talvor
