#include "parsers/java/RecoveryScope.h"

#include "parsers/java/JavaParserFrame.h"
#include "parsers/java/JavaTokenTypes.hpp"

#include <utility>

namespace talvor {

namespace {

// Keeps the frames suspended while a recovery skips, whatever leaves it.
class SuspendFrames {
public:
    explicit SuspendFrames(int& count) : count_(count) { ++count_; }
    ~SuspendFrames() { --count_; }
    SuspendFrames(const SuspendFrames&) = delete;
    SuspendFrames& operator=(const SuspendFrames&) = delete;

private:
    int& count_;
};

} // namespace

RecoveryScope::RecoveryScope(NodePair& tree, const char* name, JavaParserFrame& parser, ResumeTest resumeTest,
                             bool keepSemicolon)
    : parser_(&parser), tree_(&tree), name_(name), resumeTest_(std::move(resumeTest)),
      keepSemicolon_(keepSemicolon), ltCounterAtOpen_(parser.ltCounter) {
    parser_->pushFrame();
    parser_->openScopes.push_back(this);
}

RecoveryScope::~RecoveryScope() {
    parser_->openScopes.pop_back();
    parser_->popFrame();
}

void RecoveryScope::clearFrame() {
    parser_->clearCurrentFrame();
}

void RecoveryScope::handleError(const antlr::RecognitionException& ex) {
    JavaParserFrame& p = *parser_;
    p.reportError(ex);
    // An unclosed '<' of the failed item must not disable the bracket check for the rest.
    p.ltCounter = ltCounterAtOpen_;
    {
        SuspendFrames suspended(p.frameSuspendCount);
        // Two failures in a row at the same place: step over one token so the loop cannot spin.
        const unsigned int failedAt = p.inputPosition();
        if (itemCount == itemCountAtLastError && lastRecoveryEmpty && failedAt == positionAtLastError_ &&
            p.LA(1) != JavaTokenTypes::RCURLY && !p.isExtraDelimiter(p.LA(1)))
            p.consume();
        itemCountAtLastError = itemCount;
        positionAtLastError_ = failedAt;
        lastRecoveryEmpty = false;
        const bool resumed = resumeTest_ ? resumeTest_() : false;
        lastRecoveryEmpty = !p.returnedTree();
        if (!resumed) {
            stopped = true;
        } else if (!keepSemicolon_ && p.LA(1) == JavaTokenTypes::SEMI) {
            p.consume();
            lastRecoveryEmpty = false;
        }
    }
    addSplitErrors();
}

void RecoveryScope::addSplitErrors() {
    parser_->addSplitErrors(*tree_);
}

} // namespace talvor
