// Generic signatures as source text, a table per kind of signature: the shapes javac writes (bounds,
// wildcards, arrays, member and inner classes, thrown type variables) and texts that break the
// grammar, which give nothing. What javac itself writes is checked against javap over compiled
// classes in the stub tests (tests/editors/StubGeneratorTest.cpp).

#include "classpath/SignatureSourceText.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {
namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

TEST(SignatureSourceTextTest, FieldTypes) {
    struct Case {
        const char* signature;
        const char* text;
    } cases[] = {
        {"TT;", "T"},
        {"Ljava/util/List<Ljava/lang/String;>;", "java.util.List<java.lang.String>"},
        {"Ljava/util/Map<TK;Ljava/util/List<+TV;>;>;", "java.util.Map<K, java.util.List<? extends V>>"},
        {"Ljava/util/List<*>;", "java.util.List<?>"},
        {"Ljava/util/Comparator<-TT;>;", "java.util.Comparator<? super T>"},
        {"[TT;", "T[]"},
        {"[[Ljava/util/List<[I>;", "java.util.List<int[]>[][]"},
        {"Ljava/util/Map$Entry<TK;TV;>;", "java.util.Map.Entry<K, V>"},
        {"Lp/Outer<TT;>.Inner<TU;>;", "p.Outer<T>.Inner<U>"},
        {"Lp/Outer<TT;>.Inner;", "p.Outer<T>.Inner"},
        {"LNoPackage<TT;>;", "NoPackage<T>"},
        // A '$' that parts no two names stays in the name.
        {"Lp/$Proxy;", "p.$Proxy"},
        {"Lp/A$$B;", "p.A$$B"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> text = SignatureSourceText::fieldType(c.signature);
        ASSERT_TRUE(text.has_value()) << c.signature;
        EXPECT_EQ(*text, c.text) << c.signature;
    }
}

TEST(SignatureSourceTextTest, ClassHeads) {
    struct Case {
        const char* signature;
        const char* typeParameters;
        const char* superclass;
        const char* interfaces;
    } cases[] = {
        {"<T:Ljava/lang/Object;>Ljava/lang/Object;Lorg/hamcrest/Matcher<TT;>;", "<T>", "java.lang.Object",
         "org.hamcrest.Matcher<T>"},
        // An interface first bound leaves the class bound empty; an explicit Object stays, since it
        // decides the erasure.
        {"<T::Ljava/lang/Comparable<-TT;>;>Ljava/lang/Object;", "<T extends java.lang.Comparable<? super T>>",
         "java.lang.Object", ""},
        {"<T:Ljava/lang/Object;:Ljava/lang/Comparable<-TT;>;>Ljava/lang/Object;",
         "<T extends java.lang.Object & java.lang.Comparable<? super T>>", "java.lang.Object", ""},
        {"<K:Ljava/lang/Number;V::Ljava/io/Serializable;:Ljava/lang/Cloneable;>Ljava/util/"
         "AbstractMap<TK;TV;>;"
         "Ljava/util/Map<TK;TV;>;Ljava/io/Serializable;",
         "<K extends java.lang.Number, V extends java.io.Serializable & java.lang.Cloneable>",
         "java.util.AbstractMap<K, V>", "java.util.Map<K, V>, java.io.Serializable"},
        {"<E:Ljava/lang/Enum<TE;>;>Ljava/lang/Object;", "<E extends java.lang.Enum<E>>", "java.lang.Object",
         ""},
        {"<T:TU;U:Ljava/lang/Object;>Ljava/lang/Object;", "<T extends U, U>", "java.lang.Object", ""},
        {"Ljava/util/ArrayList<Ljava/lang/String;>;", "", "java.util.ArrayList<java.lang.String>", ""},
    };
    for (const Case& c : cases) {
        const auto head = SignatureSourceText::classHead(c.signature);
        ASSERT_TRUE(head.has_value()) << c.signature;
        EXPECT_EQ(head->typeParameters, c.typeParameters) << c.signature;
        EXPECT_EQ(head->superclass, c.superclass) << c.signature;
        EXPECT_EQ(joined(head->interfaces), c.interfaces) << c.signature;
    }
    const auto head = SignatureSourceText::classHead(cases[3].signature);
    EXPECT_EQ(head->typeVariables, (std::vector<std::string>{"K", "V"}));
}

TEST(SignatureSourceTextTest, Methods) {
    struct Case {
        const char* signature;
        const char* typeParameters;
        const char* parameters;
        const char* result;
        const char* thrown;
    } cases[] = {
        {"<U:Ljava/lang/Object;>(Lorg/hamcrest/Matcher<TU;>;)Lorg/hamcrest/Matcher<Ljava/lang/"
         "Iterable<+TU;>;>;",
         "<U>", "org.hamcrest.Matcher<U>", "org.hamcrest.Matcher<java.lang.Iterable<? extends U>>", ""},
        {"([TT;I[[JLjava/util/List<[Ljava/lang/String;>;)V", "",
         "T[], int, long[][], java.util.List<java.lang.String[]>", "void", ""},
        {"<X:Ljava/lang/Throwable;>(Ljava/util/function/Supplier<+TX;>;)TT;^TX;",
         "<X extends java.lang.Throwable>", "java.util.function.Supplier<? extends X>", "T", "X"},
        {"()V^Ljava/io/IOException;^TE;", "", "", "void", "java.io.IOException, E"},
        {"(BCDFIJSZ)Z", "", "byte, char, double, float, int, long, short, boolean", "boolean", ""},
        {"<T:Ljava/lang/Object;:Ljava/lang/Comparable<-TT;>;>(Ljava/util/Collection<+TT;>;)TT;",
         "<T extends java.lang.Object & java.lang.Comparable<? super T>>",
         "java.util.Collection<? extends T>", "T", ""},
    };
    for (const Case& c : cases) {
        const auto method = SignatureSourceText::method(c.signature);
        ASSERT_TRUE(method.has_value()) << c.signature;
        EXPECT_EQ(method->typeParameters, c.typeParameters) << c.signature;
        EXPECT_EQ(joined(method->parameters), c.parameters) << c.signature;
        EXPECT_EQ(method->result, c.result) << c.signature;
        EXPECT_EQ(joined(method->thrown), c.thrown) << c.signature;
    }
    EXPECT_EQ(SignatureSourceText::method(cases[2].signature)->typeVariables, std::vector<std::string>{"X"});
    EXPECT_TRUE(SignatureSourceText::method(cases[1].signature)->typeVariables.empty());
}

// Whatever breaks the grammar gives nothing (the caller then shows the descriptor's types): cut
// short, unclosed or empty brackets, a primitive where a reference must stand, characters no name
// holds, trailing text, and nesting no source has.
TEST(SignatureSourceTextTest, MalformedSignaturesGiveNothing) {
    const std::string deep = std::string(5000, '[') + "I";
    const std::string deepArguments = [] {
        std::string text;
        for (int i = 0; i < 5000; ++i)
            text += "Ljava/util/List<";
        return text;
    }();
    for (const std::string& field :
         {std::string(""), std::string("I"), std::string("TT"), std::string("Ljava/util/List<TT;"),
          std::string("Ljava/util/List<>;"), std::string("Ljava/util/List;X"), std::string("L;"),
          std::string("Ljava//List;"), std::string("Lja va/List;"), std::string("Lp/A<T>;"),
          std::string("[V"), std::string("Lp/Outer<TT;>.;"), std::string("Ljava/util/List<+>;"), deep,
          deepArguments})
        EXPECT_FALSE(SignatureSourceText::fieldType(field).has_value()) << field.substr(0, 40);
    for (const char* head : {"", "<>Ljava/lang/Object;", "<T>Ljava/lang/Object;",
                             "<:Ljava/lang/Object;>Lp/A;", "<T:Ljava/lang/Object;Ljava/lang/Object;",
                             "<T:>Ljava/lang/Object;", "TT;", "Ljava/lang/Object;I", "Ljava/lang/Object;TT;"})
        EXPECT_FALSE(SignatureSourceText::classHead(head).has_value()) << head;
    for (const char* method :
         {"", "()", "(V)V", "(I", "()Q", "()V^", "()V^I", "()VV", "<T:Ljava/lang/Object;>",
          "(Ljava/lang/String)V", "()V^Ljava/io/IOException;x", "<T::>()V"})
        EXPECT_FALSE(SignatureSourceText::method(method).has_value()) << method;
}

} // namespace
} // namespace talvor
