/*
 * Exercises the process-wide symbols database: finding main methods, the shared array class,
 * resolving dotted type names, and registering package managers. The last two tests plug in a fake
 * package manager that answers from an in-memory package table and class map, both filled by the
 * test. Since every test works on the same global database, what one leaves behind is visible to
 * the next. A test that registers a fake must therefore remove it before the fake, a local
 * variable, is destroyed.
 */
#include "symbols/SymbolsDatabase.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/PackageLayer.h"
#include "symbols/SymbolsLockState.h"

#include "SymbolTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace talvor {

namespace {

using ClassRef = antlr_improved::RefCount<ClassInfo>;
using SymbolRef = SymbolsTable::SymbolRef;

std::string nameText(const String& value) {
    return value.toStdString();
}

// A package manager of a few packages, each with classes by class-file base name.
class FakeLayer : public PackageLayer {
public:
    SymbolsTable& packageTable() override { return packages; }
    // Compares by address, not by name, so a package of the same name held by another manager is
    // not owned here.
    bool ownsPackage(const LSymbol& package) const override {
        for (const SymbolRef& known : packages.symbols()) {
            if (known.get() == &package)
                return true;
        }
        return false;
    }
    // An unknown package or class gives an empty reference, which lets the caller go on to another
    // reading of the name.
    SymbolRef findType(const LSymbol& package, const String& simpleName) override {
        const auto it = classes.find(nameText(package.name) + "/" + nameText(simpleName));
        return it == classes.end() ? SymbolRef() : SymbolRef(it->second);
    }
    // The new package is handed back without being entered in `packages`, so `ownsPackage` does
    // not report it.
    SymbolRef makePackage(const String& dottedName) override {
        SymbolRef made(new symboltest::TestPackage(""));
        made->name = dottedName;
        return made;
    }
    void addCorePackages() override { ++coreHandOvers; }
    void corePackagesOutdated() override {}
    void stop() override {}
    void joinWorkers() override {}

    // Adds the class with internal name `internal` ("java/util/Map$Entry") to its package.
    ClassRef addClass(const std::string& packageName, const std::string& internal) {
        // Classes of one package share one symbol: adding Map and then Map$Entry to java.util
        // creates the package only once.
        SymbolRef package = packages.find(SymbolsTable::Key{String(packageName), nullptr, 0});
        if (!package) {
            package = SymbolRef(new symboltest::TestPackage(packageName.c_str()));
            packages.add(package);
        }
        ClassRef cls(new ClassInfo());
        cls->setQualifiedName(QualifiedName(String(internal), true));
        cls->package = package.get();
        cls->owner = package.get();
        // Takes what follows the last slash: "java/util/Map$Entry" gives "Map$Entry", stored under
        // "java.util/Map$Entry". Without a slash, `rfind` gives npos, and adding 1 wraps to 0, so
        // the whole name is kept.
        const std::string base = internal.substr(internal.rfind('/') + 1);
        classes[packageName + "/" + base] = cls;
        return cls;
    }

