#include "classpath/ArchiveClassReads.h"

#include "classpath/ArchiveFailureLog.h"

#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "core/CurrentFailureText.h"
#include "core/LogLine.h"
#include "platform/ThreadPriority.h"
#include "symbols/ClassInfo.h"
#include "symbols/CodeUnit.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

namespace talvor {

namespace {

// Reads of one merge batch: the merges of a batch take the write lock together, so a batch read
// in a few milliseconds keeps every hold short.
constexpr std::size_t kBatchClasses = 64;
constexpr std::chrono::microseconds kBatchTime{2000};
// Classes read but not yet merged, at most.
constexpr std::size_t kWindow = 512;
// Shorter lists are read on the merging thread alone.
constexpr std::size_t kHelpedLength = 128;
constexpr unsigned kMostHelpers = 7;

// What became of an archive's reads.
constexpr int kGoingOn = 0;
constexpr int kChanged = 1;
constexpr int kFailed = 2;

// A helper for every core but the merging thread's: the merges, one at a time, keep pace with
// several readers, and the readers run at lowered priority, so the user interface comes first.
unsigned helperCount(std::size_t items) {
    if (items < kHelpedLength)
        return 0;
    const unsigned cores = std::max(2U, std::thread::hardware_concurrency());
    return std::min(kMostHelpers, cores - 1);
}

} // namespace

ArchiveClassReads::ArchiveClassReads(std::vector<ArchiveSource> archives,
                                     std::vector<ArchiveClassRead>& items, std::function<bool()> stopping)
    : archives_(std::move(archives)), givenUp_(std::make_unique<std::atomic<int>[]>(archives_.size())),
      items_(items), stopping_(std::move(stopping)),
      done_(std::make_unique<std::atomic<bool>[]>(items.size())) {}

ArchiveClassReads::~ArchiveClassReads() {
    stopHelpers();
}

void ArchiveClassReads::stopHelpers() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& helper : helpers_) {
        if (helper.joinable())
            helper.join();
    }
    helpers_.clear();
}

void ArchiveClassReads::start() {
    for (unsigned i = helperCount(items_.size()); i > 0; --i) {
        try {
            helpers_.emplace_back(&ArchiveClassReads::runHelper, this);
        } catch (const std::system_error& failure) {
            TLOG_ERROR(talvor::logcat::LoadClasses, "Cannot start a class reader: " << failure.what());
            break; // the merging thread reads what the helpers would have
        }
    }
}

bool ArchiveClassReads::claim(std::size_t& index, bool wait) {
    std::unique_lock<std::mutex> held(mutex_);
    while (true) {
        if (stop_ || nextToRead_ >= items_.size() || stopping_())
            return false;
        if (nextToRead_ < mergedEnd_ + kWindow) {
            index = nextToRead_++;
            return true;
        }
        if (!wait)
            return false;
        changed_.wait(held);
    }
}

JarReader* ArchiveClassReads::readerFor(Reader& reader, std::size_t archive) {
    if (!reader.archive || reader.opened != archive) {
        reader.archive.reset(); // closes the one before
        reader.archive = std::make_unique<JarReader>(archives_[archive].path, archives_[archive].version);
        reader.opened = archive;
        reader.failed = !reader.archive->open();
    }
    return reader.failed ? nullptr : reader.archive.get();
}

