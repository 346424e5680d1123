/*
 * Checks the symbol classes for classes, interfaces, enums, type parameters and local variables by
 * building them in memory and comparing the texts, names, owners and counts they give. Small
 * helpers make modifier sets and named, reference-counted classes, and most expectations are
 * compared as whole declaration strings. Members added to a class also enter a symbols table
 * shared by the whole process, so tests that look there depend on names no other live symbol uses.
 * Several tests repeat a call or change a class after a first answer, to pin down what is kept and
 * what is worked out anew.
 */
#include "symbols/ClassInfo.h"
#include "symbols/EnumInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/InterfaceInfo.h"
#include "symbols/InternedPoolText.h"
#include "symbols/LocalVariableList.h"
#include "symbols/MethodInfo.h"
#include "symbols/TypeParameterInfo.h"

#include "support/ThrownCString.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace talvor {

namespace {

using ClassRef = antlr_improved::RefCount<ClassInfo>;

std::string classText(const String& value) {
    return value.toStdString();
}

JavaModifiers classModifiers(std::initializer_list<int> bits) {
    JavaModifiers set;
    for (int bit : bits)
        set.set(bit);
    return set;
}

// Pass a fresh heap object: the handle returned takes it over, and nobody here deletes it by hand.
// The name is given with dots, which goes with the false flag; slashed names are passed with true.
ClassRef named(ClassInfo* cls, const char* dottedName) {
    cls->setQualifiedName(QualifiedName(String(dottedName), false));
    return ClassRef(cls);
}

// An object standing for the local-variable records of a Code attribute.
class VariableRecord : public Object {
public:
    // Only the pointer is kept, so the text must outlive the record; a string literal does.
    explicit VariableRecord(const char* shown) : shown_(shown) {}
    String toString() const override { return String(shown_); }

private:
    const char* shown_;
};

TEST(ClassInfoTest, KindsAndModifierTexts) {
    ClassInfo annotation;
    // An annotation carries the Interface bit as well, yet its text must be "@interface " and not
    // "interface ".
    annotation.modifiers.set(JavaModifiers::Annotation);
    annotation.modifiers.set(JavaModifiers::Interface);
    EnumInfo colors;
    colors.modifiers.set(JavaModifiers::Final);
    InterfaceInfo shape;
    shape.modifiers.set(JavaModifiers::Public);
    shape.modifiers.set(JavaModifiers::Abstract);
    struct Case {
        const CodeUnit* unit;
        unsigned kind;
        const char* modifiers;
    };
    ClassInfo plain;
    plain.modifiers = classModifiers({JavaModifiers::Public, JavaModifiers::Abstract});
    TypeParameterInfo parameter(String("U"));
    // The kinds overlap as bits: 20 is 16 + 4, 52 is 32 + 16 + 4, 68 is 64 + 4 and 132 is 128 + 4.
    // The texts drop modifiers that were set but are implied: Abstract on the interface and Final
    // on the enum.
    const Case cases[] = {
        {&plain, 4, "public abstract class "},
        {&shape, 20, "public interface "},
        {&colors, 68, "enum "},
        {&annotation, 52, "@interface "},
        {&parameter, 132, ""},
    };
    for (const Case& c : cases) {
        const auto* symbol = dynamic_cast<const LSymbol*>(c.unit);
        EXPECT_EQ(c.unit->getKind(), c.kind);
        EXPECT_EQ(classText(symbol->getModifiersText(0)), c.modifiers) << c.kind;
    }
    // Neither class was given a superclass, so these are the defaults their constructors leave.
    EXPECT_EQ(classText(colors.superclassName.join(u'.')), "java.lang.Enum");
    EXPECT_EQ(classText(plain.superclassName.join(u'.')), "java.lang.Object");
}

TEST(ClassInfoTest, DeclarationTextOfAWholeClass) {
    ClassRef foo = named(new ClassInfo(), "pkg.Foo");
    foo->modifiers.set(JavaModifiers::Public);
    // Superclass and interface names go in with slashes, as class files write them, and come out
    // dotted; the "$" of Map$Entry becomes a dot too.
    foo->setSuperclassName(String("pkg/Bar"));
    foo->addInterfaceName(String("java/lang/Runnable"));
    foo->addInterfaceName(String("java/util/Map$Entry"));
    foo->addField(antlr_improved::RefCount<FieldInfo>(
        new FieldInfo(String("count"), classModifiers({JavaModifiers::Private}), TypeSpec(TypeSpec::Int))));
    antlr_improved::RefCount<MethodInfo> run(
        new MethodInfo(String("run"), classModifiers({JavaModifiers::Public})));
    run->returnType = TypeSpec(TypeSpec::Void);
    antlr_improved::RefCount<LocalVariableList> locals(new LocalVariableList());
    // The fields are start pc, length, slot, name and descriptor. The receiver is an ordinary
    // entry in slot 0, so "this" is printed among the locals of the body.
    locals->add({0, 5, 0, String("this"), String("Lpkg/Foo;")});
    locals->add({0, 5, 1, String("i"), String("I")});
    antlr_improved::RefCount<MethodCode> code(new MethodCode());
    code->localVariables = locals;
    run->setCodeAttribute(code);
    foo->addMethod(run);
    antlr_improved::RefCount<MethodInfo> size(
        new MethodInfo(String("size"), classModifiers({JavaModifiers::Public, JavaModifiers::Abstract})));
    // This method gets no code attribute, so its declaration must end in a semicolon, where run()
    // shows a body in braces.
    size->returnType = TypeSpec(TypeSpec::Int);
    foo->addMethod(size);
    // The array starts empty and the add makes it grow; the record's toString text then appears as
    // a line of its own after the methods.
    ArrayBase records = ArrayBase::withSize(0);
    records.add(ArrayBase::Element(
        new VariableRecord("public static class Inner { file name: pkg/Foo$Inner.class }")));
    foo->setInnerClasses(records);

    EXPECT_EQ(classText(foo->getDeclarationText(0)),
              "public class Foo extends pkg.Bar implements java.lang.Runnable, java.util.Map.Entry\n"
              "{\n"
              "    private int count;\n"
              "    public void run()\n"
              "    {\n"
              "        pkg.Foo this;\n"
              "        int i;\n"
              "    }\n"
              "    public abstract int size();\n"
              "    public static class Inner { file name: pkg/Foo$Inner.class }\n"
              "}\n");

    InterfaceInfo list;
    list.setQualifiedName(QualifiedName(String("java/util/List"), true));
    list.modifiers =
        classModifiers({JavaModifiers::Public, JavaModifiers::Interface, JavaModifiers::Abstract});
    // With an empty superclass name nothing is printed for it, and the "extends" expected below
    // introduces the superinterface instead, as Java writes it for interfaces.
    list.setSuperclassName(makeEmptyString());
    list.addInterfaceName(String("java/util/Collection"));
    EXPECT_EQ(classText(list.getDeclarationText(0)),
              "public interface List extends java.util.Collection\n{\n}\n");

    // A reset must clear the modifiers, superclass, interfaces, members and inner-class records
    // together; anything left over would show in this text.
    foo->reset(String("Foo"));
    EXPECT_EQ(classText(foo->getDeclarationText(0)), "class Foo\n{\n}\n");
}

TEST(LocalVariableListTest, EntriesReadBackAsAddedWithTheirTextsShared) {
    LocalVariableList locals;
    locals.add({3, 9, 2, String("count"), String("I")});
    // A null name here and an empty one in the next entry look alike when printed but must stay
    // distinct when read back.
    locals.add({0, 12, 0, String(), String("[Ljava/lang/String;")});
    locals.add({1, 1, 1, makeEmptyString(), String("J")});
    ASSERT_EQ(locals.size(), 3);

    const LocalVariableList::Entry first = locals.at(0);
    EXPECT_EQ(first.startPc, 3);
    EXPECT_EQ(first.length, 9);
    EXPECT_EQ(first.slot, 2);
    EXPECT_EQ(first.name.value(), u"count");
    // Addresses are compared, not contents: an equal copy of "count" would pass the check above
    // but fail this one.
    EXPECT_EQ(&first.name.value(), &InternedPoolText::intern(u"count").value()) << "one text for the process";
    EXPECT_EQ(first.descriptor.value(), u"I");
    EXPECT_EQ(locals.entryText(0).toStdString(), "int count");

    EXPECT_TRUE(locals.at(1).name.isNull()) << "a null name stays null";
    // Without a name the entry text is the type alone, with no trailing space.
    EXPECT_EQ(locals.entryText(1).toStdString(), "java.lang.String[]");
    EXPECT_FALSE(locals.at(2).name.isNull()) << "an empty name is not a null one";
    EXPECT_EQ(locals.at(2).name.length(), 0);
    EXPECT_EQ(locals.typeAt(2).kind(), TypeSpec::Long);
    // The index is checked at both ends: 3 is one past the last of three entries, and -1 lies
    // before the first.
    EXPECT_THROW(locals.at(3), std::out_of_range);
    EXPECT_THROW(locals.entryText(-1), std::out_of_range);
}

TEST(LocalVariableListTest, AListOverRecordsKeptElsewhereCopiesThemBeforeItGrows) {
    // Records hold pool ids in place of strings, so the texts must be interned before the array
    // can be filled.
    const LocalVariableList::Record kept[2] = {
        {0, 4, 0, InternedPoolText::idOf(u"this"), InternedPoolText::idOf(u"Lpkg/Foo;")},
        {1, 3, 1, InternedPoolText::idOf(u"n"), InternedPoolText::idOf(u"I")}};
    // The list starts out over the caller's array, which must stay alive while the list reads from
    // it. The array is const and has room for two, so the third entry added below needs storage of
    // the list's own.
    LocalVariableList locals(kept, 2);
    ASSERT_EQ(locals.size(), 2);
    EXPECT_EQ(locals.entryText(1).toStdString(), "int n");
    locals.add({2, 1, 2, String("d"), String("D")});
    ASSERT_EQ(locals.size(), 3);
    EXPECT_EQ(locals.entryText(0).toStdString(), "pkg.Foo this");
    EXPECT_EQ(locals.entryText(2).toStdString(), "double d");
    EXPECT_EQ(kept[1].name, InternedPoolText::idOf(u"n")) << "the records looked at stay as they were";
}

TEST(ClassInfoTest, MembersLeaveTheGlobalTableWithTheirClass) {
    // The global table serves the whole process, so these names must belong to no other live
    // symbol, or the checks for an empty range would fail.
    const String fieldName("memberOfAGoneClass");
    const String methodName("methodOfAGoneClass");
    // Declared outside the block so that this handle keeps the field alive after its class is
    // destroyed.
    antlr_improved::RefCount<FieldInfo> survivor;
    {
        ClassRef gone = named(new ClassInfo(), "p.Gone");
        survivor = gone->addField(antlr_improved::RefCount<FieldInfo>(
            new FieldInfo(fieldName, JavaModifiers(), TypeSpec(TypeSpec::Int))));
        gone->addMethod(antlr_improved::RefCount<MethodInfo>(new MethodInfo(methodName, JavaModifiers())));
        EXPECT_FALSE(SymbolsTable::global().equalRange(fieldName).empty());
        EXPECT_FALSE(SymbolsTable::global().equalRange(methodName).empty());
    }
    // The end of the block dropped the last handle to the class. The field must be gone from the
    // table even though the survivor still holds it: leaving depends on the class, not on the
    // member's own lifetime.
    EXPECT_TRUE(SymbolsTable::global().equalRange(fieldName).empty());
    EXPECT_TRUE(SymbolsTable::global().equalRange(methodName).empty());
    // A member held elsewhere does not point at the dead class.
    EXPECT_EQ(survivor->owner, nullptr);
}

TEST(ClassInfoTest, OwnersAndNestedClasses) {
    ClassRef outer = named(new ClassInfo(), "pkg.Outer");
    // A method cannot own a class. The refusal is thrown as a C string, not a std::exception, and
    // must leave the owner null.
    MethodInfo notAScope(String("m"), JavaModifiers());
    EXPECT_EQ(testsupport::thrownCString([&] { outer->setOwner(&notAScope); }),
              "ClassInfo() : Invalid argument.");
    EXPECT_EQ(outer->owner, nullptr);

    ClassRef anonymous = named(new ClassInfo(), "new Runnable()");
    // The flag has to be set before the class is added, as it decides where the class goes:
    // unpublished ones into localClasses, others into nestedClassTable.
    anonymous->unpublished = true;
    EXPECT_EQ(outer->addNestedClass(anonymous).get(), anonymous.get());
    // Adding the same class again returns the same object and leaves one entry, not two.
    EXPECT_EQ(outer->addNestedClass(anonymous).get(), anonymous.get());
    EXPECT_EQ(outer->localClasses.size(), 1);
    EXPECT_EQ(outer->nestedClassTable.count(), 0);
    EXPECT_EQ(anonymous->owner, outer.get());

    ClassRef inner = named(new ClassInfo(), "pkg.Outer.Inner");
    const ClassRef stored = outer->addNestedClass(inner);
    EXPECT_EQ(outer->nestedClassTable.count(), 1);
    EXPECT_EQ(stored->owner, outer.get());
}

TEST(ClassInfoTest, BinaryNamesNumberLocalAndAnonymousClassesInDeclarationOrder) {
    ClassRef outer = named(new ClassInfo(), "pkg.Outer");
    ClassRef inner = outer->addNestedClass(named(new ClassInfo(), "pkg.Outer.Inner"));
    // Makes an unpublished class and adds it to the outer one at once, so the order of the calls
    // below is the declaration order that the numbers follow.
    const auto local = [&](const char* name) {
        ClassRef cls = named(new ClassInfo(), name);
        cls->unpublished = true;
        return outer->addNestedClass(cls);
    };
    const ClassRef first = local("new Runnable()");
    const ClassRef counter = local("Counter");
    const ClassRef second = local("new Object()");
    const ClassRef otherCounter = local("Counter");
    struct Case {
        const ClassInfo* cls;
        const char* binary;
    };
    // Anonymous classes take a bare number and named local ones a number before their name,
    // counted apart: the second anonymous class is Outer$2 although a Counter was declared between
    // the two. A member class gets no number, and the package is left out throughout.
    const Case cases[] = {
        {outer.get(), "Outer"},    {inner.get(), "Outer$Inner"},      {first.get(), "Outer$1"},
        {second.get(), "Outer$2"}, {counter.get(), "Outer$1Counter"}, {otherCounter.get(), "Outer$2Counter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classText(c.cls->getBinaryName(nullptr)), c.binary);

    // The inner class already answered Outer$Inner above. It must now follow the outer's new name,
    // so its earlier answer may not be kept.
    outer->setBinaryName(String("Outer$Cached"));
    EXPECT_EQ(classText(inner->getBinaryName(nullptr)), "Outer$Cached$Inner");
}

TEST(ClassInfoTest, PackageRootsAndSourceFileNames) {
    struct Case {
        const char* path;
        const char* package;
        const char* root;
    };
    // The package's folders are cut off the end of the file's folder only when they match whole
    // folder names: /src/com/x gives /src, but /src/xcom/x merely ends in the same letters and
    // stays whole. A folder that does not match the package is itself the root, and a relative
    // path can leave an empty one.
    const Case cases[] = {
        {"/src/com/x/Foo.java", "com.x", "/src"},         {"/src/Foo.java", "", "/src"},
        {"/src/xcom/x/Foo.java", "com.x", "/src/xcom/x"}, {"com/x/Foo.java", "com.x", ""},
        {"/other/Foo.java", "com.x", "/other"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classText(packageRootOfPath(String(c.path), String(c.package))), c.root) << c.path;

    ClassInfo fromFile;
    EXPECT_TRUE(fromFile.getSourceFileName().isNull());
    fromFile.fromClassFile = false;
    fromFile.sourcePath = String("/src/a/B.java");
    EXPECT_EQ(classText(fromFile.getSourceFileName()), "B.java");
}

TEST(ClassInfoTest, CopyAndEqualityOfDeclarations) {
    ClassRef a = named(new ClassInfo(), "p.A");
    a->addInterfaceName(String("java/lang/Runnable"));
    ClassRef b = named(new ClassInfo(), "p.A");
    // The names agree, so the missing interface alone must make the declarations differ; the
    // superclass does the same further down.
    EXPECT_FALSE(a->equalsDeclaration(*b));
    b->addInterfaceName(String("java/lang/Runnable"));
    EXPECT_TRUE(a->equalsDeclaration(*b));
    b->setSuperclassName(String("p/Base"));
    EXPECT_FALSE(a->equalsDeclaration(*b));

    // Copying a class onto itself must keep its interface list; clearing the target before reading
    // the source would empty it.
    a->copyFrom(*a);
    EXPECT_EQ(a->interfaceNames.size(), 1u);
    a->copyFrom(*b);
    EXPECT_TRUE(a->equalsDeclaration(*b));
    EXPECT_TRUE(a->binaryName.isNull());
}

TEST(ClassInfoTest, TypeParameters) {
    TypeParameterInfo bounded(String("T"));
    bounded.bounds = String("Comparable<T>");
    EXPECT_EQ(classText(bounded.getDisplayName()), "T extends Comparable<T>");
    EXPECT_EQ(classText(bounded.getQualifiedDeclarationText(false)), "<T extends Comparable<T>>");
    TypeParameterInfo plain(String("U"));
    EXPECT_EQ(classText(plain.getDisplayName()), "U");
    // The copy comes back as a bare pointer that the caller has to delete.
    LSymbol* copy = plain.newInstance();
    EXPECT_EQ(classText(copy->name), "U");
    delete copy;
}

TEST(ClassInfoTest, ImplicitEnumMembersAreAddedOnce) {
    antlr_improved::RefCount<EnumInfo> color(new EnumInfo());
    color->setQualifiedName(QualifiedName(String("p.Color"), false));
    color->addImplicitMembers();
    // The second call must find the members of the first and add nothing, so the count stays at
    // two.
    color->addImplicitMembers();
    ASSERT_EQ(color->methodTable.count(), 2);
    std::vector<std::string> shown;
    for (const auto& symbol : color->methodTable.symbols())
        shown.push_back(classText(symbol->getDeclarationText(LSymbol::kWithoutSemicolon)));
    // The comparison covers order as well: valueOf comes before values, although neither was
    // declared.
    EXPECT_EQ(shown, (std::vector<std::string>{"public static Color valueOf(java.lang.String a1)",
                                               "public static Color[] values()"}));
}

// Declared overloads of the names (valueOf(int), values(String[])) are no implicit members: those
// are still added beside them; a declared valueOf(String) is the implicit one.
TEST(ClassInfoTest, ImplicitEnumMembersBesideDeclaredOverloads) {
    JavaModifiers publicStatic;
    publicStatic.set(JavaModifiers::Public);
    publicStatic.set(JavaModifiers::Static);
    // Puts a one-parameter method straight into the class's own table and sets its owner by hand.
    // The dimensions make the parameter an array, so "String" with 1 is String[].
    const auto declare = [&](EnumInfo& cls, const char* name, const char* type, int dimensions) {
        antlr_improved::RefCount<MethodInfo> method(new MethodInfo(String(name), publicStatic));
        TypeSpec parameter = TypeSpec::fromNameParts(QualifiedName(String(type), false));
        parameter.setDimensions(dimensions);
        method->addNewParameter(JavaModifiers(), String("a"), parameter);
        method->owner = &cls;
        cls.methodTable.insert(LSymbol::SymbolRef(method), 0);
    };
    // The last number is the method count afterwards. 3 means the declared overload plus both
    // implicit members; 2 means the declared valueOf counts as the implicit one and only values()
    // was added. The parameter type is recognised as both String and java.lang.String, but not as
    // an array.
    const struct {
        const char* name;
        const char* type;
        int dimensions;
        int methods;
    } cases[] = {{"valueOf", "int", 0, 3},
                 {"valueOf", "String", 1, 3},
                 {"values", "String", 0, 3},
                 {"valueOf", "String", 0, 2},
                 {"valueOf", "java.lang.String", 0, 2}};
    for (const auto& c : cases) {
        // Each case needs a new enum, as members added in one round would change the next count.
        antlr_improved::RefCount<EnumInfo> color(new EnumInfo());
        color->setQualifiedName(QualifiedName(String("p.Color"), false));
        declare(*color, c.name, c.type, c.dimensions);
        color->addImplicitMembers();
        EXPECT_EQ(color->methodTable.count(), c.methods) << c.name << "(" << c.type << ")";
    }
}

} // namespace

} // namespace talvor
