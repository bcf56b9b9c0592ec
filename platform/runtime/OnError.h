#pragma once
// The three ways a procedure of the suite treats a failing statement, as one
// helper.
//
//  (a) "ask the error routine": a procedure runs its statements as steps;
//      when a step fails (VBError, or any std::exception mapped to one), the
//      error routine is asked with the error and the procedure's name. Its
//      answer decides: 4 (Retry) runs the step again, 5 (Ignore) goes on with
//      the next step, anything else leaves the procedure.  A failure that
//      only follows from one already told (VBError::Consequence) leaves the
//      procedure without asking.
//        bool done = OnError::Run("GrabaDatos", DialogoError, {
//            [&] { cn.Execute(sql); },
//            [&] { result = true; } });
//      Each step's outcome is one of three: it ran, it was skipped (it failed
//      and the answer went on), or the procedure left (OnError::Attempt).
//      The stop rule builds on it: a step whose result the rest needs (a
//      read) stops the procedure unless it ran, whatever the answer was, and
//      without a second box (OnError::Read).
//        OnError::Read("Totalizar", DialogoError, [&] { rs = Abre(sql); });
//  (b) "errors ignored": OnError::Ignore({...}) skips each failing step silently.
//  (c) "passed to the caller": no helper; the exception goes up.
#include "platform/runtime/VBError.h"
#include <QString>
#include <functional>
#include <initializer_list>

namespace OnError {

using Step = std::function<void()>;
// Shows or logs the error and returns the answer (ui::vbRetry, ui::vbIgnore, ...).
using ErrorRoutine = std::function<int(const VBError& error, const QString& routine)>;

constexpr int Retry = 4;
constexpr int Continue = 5;

// The current exception as a VBError (VBError as it is, std::bad_alloc as
// 7 "Memoria insuficiente", other std::exception as 5 with its text, anything else 5).
VBError Current(const QString& routine = {});

// What became of one step under form (a).
enum class Outcome {
    Ran,       // the step ran to its end (perhaps after retries)
    Skipped,   // it failed and the answer (5) went on without it
    Left,      // it failed and the answer left the procedure (or it only followed a failure already told)
};

// Form (a) for one step, run where it is (a step that is a closure too large
// to copy without allocating is not copied), telling what became of it.
Outcome Attempt(const QString& routine, const ErrorRoutine& onError, const Step& step);

// The stop rule: a step whose result the procedure needs (a read) either
// ran, or the procedure stops.  When it was skipped or left, after the one
// box its failure gave, this raises that failure's consequence (a VBError
// marked Consequence), which every enclosing error form passes on without
// asking again; a procedure that catches nothing stops there, and one that
// runs its steps under Run leaves.
void Read(const QString& routine, const ErrorRoutine& onError, const Step& step);

// Raises the consequence of a failure already told (VBError::Consequence,
// number 3704, `what` as its description): what the rest needed was never read.
[[noreturn]] void Stop(const QString& what, const QString& routine = {});

// Form (a): true when every step ran (or was skipped by answer 5); false when
// the routine's answer left the procedure.
bool Run(const QString& routine, const ErrorRoutine& onError, std::initializer_list<Step> steps);
// Form (a) for one step: false when the procedure left (Attempt gave Left).
bool RunStep(const QString& routine, const ErrorRoutine& onError, const Step& step);
// Form (b): runs every step; a failing one is skipped. Returns the number of failed steps.
int Ignore(std::initializer_list<Step> steps);

} // namespace OnError
