/*
 * Takes change sets off the queue one at a time and hands each symbol in them to the views, chosen
 * by the source path or the package of the symbol's class. Listening fills the queue through the
 * symbol database, and applyOldest then pops at most one set per call. Registration and delivery
 * both take the database's write mutex, while the list of targets is changed without it.
 */
#include "shell/SymbolChangeRouter.h"

#include "classpath/PackageInfo.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/CommonInfo.h"
#include "symbols/DeltaQueue.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>

namespace talvor {

namespace {

// The class that is or declares the symbol; null for other symbols.
const ClassInfo* classOf(LSymbol& symbol) {
    auto* declaration = dynamic_cast<CommonInfo*>(&symbol);
    return declaration != nullptr ? dynamic_cast<const ClassInfo*>(declaration->getClass()) : nullptr;
}

} // namespace

SymbolChangeRouter::SymbolChangeRouter(DeltaQueue& queue) : queue_(queue) {}

void SymbolChangeRouter::addTarget(SymbolChangeTarget& target) {
    // Adding a target twice has no effect, so it hears of each change once. Only the pointer is
    // kept: a target must be removed before it is destroyed.
    if (std::find(targets_.begin(), targets_.end(), &target) == targets_.end()) {
        targets_.push_back(&target);
    }
}

void SymbolChangeRouter::removeTarget(SymbolChangeTarget& target) {
    targets_.erase(std::remove(targets_.begin(), targets_.end(), &target), targets_.end());
}

void SymbolChangeRouter::listenToSymbolChanges(bool on) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    SymbolsDatabase& database = SymbolsDatabase::global();
    if (on) {
        if (!database.isShutDown()) {
            database.addDeltaListener(&queue_);
        }
        return;
    }
    database.removeDeltaListener(&queue_);
    // Emptied after the queue is unregistered; the other way round, a set arriving in between
    // would stay queued.
    queue_.clear();
}

bool SymbolChangeRouter::applyOldest() {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked()) {
        return false;
    }
    DeltaQueue::DeltaRef delta = queue_.pop();
    // Asked before the test for a popped set, so the targets hear of dropped sets even when
    // nothing is left to apply.
    if (queue_.takeDropped()) {
        for (SymbolChangeTarget* target : targets_) {
            target->changesDropped();
        }
        if (packageTarget_ != nullptr) {
            packageTarget_->changesDropped();
        }
    }
    if (!delta) {
        return false;
    }
    const std::pair<const Delta::SymbolSet*, SymbolChangeTarget::Change> order[] = {
        {&delta->removed, SymbolChangeTarget::Change::Remove},
        {&delta->added, SymbolChangeTarget::Change::Add},
        {&delta->changed, SymbolChangeTarget::Change::Update},
    };
    // Removals come first: a symbol that is in both the removed and the added set is taken out and
    // then put back, not the reverse.
    for (const auto& [set, change] : order) {
        for (const Delta::SymbolRef& symbol : *set) {
            if (auto* package = dynamic_cast<PackageInfo*>(symbol.get())) {
                if (change == SymbolChangeTarget::Change::Remove && packageTarget_ != nullptr) {
                    packageTarget_->packageRemoved(*package);
                }
                // Source file targets hear nothing of packages, and an added or changed package is
                // passed over.
                continue;
            }
            const ClassInfo* owner = classOf(*symbol);
            if (owner == nullptr) {
                continue;
            }
            const std::string path = owner->getSourceFilePath();
            for (SymbolChangeTarget* target : targets_) {
                // A target that shows no file gives an empty path too, so without the first test a
                // class with no source path would match it.
                if (!path.empty() && target->shownSourcePath() == path) {
                    target->symbolChanged(change, symbol);
                }
            }
            if (packageTarget_ != nullptr && packageTarget_->shownPackage() != nullptr &&
                owner->getPackage() == packageTarget_->shownPackage()) {
                packageTarget_->symbolChanged(change, symbol);
            }
        }
    }
    return true;
}

} // namespace talvor
