// The bookmark pane's reload of 2,000 bookmarks (the grid rebuilt from the workspace's list, as
// after the workspace file is read) beside a bare wxGrid given the same cells, each drawn once
// afterwards. Run under xvfb-run -a; the ratio is reported, never asserted.
#include "BenchTiming.h"
#include "QuietPrompter.h"
#include "bench/BenchWindows.h"
#include "editors/OpenDocumentRegistry.h"
#include "panes/wx/PanBookmark.h"
#include "project/model/ProjectServices.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/init.h>

#include <cstdio>
#include <string>

namespace talvor {

namespace {

constexpr int kBookmarks = 2000;

void pump() {
    for (int i = 0; i < 5; ++i) {
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    if (!bench::startWindows(argc, argv, "bench-bookmark-pane"))
        return 1;
    // Locals are destroyed in reverse order, so the workspace and the document registry go before
    // the services, profiles and prompter they were built on.
    bench::QuietPrompter prompter;
    ProfileRegistry profiles;
    ProjectServices services(profiles, prompter);
    AdmWorkspace workspace(services);
    OpenDocumentRegistry documents(prompter);
    for (int i = 0; i < kBookmarks; ++i) {
        Bookmark bookmark;
        bookmark.name = "Bookmarks" + std::to_string(i + 1);
        // 97 folders in rotation: bookmark 97 is in part0 again, but the number in the file name
        // keeps each path distinct.
        bookmark.fileLocation = "/home/user/TALVOR Pro/Demo/src/com/acme/part" + std::to_string(i % 97) +
                                "/Type" + std::to_string(i) + ".java";
        // Spreads the lines over 1 to 4000: i = 108 gives 3997, and i = 109 wraps round to 34.
        bookmark.line = 1 + (i * 37) % 4000;
        workspace.addBookmark(bookmark);
    }
    // Index 1000, the entry named Bookmarks1001.
    workspace.selectBookmark(workspace.getBookmarks()[kBookmarks / 2].get());

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 400));
    auto* pane = new PanBookmark(frame, documents, {});
    frame->Show();
    pump();
    const double paneSeconds = bench::bestSeconds([&] {
        // Detaching first makes each run start from a pane without a workspace. The detach is
        // timed too, as the bare grid's DeleteRows is below.
        pane->setWorkspace(nullptr);
        pane->setWorkspace(&workspace);
        pane->Update();
        pump();
    });

    auto* bareFrame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(1000, 400));
    auto* bare = new wxGrid(bareFrame, wxID_ANY);
    // Starts with no rows and three columns: name, file and line.
    bare->CreateGrid(0, 3, wxGrid::wxGridSelectRows);
    bareFrame->Show();
    pump();
    // Prepared outside the timed work, so the copy of the font does not count.
    wxFont bold = bare->GetDefaultCellFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    const double bareSeconds = bench::bestSeconds([&] {
        // Holds back repainting until EndBatch, so the cell changes are not drawn one by one; the
        // two calls must stay paired.
        bare->BeginBatch();
        // The first run finds no rows. Later ones find the 2,000 of the run before, which would
        // otherwise pile up to 4,000 and 6,000.
        if (bare->GetNumberRows() > 0)
            bare->DeleteRows(0, bare->GetNumberRows());
        bare->AppendRows(kBookmarks);
        for (int row = 0; row < kBookmarks; ++row) {
            const Bookmark& bookmark = *workspace.getBookmarks()[static_cast<std::size_t>(row)];
            bare->SetCellValue(row, 0, wxString::FromUTF8(bookmark.name));
            bare->SetCellValue(row, 1, wxString::FromUTF8(bookmark.fileLocation));
            bare->SetCellValue(row, 2, wxString::Format("%d", bookmark.line));
            // Compares addresses, not names, so at most one row turns bold; this works because
            // bookmark is a reference into the workspace's own list.
            if (&bookmark == workspace.getCurrentBookmark())
                bare->SetCellFont(row, 0, bold);
            bare->SetReadOnly(row, 1);
            bare->SetReadOnly(row, 2);
        }
        bare->EndBatch();
        // Comes after EndBatch, since a grid still in a batch would not draw the new cells.
        bare->Update();
        pump();
    });
    // A ratio above 1 means the pane is slower: 30 ms against 20 ms prints 1.50.
    std::printf(
        "reload of %d bookmarks (best of 3): bookmark pane %.1f ms, bare wxGrid %.1f ms; ratio %.2f\n",
        kBookmarks, paneSeconds * 1000, bareSeconds * 1000, paneSeconds / bareSeconds);

    // The pane lets go of the workspace while both still exist; the frame, destroyed next, takes
    // the pane with it as its child.
    pane->setWorkspace(nullptr);
    frame->Destroy();
    bareFrame->Destroy();
    pump();
    wxEntryCleanup();
    return 0;
}
