#pragma once

#include <string>

namespace talvor {

// The catch ladder that thread roots and parse drivers end with, in one place: called inside a
// `catch (...)` handler, it answers the text of the exception being handled, so the handler can
// log it and go on.
//   Throwable*             its message (the Throwable is deleted here)
//   const char*            the text (the model's own failures are thrown as C texts)
//   std::exception         what()
//   anything else          "unknown failure"
// Outside a handler it answers "no failure". Call it in every such handler, not inside a log
// macro that may skip its arguments: it is what frees a thrown Throwable.
std::string takeCurrentFailureText();

} // namespace talvor
