#pragma once

#include <cstdint>
#include <functional>

// Paces the progress window of a long run inside a view (Replace All, marking occurrences): nothing
// is shown for a run shorter than 1500 ms; after that the window opens and its bar moves at most
// every 500 ms, so that short runs show no window and long ones cost few repaints.
namespace talvor {

class LongRunProgress {
public:
    // The window the view shows; opened at most once per run.
    class Display {
    public:
        virtual ~Display() = default;
        virtual void open() = 0;
        virtual void setPercent(int percent) = 0;
        virtual void close() = 0;
    };
    using Clock = std::function<std::uint64_t()>;

    static constexpr std::uint64_t kShowAfterMs = 1500;
    static constexpr std::uint64_t kUpdateEveryMs = 500;

    // Without a display nothing is shown; the clock defaults to platform::monotonicMilliseconds.
    explicit LongRunProgress(Display* display, Clock clock = {});
    // Closes the window when it was opened.
    ~LongRunProgress();
    LongRunProgress(const LongRunProgress&) = delete;
    LongRunProgress& operator=(const LongRunProgress&) = delete;

    // The run reached `done` of `total` (positions in the text).
    void step(std::int64_t done, std::int64_t total);
    bool shown() const { return shown_; }

private:
    Display* display_;
    Clock clock_;
    std::uint64_t lastMs_ = 0;
    bool shown_ = false;
};

} // namespace talvor
