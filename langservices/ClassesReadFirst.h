#pragma once

#include "platform/SingleLock.h"
#include "symbols/ClassDef.h"
#include "symbols/DeferredClassReads.h"
#include "symbols/SymbolsLockState.h"

#include <optional>

namespace talvor {

// Runs one evaluation of code assistance under the database write lock with the class files it
// meets read before that lock: an evaluation that met unread classes is dropped, the lock let go,
// those classes read, and the evaluation run again (the last round reads what is left in place).
// So a request never holds the lock across class reads it could have done before taking it.
class ClassesReadFirst {
public:
    // Each round reads the classes the previous one met (a supertype's supertypes come a round later).
    static constexpr int kReadRounds = 12;

    // `lock` (bool(platform::SingleLock&)) takes the write lock through the guard, false when it
    // gives up; `evaluate` (bool()) runs under it and must store nothing it could not drop again.
    // Empty when the lock was not taken, else what the last evaluation answered.
    template <typename Lock, typename Evaluation>
    static std::optional<bool> run(Lock&& lock, Evaluation&& evaluate) {
        for (int round = 0;; ++round) {
            std::optional<DeferredClassReads> deferral;
            if (round < kReadRounds)
                deferral.emplace();
            bool done = false;
            {
                platform::SingleLock writing(SymbolsLockState::global().writeMutex);
                if (!lock(writing))
                    return std::nullopt;
                const ClassDef::SupertypeSession supertypes;
                done = evaluate();
            }
            if (!deferral || deferral->empty())
                return done;
            deferral->readDeferred();
        }
    }
};

} // namespace talvor