void ArchiveClassReads::readItem(Reader& reader, std::size_t index) {
    ArchiveClassRead& item = items_[index];
    // What the read makes and drops (compiler-made members) was never in the model.
    const CodeUnit::UnpublishedDrops fresh;
    try {
        const int givenUp = givenUp_[item.archive].load();
        JarReader* archive = item.placed && givenUp == kGoingOn ? readerFor(reader, item.archive) : nullptr;
        const bool moved = archive != nullptr && archive->goToPosition(item.place);
        const bool found = moved && archive->getCurrentEntryNameBytes() == item.entryName;
        if (found) {
            bool contents = false;
            const ClassFileOrigin origin{archives_[item.archive].path, archive->getVersion().identity,
                                         item.entryName};
            const bool read = archive->readCurrentEntryStream(
                [&](std::istream& in) { contents = readClassFileContents(in, item.parsed, &origin); });
            item.read = read && contents;
            if (read && !contents)
                ArchiveFailureLog::report(archives_[item.archive].path.toStdString(),
                                          archives_[item.archive].version.identity,
                                          "its class file " + item.entryName + " cannot be read");
            // Filing the class releases its constant pool; let go of it here, on the thread that
            // made it, so its many small blocks go back to this thread's heap.
            if (item.parsed.cls)
                item.parsed.cls->setConstPool(antlr_improved::RefCount<Object>());
        }
        if (item.placed && !item.read) {
            // A bad class file fails alone. An archive that is another version by now, or whose
            // entries cannot be reached, is not tried class by class: the caller reads it again.
            int state = givenUp;
            if (state == kGoingOn && reader.archive &&
                (reader.archive->getStatus() & JarReader::archiveChanged) != 0)
                state = kChanged;
            else if (state == kGoingOn && (reader.failed || !moved))
                state = kFailed;
            else if (state == kGoingOn && !found)
                state = kChanged; // the place holds another entry: the index is not this version's
            if (state != kGoingOn) {
                item.archiveChanged = state == kChanged;
                item.archiveFailed = state == kFailed;
                int expected = kGoingOn;
                givenUp_[item.archive].compare_exchange_strong(expected, state);
            }
        }
    } catch (...) {
        const std::string failure = takeCurrentFailureText(); // always: it frees a Throwable
        TLOG_ERROR(talvor::logcat::LoadClasses,
                   "Cannot read class file " << item.fileName << ": " << failure);
        ArchiveFailureLog::report(archives_[item.archive].path.toStdString(),
                                  archives_[item.archive].version.identity,
                                  "its class file " + item.entryName + " cannot be read (" + failure + ")");
    }
    done_[index].store(true, std::memory_order_release);
}

std::size_t ArchiveClassReads::countReady(std::size_t first) const {
    std::size_t end = first;
    while (end < items_.size() && end - first < kBatchClasses && done_[end].load(std::memory_order_acquire))
        ++end;
    return end - first;
}

void ArchiveClassReads::runHelper() {
    platform::lowerCurrentThreadPriority();
    Reader reader;
    std::size_t index = 0;
    while (claim(index, true)) {
        readItem(reader, index);
        { std::lock_guard<std::mutex> guard(mutex_); }
        changed_.notify_all();
    }
}

std::size_t ArchiveClassReads::nextReady(std::size_t first) {
    const auto start = std::chrono::steady_clock::now();
    while (first < items_.size()) {
        const std::size_t ready = countReady(first);
        if (ready == kBatchClasses || (ready > 0 && std::chrono::steady_clock::now() - start >= kBatchTime))
            return ready;
        std::size_t index = 0;
        if (claim(index, false)) {
            readItem(reader_, index);
            continue;
        }
        if (ready > 0)
            return ready;
        if (stopping_())
            return 0;
        std::unique_lock<std::mutex> held(mutex_);
        if (stop_)
            return 0;
        // A helper is reading the first one.
        changed_.wait_for(held, std::chrono::milliseconds(10),
                          [&] { return done_[first].load(std::memory_order_acquire); });
    }
    return 0;
}

void ArchiveClassReads::merged(std::size_t end) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        mergedEnd_ = end;
    }
    changed_.notify_all();
}

void ArchiveClassReads::readWhile(const std::function<bool()>& going) {
    constexpr std::chrono::microseconds kPoll{50};
    while (going()) {
        std::size_t index = 0;
        if (claim(index, false))
            readItem(reader_, index);
        else
            std::this_thread::sleep_for(kPoll);
    }
}

} // namespace talvor
