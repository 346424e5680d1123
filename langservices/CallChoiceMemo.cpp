/*
 * Stores overload choices per thread while at least one scope is open; nested scopes share one
 * map, so an inner resolution reuses what an outer one found.
 */
#include "langservices/CallChoiceMemo.h"

#include "symbols/MethodInfo.h"

#include <map>
#include <utility>

namespace talvor {

namespace {

thread_local int openScopes = 0;
thread_local std::map<const ModelNode*, CallChoiceMemo::Choice> choices;
thread_local std::uint64_t checks = 0;

} // namespace

CallChoiceMemo::Scope::Scope() {
    ++openScopes;
}

CallChoiceMemo::Scope::~Scope() {
    // Keys are node addresses, so entries must not outlast the resolution: a later node could
    // reuse an address.
    if (--openScopes == 0)
        choices.clear();
}

const CallChoiceMemo::Choice* CallChoiceMemo::find(const ModelNode* call) {
    const auto found = choices.find(call);
    return found != choices.end() ? &found->second : nullptr;
}

void CallChoiceMemo::remember(const ModelNode* call, Choice choice) {
    // Without a scope nothing would clear the entry.
    if (openScopes > 0)
        choices.insert_or_assign(call, std::move(choice));
}

std::uint64_t CallChoiceMemo::checksMade() {
    return checks;
}

void CallChoiceMemo::countCheck() {
    ++checks;
}

} // namespace talvor
