#include "editors/wx/MarkupReparser.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "editing/MemoryTextModel.h"
#include "editing/wx/EditorControl.h"
#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "project/model/AdmFile.h"
#include "sourcemodel/HtmlSource.h"

namespace talvor {

MarkupReparser::MarkupReparser(GenericEditorView& view) : view_(view) {}

MarkupReparser::~MarkupReparser() {
    stop();
}

void MarkupReparser::stop() {
    if (stopped_)
        return;
    stopped_ = true;
    // The worker sees the stop at its parse's next check; the pumping wait keeps the UI going.
    sync_.stopThreadingPumping();
    if (requests_)
        requests_->join();
}

bool MarkupReparser::ensureModel() {
    // Only a file of a project: its item holds the model the project's views read.
    EditorDoc* doc = view_.editorDoc();
    AdmFile* item = doc != nullptr ? view_.services().registry.item(doc->id()) : nullptr;
    if (item == nullptr || item->getProject() == nullptr)
        return false;
    const AssistDocument::FileRef& model = item->getSourceModel();
    if (dynamic_cast<HtmlSource*>(model.get()) == nullptr)
        return false;
    if (document_ && document_->sourceModel().get() == model.get())
        return true;
    if (inFlight_)
        return false; // the model changed under a running worker: the next check takes the new one
    requests_.reset();
    // A parsed model holds the text as it was when the view took it. One never parsed (the project's
    // walk leaves an open page to its editor) is parsed by the first check, or the tag view and
    // the tag highlight stay empty until the user edits.
    document_ = std::make_unique<SourceFileDocument>(model, model->parsedSince(1) ? tick_ : 0);
    context_ = std::make_unique<CodeAssistContext>(*document_, nullptr, &sync_);
    requests_ = std::make_unique<AssistRequests>(*context_, sync_, poster_);
    return true;
}

bool MarkupReparser::check(std::uint64_t nowMs) {
    if (stopped_ || (checkedOnce_ && nowMs - lastCheckMs_ <= kIntervalMs))
        return false;
    checkedOnce_ = true;
    lastCheckMs_ = nowMs;
    if (inFlight_ || !ensureModel() || document_->parseStamp() >= tick_)
        return false;
    EditorControl& c = view_.control();
    auto text = std::make_shared<MemoryTextModel>(c.textModel().characters());
    text->setTabWidth(c.GetTabWidth());
    inFlight_ =
        requests_->startReparse({std::move(text), tick_}, [this](const AssistRequests::Outcome& outcome) {
            // Posted by the worker; the poster drops it once this object is gone.
            inFlight_ = false;
            ++finished_;
            if (outcome.failed)
                TLOG_WARNING(logcat::UserTriggerCodeSensing, "page re-parse: " << outcome.failure);
            else if (outcome.tick == tick_ && !stopped_)
                view_.pageReparsed(); // the model holds the text as it is now
        });
    return inFlight_;
}

} // namespace talvor