    SymbolsTable packages;
    // Keyed by dotted package name, a slash, and the class-file base name; `findType` must build
    // the same key.
    std::map<std::string, ClassRef> classes;
    // Counts calls to `addCorePackages`, so a test can tell a repeated registration from a first
    // one.
    int coreHandOvers = 0;
};

antlr_improved::RefCount<MethodInfo> mainMethod(std::initializer_list<int> bits, int resultKind) {
    JavaModifiers modifiers;
    for (int bit : bits)
        modifiers.set(bit);
    antlr_improved::RefCount<MethodInfo> method(new MethodInfo(String("main"), modifiers));
    method->returnType = TypeSpec(resultKind);
    return method;
}

TEST(SymbolsDatabaseTest, MainMethodsAreThePublicStaticVoidOnes) {
    ClassInfo app;
    app.setQualifiedName(QualifiedName(String("app.App"), false));
    const auto good =
        app.addMethod(mainMethod({JavaModifiers::Public, JavaModifiers::Static}, TypeSpec::Void));
    // This one takes an int, yet it is expected among the results: parameters do not decide what
    // counts as a main method.
    auto withArgs = mainMethod({JavaModifiers::Public, JavaModifiers::Static}, TypeSpec::Void);
    withArgs->addNewParameter(JavaModifiers(), NullString, TypeSpec(TypeSpec::Int));
    const auto alsoGood = app.addMethod(withArgs);
    // Fails only for lack of static. Its long parameter keeps its signature apart from the other
    // two in `app`.
    app.addMethod([] {
        auto m = mainMethod({JavaModifiers::Public}, TypeSpec::Void);
        m->addNewParameter(JavaModifiers(), NullString, TypeSpec(TypeSpec::Long));
        return m;
    }());
    ClassInfo other;
    other.addMethod(mainMethod({JavaModifiers::Public, JavaModifiers::Static}, TypeSpec::Int));
    ClassInfo hidden;
    hidden.addMethod(mainMethod({JavaModifiers::Static}, TypeSpec::Void));

    const ArrayBase found = SymbolsDatabase::global().findMainMethods();
    std::vector<const Object*> mains;
    for (int i = 0; i < found.size(); ++i)
        mains.push_back(found.at(i).get());
    // The size together with the two finds below pins the result to exactly these two methods.
    EXPECT_EQ(mains.size(), 2u);
    EXPECT_NE(std::find(mains.begin(), mains.end(), good.get()), mains.end());
    EXPECT_NE(std::find(mains.begin(), mains.end(), alsoGood.get()), mains.end());
    // The lookup by name applies no filter: three methods in `app` and one each in `other` and
    // `hidden` make five. Another live symbol called main in this process would upset the count.
    EXPECT_EQ(SymbolsDatabase::global().findSymbolsByName(String("main")).size(), 5);
}

TEST(SymbolsDatabaseTest, ArrayClassIsBuiltOnceWithItsLengthField) {
    SymbolsDatabase& database = SymbolsDatabase::global();
    const ClassRef array = database.getArrayClass();
    EXPECT_EQ(database.getArrayClass().get(), array.get());
    // Must be a fatal check, because `front()` on the next line is undefined for an empty table.
    ASSERT_EQ(array->fieldTable.count(), 1);
    EXPECT_EQ(nameText(array->fieldTable.symbols().front()->getDeclarationText(0)), "public int length;");
    EXPECT_EQ(array->getPackage(), database.getDefaultPackage().get());
    EXPECT_EQ(nameText(array->getPackage()->name), "");
}

TEST(SymbolsDatabaseTest, QualifiedTypeNamesResolveThroughPackagesAndMemberClasses) {
    SymbolsDatabase& database = SymbolsDatabase::global();
    FakeLayer layer;
    const ClassRef map = layer.addClass("java.util", "java/util/Map");
    const ClassRef entry = layer.addClass("java.util", "java/util/Map$Entry");
    const ClassRef user = layer.addClass("app", "app/User");
    const ClassRef local = layer.addClass("app", "app/Map");
    database.addPackageManager(&layer);
    // Registering the same manager again must not hand over the core packages a second time.
    database.addPackageManager(&layer);
    EXPECT_EQ(layer.coreHandOvers, 1);

    struct Case {
        const char* name;
        const ClassInfo* expected;
    };
    // The layer knows Entry only as "Map$Entry", so the first case needs the last dot read as a
    // member-class separator. Plain "Map" must give app/Map, as `user` lives in app, and not the
    // class in java.util.
    const Case cases[] = {
        {"java.util.Map.Entry", entry.get()},
        {"java.util.Map", map.get()},
        {"User", user.get()},
        {"Map", local.get()},
        {"java.util.Missing", nullptr},
        {"nowhere.Map", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveQualifiedTypeName(user.get(), QualifiedName(String(c.name), false), nullptr).get(),
                  c.expected)
            << c.name;
    // With no class to start from, a simple name has no package to be looked up in.
    EXPECT_FALSE(resolveQualifiedTypeName(nullptr, QualifiedName(String("User"), false), nullptr));
    database.removePackageManager(&layer);
    for (const auto& [name, cls] : layer.classes)
        cls->owner = nullptr;
}

TEST(SymbolsDatabaseTest, RegisteredManagersAreVisitedOnceEach) {
    SymbolsDatabase& database = SymbolsDatabase::global();
    FakeLayer first;
    FakeLayer second;
    FakeLayer gone;
    first.addClass("a", "a/A");
    // `first` comes twice and `gone` is taken out again, leaving two managers to visit.
    for (FakeLayer* layer : {&first, &second, &gone, &first})
        database.addPackageManager(layer);
    database.removePackageManager(&gone);

    // Stays in scope until the test ends, so the visits, the nested lookup and the removals below
    // all run under it.
    platform::SingleLock writing(database.lockState().writeMutex, true);
    std::vector<const PackageLayer*> seen;
    const std::size_t visited = database.forEachPackageManager([&](PackageLayer& layer) {
        seen.push_back(&layer);
        // A visited manager may call back into the database.
        EXPECT_EQ(database.layerOwning(*first.packages.symbols().front()), &first);
    });
    // The returned number must match the callback's own tally.
    EXPECT_EQ(visited, seen.size());
    // Both lists are sorted by address because the test does not depend on the visiting order; a
    // duplicate visit would still show up as an extra element.
    std::sort(seen.begin(), seen.end());
    std::vector<const PackageLayer*> expected{&first, &second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    database.removePackageManager(&first);
    database.removePackageManager(&second);
    // Zero also requires that earlier tests in the same process have removed their managers.
    EXPECT_EQ(database.forEachPackageManager([](PackageLayer&) {}), 0U);
}

} // namespace

} // namespace talvor
