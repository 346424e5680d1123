/*
 * Plans how to turn a list of path entries into the list the user's lines describe. Both sides
 * first go through one normalizer, so finding a match is plain string equality. The planner then
 * plays each step on a working copy as it records it, which makes a step's indexes valid only at
 * its own turn: a plan must be run whole and in order.
 */
#include "dialogs/PathReconcile.h"

#include "core/PathUtils.h"
#include "project/model/ModelPaths.h"

#include <algorithm>

namespace talvor {

std::string normalizedAbsolutePath(std::string_view path, std::string_view baseFolder) {
    const std::string absolute = toAbsolutePath(trimmed(path), baseFolder);
    std::vector<std::string_view> parts;
    std::string_view rest = absolute;
    // "/a//b/./../c" collects a and b, drops b at "..", then adds c, giving "/a/c". The parts are
    // views into `absolute`, which must stay unchanged until they are joined.
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // A ".." at the root has nothing to drop and vanishes: "/../x" becomes "/x".
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (absolute.empty() || absolute.front() != '/') {
        // A drive-letter path from a Windows file stays as written, without a trailing separator.
        std::string kept = absolute;
        while (kept.size() > 1 && (kept.back() == '/' || kept.back() == '\\'))
            kept.pop_back();
        return kept;
    }
    std::string joined;
    for (std::string_view part : parts) {
        joined += '/';
        joined += part;
    }
    return joined.empty() ? std::string("/") : joined;
}

PathReconcilePlan reconcilePaths(const std::vector<std::string>& entries,
                                 const std::vector<std::string>& lines, std::string_view baseFolder) {
    PathReconcilePlan plan;
    for (const std::string& line : lines) {
        if (trimmed(line).empty())
            continue;
        std::string path = normalizedAbsolutePath(line, baseFolder);
        if (std::find(plan.paths.begin(), plan.paths.end(), path) == plan.paths.end())
            plan.paths.push_back(std::move(path));
    }

    // The working list: each entry's normalized path; a removed entry leaves it.
    std::vector<std::string> current;
    current.reserve(entries.size());
    for (const std::string& entry : entries)
        current.push_back(normalizedAbsolutePath(entry, baseFolder));

    // An entry stays when a line names its path; of two entries with one path the first stays.
    std::vector<bool> keep(current.size(), false);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const bool named = std::find(plan.paths.begin(), plan.paths.end(), current[i]) != plan.paths.end();
        if (named && std::find(kept.begin(), kept.end(), current[i]) == kept.end()) {
            keep[i] = true;
            kept.push_back(current[i]);
        }
    }
    // Counting down keeps the lower indexes valid, so `keep` still matches `current` after each
    // erase.
    for (std::size_t i = current.size(); i-- > 0;) {
        if (keep[i])
            continue;
        plan.steps.push_back({PathReconcileStep::Kind::Remove, i, i, {}});
        current.erase(current.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Positions before `target` are settled, so the search starts there. Entries A, B, C with
    // lines C, A, D: B was removed at 1, leaving A, C; C moves from 1 to 0, A is kept at 1, D is
    // inserted at 2.
    for (std::size_t target = 0; target < plan.paths.size(); ++target) {
        const std::string& path = plan.paths[target];
        const auto found =
            std::find(current.begin() + static_cast<std::ptrdiff_t>(target), current.end(), path);
        if (found == current.end()) {
            plan.steps.push_back({PathReconcileStep::Kind::Insert, target, target, path});
            current.insert(current.begin() + static_cast<std::ptrdiff_t>(target), path);
            continue;
        }
        const std::size_t from = static_cast<std::size_t>(found - current.begin());
        if (from == target) {
            plan.steps.push_back({PathReconcileStep::Kind::Keep, from, target, path});
            continue;
        }
        plan.steps.push_back({PathReconcileStep::Kind::Move, from, target, path});
        std::string moved = std::move(current[from]);
        // `from` is greater than `target` here, so the erase does not shift the insertion point.
        current.erase(current.begin() + static_cast<std::ptrdiff_t>(from));
        current.insert(current.begin() + static_cast<std::ptrdiff_t>(target), std::move(moved));
    }
    return plan;
}

} // namespace talvor
