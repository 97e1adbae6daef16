// The one place where errors of event handlers end.
#pragma once

#include <functional>

namespace platform {

// Runs handler.  A ledger::Error (input/output, conversion, date, encoding),
// or any other exception as a last resort, ends the handler and is shown in
// the error box titled with the application title; the program goes on.
// Returns true when the handler ran to its end.
bool Guard(const std::function<void()>& handler);

}  // namespace platform
