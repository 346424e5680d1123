#pragma once

#include <antlr/ASTFactory.hpp>

// The node factory of every Java parse: TNode by default, TAdvNode for the node types whose
// extent the editors need. One instance serves the whole process; after it is prepared it is
// only read, so parses on several threads share it without a lock.
class JavaParserASTFactory : public antlr::ASTFactory {
public:
    JavaParserASTFactory();
    ~JavaParserASTFactory() override;
    JavaParserASTFactory(const JavaParserASTFactory&) = delete;
    JavaParserASTFactory& operator=(const JavaParserASTFactory&) = delete;

    // The process-wide instance, made on first use and destroyed at exit.
    static JavaParserASTFactory& shared();
    // How many instances were ever made (one, once a parse was prepared).
    static int instancesMade();
};
