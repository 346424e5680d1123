#pragma once

#include "parsers/web/HtmlTagTree.h"
#include "symbols/SourceFileInfo.h"

#include <chrono>
#include <cstdint>

namespace talvor {

// The source-file symbol of a markup file (HTML, JSP and the like) with its parse driver: the page
// recognisers run without any database lock into a tree of their own; under the serialize lock
// and the write mutex the file's model is emptied and that tree handed over and nested. The file
// keeps no Java symbols; its `errors` stay empty and the markup diagnostics stay with the tree.
class HtmlSource : public SourceFileInfo {
public:
    HtmlSource();
    ~HtmlSource() override;

    bool parseStream(std::istream& in, const std::string& fileName, int tabSize,
                     const talvor::ThreadStopSync* stop, std::int64_t stamp, std::uint64_t tick) override;
    // Read under the database's write mutex. The whole tree: its indexes as well as the queries.
    HtmlTagTree* getTagTree() override { return &tagTree_; }

    // Markup parses started in this process; each parse logs twice its number.
    static std::uint64_t parseCount();
    // Told how long each parse held the database write mutex; for measurements. Set it while no
    // parse runs; null (the default) reads no clock.
    using WriteHoldObserver = void (*)(std::chrono::steady_clock::duration held);
    static void setWriteHoldObserver(WriteHoldObserver observer);

    // Whether a file of this name gets a markup model: ".jsp", ".html", ".htm", ".xml", ".asp" and
    // ".php", in any letter case.
    static bool isMarkupFileName(const std::string& fileName);

private:
    void failParse(const std::string& message);

    HtmlTagTree tagTree_;
};

} // namespace talvor
