/*
 * Runs the given calls and turns whatever they throw into a failed result that keeps the message
 * but not the error's kind.
 */
#include "platform/automation/late_bound_calls.h"

#include <exception>

namespace platform::automation {

base::Result<void> runLateBoundCalls(const std::function<base::Result<void>()> &calls)
{
    try {
        return calls();
    } catch (const std::exception &error) {
        return base::Failure{QString::fromUtf8(error.what())};
    } catch (...) {
        return base::Failure{"The automation object failed in an unknown way."};
    }
}

} // namespace platform::automation
