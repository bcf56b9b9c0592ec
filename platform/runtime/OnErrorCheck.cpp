/*
 * Wraps Attempt so that each step's outcome both decides whether to go on and stays recorded as a
 * failure.
 */
#include "platform/runtime/OnErrorCheck.h"

#include <utility>

namespace OnError {

Check::Check(QString routine, ErrorRoutine onError) : m_routine(std::move(routine)), m_onError(std::move(onError)) {}

bool Check::operator()(const Step& step)
{
    const Outcome outcome = Attempt(m_routine, m_onError, step);
    if (outcome != Outcome::Ran) m_failed = true;
    // Only Left stops the caller.
    return outcome != Outcome::Left;
}

} // namespace OnError
