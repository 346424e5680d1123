// The toolkit's floor for a start: a bare wxFrame of the main frame's size, shown. On its first
// idle it prints "ready" (and closes itself with --exit), as `talvor --bench` prints "shown-ms".
#include <wx/app.h>
#include <wx/frame.h>

#include <iostream>

namespace talvor {

class BareFrameApp : public wxApp {
public:
    bool OnInit() override {
        const bool exitWhenReady = argc > 1 && wxString(argv[1]) == "--exit";
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare frame", wxDefaultPosition, wxSize(1000, 760));
        frame->Show();
        CallAfter([frame, exitWhenReady] {
            std::cout << "ready" << std::endl;
            if (exitWhenReady)
                frame->Close();
        });
        return true;
    }
};

} // namespace talvor

wxIMPLEMENT_APP(talvor::BareFrameApp);
