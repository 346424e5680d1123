#pragma once

#include "parsers/java/NodePair.h"

#include <antlr/RecognitionException.hpp>

#include <functional>
#include <string>

namespace talvor {

class JavaParserFrame;

// A named region of the Java grammar that recovers from syntax errors: it owns a recovery frame
// for its lifetime and, for looping rules, reports an error, skips to where the loop can go on and
// keeps the partial trees of the failed item as SPLIT_ERROR_EXPR nodes.
class RecoveryScope {
public:
    // Skips to where the owning loop can go on; false when it cannot (the loop must end).
    using ResumeTest = std::function<bool()>;

    RecoveryScope(NodePair& tree, const char* name, JavaParserFrame& parser, ResumeTest resumeTest = {},
                  bool keepSemicolon = false);
    ~RecoveryScope();
    RecoveryScope(const RecoveryScope&) = delete;
    RecoveryScope& operator=(const RecoveryScope&) = delete;

    // Loops call it before every item, so the frame holds only what the current item built.
    void clearFrame();
    // The catch body of a looping scope; the owning loop has checked for a stop request.
    void handleError(const antlr::RecognitionException& ex);
    // The partial trees of the frame become SPLIT_ERROR_EXPR children of the scope's tree.
    void addSplitErrors();

    const std::string& name() const { return name_; }
    int ltCounterAtOpen() const { return ltCounterAtOpen_; }

    int itemCount = 1;
    int itemCountAtLastError = 0;
    bool lastRecoveryEmpty = false;
    bool stopped = false;

private:
    JavaParserFrame* parser_;
    NodePair* tree_;
    std::string name_;
    ResumeTest resumeTest_;
    bool keepSemicolon_;
    int ltCounterAtOpen_;
    // Where the input stood when the last error was handled.
    unsigned int positionAtLastError_ = 0;
};

} // namespace talvor
