#pragma once

#include "base/result.h"

#include <functional>

namespace platform::automation {

// Runs a sequence of late-bound calls, which raise AutomationError, and gives their outcome as a
// result: the first error ends the sequence and is its failure, as is any other exception, since
// the callers of automation take every failure of the object as the call failing. This is the one
// place where the layer's errors leave it.
base::Result<void> runLateBoundCalls(const std::function<base::Result<void>()> &calls);

} // namespace platform::automation
