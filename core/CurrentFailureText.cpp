/*
 * Rethrows the exception being handled and sorts it by type, so that handlers need no catch ladder
 * of their own.
 */
#include "core/CurrentFailureText.h"

#include "core/Object.h"
#include "core/String.h"
#include "core/Throwable.h"

#include <exception>

namespace talvor {

std::string takeCurrentFailureText() {
    // A bare throw with no exception in flight would call std::terminate.
    if (!std::current_exception())
        return "no failure";
    try {
        throw;
    } catch (Throwable* failure) {
        std::string text = failure != nullptr ? utf8OrEmpty(failure->getMessage()) : std::string();
        // Deleted only after the text is built, as the message comes from this object.
        deleteObject(failure);
        return text;
    } catch (const char* message) {
        return message != nullptr ? message : "";
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "unknown failure";
    }
}

} // namespace talvor
