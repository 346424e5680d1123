#include "parsers/java/JavaParserASTFactory.h"

#include "parsers/java/JavaTokenTypes.hpp"
#include "parsers/java/TAdvNode.h"
#include "parsers/java/TNode.h"

#include <atomic>

namespace {

std::atomic<int> instanceCount{0};

} // namespace

JavaParserASTFactory::JavaParserASTFactory() : antlr::ASTFactory("TNode", &TNode::factory) {
    // Blocks, calls, casts, creations, switches and the two assignments the editors range over.
    static const int rangedTypes[] = {
        JavaTokenTypes::OBJBLOCK,       JavaTokenTypes::SLIST,       JavaTokenTypes::LCURLY,
        JavaTokenTypes::LITERAL_switch, JavaTokenTypes::LPAREN,      JavaTokenTypes::TYPECAST,
        JavaTokenTypes::LITERAL_new,    JavaTokenTypes::METHOD_CALL, JavaTokenTypes::ASSIGN,
        JavaTokenTypes::PLUS_ASSIGN,
    };
    for (int type : rangedTypes)
        registerFactory(type, "TAdvNode", &TAdvNode::factory);
    ++instanceCount;
}

JavaParserASTFactory::~JavaParserASTFactory() = default;

JavaParserASTFactory& JavaParserASTFactory::shared() {
    static JavaParserASTFactory instance;
    return instance;
}

int JavaParserASTFactory::instancesMade() {
    return instanceCount.load();
}
