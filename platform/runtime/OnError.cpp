/*
 * Maps whatever a failing step throws to a VBError and applies the error routine's answer to it.
 * Attempt is the core: Current converts the caught exception, the answer loops, skips or leaves,
 * and RunStep, Read and Run build on its Outcome, while Ignore bypasses the routine entirely.
 */
#include "platform/runtime/OnError.h"

#include <new>

namespace OnError {

VBError Current(const QString& routine)
{
    try {
        // Rethrows the exception being handled, so Current must only be called inside a catch
        // block; otherwise std::terminate runs.
        throw;
    } catch (const VBError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return VBError(7, VBError::RuntimeText(7), routine);
    } catch (const std::exception& e) {
        return VBError(5, QString::fromLocal8Bit(e.what()), routine);
    } catch (...) {
        return VBError(5, VBError::RuntimeText(5), routine);
    }
}

Outcome Attempt(const QString& routine, const ErrorRoutine& onError, const Step& step)
{
    for (;;) {
        int answer = 0;
        try {
            step();
            return Outcome::Ran;
        } catch (...) {
            const VBError e = Current(routine);
            // What only follows from a failure already told has no answer
            // of its own: the procedure leaves, as the answer "leave" would,
            // and the later steps do not read what never opened.
            if (e.Consequence) return Outcome::Left;
            // With no routine the answer is 0, which leaves the procedure.
            answer = onError ? onError(e, routine) : 0;
        }
        // Retry reruns the whole step from its start, with no limit on attempts.
        if (answer == Retry) continue;
        if (answer == Continue) return Outcome::Skipped;
        return Outcome::Left;
    }
}

bool RunStep(const QString& routine, const ErrorRoutine& onError, const Step& step)
{
    return Attempt(routine, onError, step) != Outcome::Left;
}

void Stop(const QString& what, const QString& routine)
{
    VBError e(3704, what, routine);
    // Attempt sees this flag and returns Left without asking the routine again.
    e.Consequence = true;
    throw e;
}

void Read(const QString& routine, const ErrorRoutine& onError, const Step& step)
{
    // A skipped read counts as failed too, since its result was never produced.
    if (Attempt(routine, onError, step) != Outcome::Ran)
        Stop(QStringLiteral("No se pudo leer lo que ") + routine + QStringLiteral(" necesita"), routine);
}

bool Run(const QString& routine, const ErrorRoutine& onError, std::initializer_list<Step> steps)
{
    // The first step that leaves ends the run; later steps never execute.
    for (const Step& step : steps)
        if (!RunStep(routine, onError, step)) return false;
    return true;
}

int Ignore(std::initializer_list<Step> steps)
{
    int failed = 0;
    for (const Step& step : steps) {
        try {
            step();
        } catch (...) {
            ++failed;
        }
    }
    return failed;
}

} // namespace OnError
