#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Bringing a list of path entries (a profile's class path, a project's source roots or class path) in
// line with the lines the user edited: which entries stay, which move, which are new and which go.
// Lines are made absolute against a base folder; two paths are the same when their components are
// (case counts, "." and empty components and trailing separators ignored, ".." folded).
namespace talvor {

struct PathReconcileStep {
    enum class Kind { Keep, Move, Insert, Remove };
    Kind kind = Kind::Keep;
    // Remove: the entry's index. Keep and Move: the index the entry has when the step runs.
    std::size_t from = 0;
    // Keep, Move and Insert: the index the entry has after the step.
    std::size_t to = 0;
    // Keep, Move and Insert: the absolute path the entry takes.
    std::string path;

    bool operator==(const PathReconcileStep&) const = default;
};

// The steps, meant to run in order on the entry list: first every Remove (from the highest index
// down), then one Keep, Move or Insert per distinct line, for positions 0, 1, 2 ... The entries then
// stand in the lines' order and hold absolute paths. Blank lines are skipped; a line naming a path an
// earlier line names is skipped too (an entry appears once).
struct PathReconcilePlan {
    std::vector<PathReconcileStep> steps;
    // The final absolute paths in order (one per distinct line).
    std::vector<std::string> paths;
};

PathReconcilePlan reconcilePaths(const std::vector<std::string>& entries,
                                 const std::vector<std::string>& lines, std::string_view baseFolder);

// The path made absolute against the base folder in the form the comparison uses: '/' separators, no
// empty or "." components, ".." folded, no trailing separator.
std::string normalizedAbsolutePath(std::string_view path, std::string_view baseFolder);

// Runs the plan on owned entries: makeEntry(path) creates an inserted one, setPath(entry, path) gives a
// kept or moved one its absolute path. Removed entries are destroyed.
template <class T, class MakeEntry, class SetPath>
void applyPathPlan(std::vector<std::unique_ptr<T>>& entries, const PathReconcilePlan& plan,
                   MakeEntry makeEntry, SetPath setPath) {
    for (const PathReconcileStep& step : plan.steps) {
        switch (step.kind) {
        case PathReconcileStep::Kind::Remove:
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(step.from));
            break;
        case PathReconcileStep::Kind::Keep:
            setPath(*entries[step.to], step.path);
            break;
        case PathReconcileStep::Kind::Move: {
            std::unique_ptr<T> moved = std::move(entries[step.from]);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(step.from));
            setPath(*moved, step.path);
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(step.to), std::move(moved));
            break;
        }
        case PathReconcileStep::Kind::Insert:
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(step.to), makeEntry(step.path));
            break;
        }
    }
}

} // namespace talvor
