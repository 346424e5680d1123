/*
 * Turns a markup stream into the file's installed tag tree. A parse that beginParse admits takes a
 * number and fills a local tree, and the member tree is replaced only once that has succeeded. A
 * parser error, another standard exception or a stop request leaves the member tree emptied
 * instead, and these outcomes meet again at endParse. The parse counter and the observer are
 * shared by the whole process, hence atomic.
 */
#include "sourcemodel/HtmlSource.h"

#include "core/KillThreadException.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/ThreadStopSync.h"
#include "platform/SingleLock.h"
#include "sourcemodel/PageParse.h"
#include "symbols/ParseInstallLock.h"
#include "symbols/SymbolsLockState.h"

#include <antlr/ANTLRException.hpp>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <stdexcept>

namespace talvor {

namespace {

std::atomic<std::uint64_t> htmlParseCounter{0};
std::atomic<HtmlSource::WriteHoldObserver> htmlWriteHoldObserver{nullptr};

} // namespace

HtmlSource::HtmlSource() = default;

HtmlSource::~HtmlSource() = default;

std::uint64_t HtmlSource::parseCount() {
    return htmlParseCounter.load();
}

void HtmlSource::setWriteHoldObserver(WriteHoldObserver observer) {
    htmlWriteHoldObserver.store(observer);
}

bool HtmlSource::isMarkupFileName(const std::string& fileName) {
    // Whichever of dot and slash comes last decides: "dir/Page.JSP" gives ".JSP", lowered to
    // ".jsp" below, while "a.b/page" stops at the slash and has no extension.
    const std::size_t dot = fileName.find_last_of("./");
    if (dot == std::string::npos || fileName[dot] != '.')
        return false;
    std::string extension = fileName.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
    for (const char* markup : {".jsp", ".html", ".htm", ".xml", ".asp", ".php"}) {
        if (extension == markup)
            return true;
    }
    return false;
}

bool HtmlSource::parseStream(std::istream& in, const std::string& fileName, int tabSize,
                             const talvor::ThreadStopSync* stop, std::int64_t stamp, std::uint64_t tick) {
    if (!in.good())
        throw std::runtime_error("Parser: Failed to open the input channel");
    if (!beginParse(stamp, tick))
        return false;
    // Counted after beginParse has agreed, so a skipped parse uses up no number; the first one
    // counted logs seqId=2.
    const std::uint64_t seqId = 2 * (++htmlParseCounter);
    TLOG_INFO(talvor::logcat::ParseHtmlCode, "Parsing file <" << static_cast<const void*>(this) << "> "
                                                              << fileName << " seqId=" << seqId << ' ');
    bool installed = false;
    try {
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        HtmlTagTree parsed;
        PageParse::run(std::move(text), fileName, tabSize, parsed);
        // A stop that came during the recognising takes effect here, before the install lock is
        // taken; the new tree is dropped with the block.
        if (stop != nullptr && stop->stopRequested())
            throw KillThreadException();

        // Held to the end of the try block, so clearing, handover and nesting are one step for
        // readers under the write mutex. An exception releases it before a handler runs, and the
        // handlers take that mutex themselves.
        const ParseInstallLock installing(htmlWriteHoldObserver.load(std::memory_order_relaxed));
        TLOG_INFO(talvor::logcat::ParseHtmlCode, "Updating parsed file; seqId=" << seqId);
        clear(true);
        tagTree_.takeFrom(parsed);
        tagTree_.buildHierarchy();
        installed = true;
    } catch (const antlr::ANTLRException& ex) {
        TLOG_ERROR(talvor::logcat::ParseHtmlCode, "parser exception: " << ex.toString());
        failParse("parser exception: " + ex.toString());
    } catch (const KillThreadException&) {
        // A stop empties the tree as a failure does, but records no diagnostic.
        clear(false);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        tagTree_.clear();
    } catch (const std::exception& ex) {
        TLOG_ERROR(talvor::logcat::ParseHtmlCode, "exception: " << ex.what());
        failParse(std::string("exception: ") + ex.what());
    }
    endParse();
    TLOG_INFO(talvor::logcat::ParseHtmlCode, "Parse file finished; seqId=" << seqId);
    return installed;
}

void HtmlSource::failParse(const std::string& message) {
    // The tree of the previous parse must not pass for the current one: it goes, the stamps with
    // it, and the failure stays with the tree's diagnostics.
    clear(false);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    tagTree_.clear();
    tagTree_.diagnostics.emplace_back(ParseError::makeToken("", 0, 0), message);
}

} // namespace talvor
