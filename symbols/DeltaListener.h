#pragma once

namespace talvor {

class Delta;

// Receives every published change set, on the thread that ended the batch, with the database write
// lock held: a listener must not wait for the UI thread here. Owned by whoever registers it.
class DeltaListener {
public:
    virtual ~DeltaListener() = default;
    virtual void onDelta(Delta* delta) = 0;
};

} // namespace talvor
