// The error forms: ask the error routine (retry / continue / leave), ignore.
#include "platform/runtime/OnError.h"
#include "platform/runtime/OnErrorCheck.h"
#include "platform/runtime/ui.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <stdexcept>

namespace {

// A procedure of the usual shape: three statements; the second fails
// `failures` times. The error routine answers from a list.
struct Outcome {
    bool completed = false;
    int result = -1;        // the procedure's result, set by its last step
    QStringList log;
    QList<int> askedNumbers;
};

Outcome procedure(int failures, QList<int> answers)
{
    Outcome r;
    int left = failures;
    auto routine = [&](const VBError& e, const QString& name) {
        r.askedNumbers << int(e.Number);
        r.log << QStringLiteral("error %1 in %2: %3").arg(e.Number).arg(name, e.Description);
        return answers.isEmpty() ? ui::vbCancel : answers.takeFirst();
    };
    r.completed = OnError::Run(QStringLiteral("GrabaDatos"), routine, {
        [&] { r.log << QStringLiteral("1"); },
        [&] {
            r.log << QStringLiteral("2");
            if (left-- > 0) throw VBError(3021, QStringLiteral("No current record"));
        },
        [&] { r.log << QStringLiteral("3"); r.result = 1; },
    });
    return r;
}

} // namespace

TEST(OnError, TheAnswerRetriesContinuesOrLeaves)
{
    struct Case { int failures; QList<int> answers; bool completed; int result; QStringList steps; };
    const Case cases[] = {
        {0, {}, true, 1, {"1", "2", "3"}},
        {1, {ui::vbRetry}, true, 1, {"1", "2", "error 3021 in GrabaDatos: No current record", "2", "3"}},
        {2, {ui::vbRetry, ui::vbRetry}, true, 1, {"1", "2", "error 3021 in GrabaDatos: No current record", "2",
                                                  "error 3021 in GrabaDatos: No current record", "2", "3"}},
        {5, {ui::vbIgnore}, true, 1, {"1", "2", "error 3021 in GrabaDatos: No current record", "3"}},
        {5, {ui::vbAbort}, false, -1, {"1", "2", "error 3021 in GrabaDatos: No current record"}},
        {5, {ui::vbOK}, false, -1, {"1", "2", "error 3021 in GrabaDatos: No current record"}},
    };
    for (const Case& c : cases) {
        const Outcome r = procedure(c.failures, c.answers);
        EXPECT_EQ(r.completed, c.completed) << c.failures;
        EXPECT_EQ(r.result, c.result) << c.failures;   // a procedure that left keeps its previous result
        EXPECT_EQ(r.log, c.steps) << c.failures;
    }
}

TEST(OnError, OtherExceptionsReachTheRoutineAsRuntimeErrors)
{
    VBError seen(0, {});
    const bool done = OnError::Run(QStringLiteral("Calcula"),
        [&](const VBError& e, const QString&) { seen = e; return 0; },
        {[] { throw std::runtime_error("disco lleno"); }});
    EXPECT_FALSE(done);
    EXPECT_EQ(seen.Number, 5);
    EXPECT_EQ(seen.Description, QStringLiteral("disco lleno"));
    EXPECT_EQ(seen.Source, QStringLiteral("Calcula"));
}

TEST(OnError, IgnoredErrorsSkipOnlyTheFailingStep)
{
    QStringList ran;
    const int failed = OnError::Ignore({
        [&] { ran << "a"; throw VBError(53, QStringLiteral("File not found")); },
        [&] { ran << "b"; },
        [&] { throw std::logic_error("x"); },
        [&] { ran << "c"; },
    });
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(ran, QStringList({"a", "b", "c"}));
}

// A failure that only follows from one already told leaves the procedure
// without asking the routine again.
TEST(OnError, AConsequenceLeavesWithoutAsking)
{
    int asked = 0;
    QStringList ran;
    VBError consecuencia(3704, QStringLiteral("No se permite realizar la operación si el objeto está cerrado."));
    consecuencia.Consequence = true;
    const bool completed = OnError::Run(QStringLiteral("Cfg"), [&](const VBError&, const QString&) {
        ++asked;
        return int(ui::vbIgnore);
    }, {
        [&] { ran << "1"; throw consecuencia; },
        [&] { ran << "2"; },
    });
    EXPECT_FALSE(completed);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ran, QStringList({"1"}));
}


// One step's outcome: it ran (perhaps after a retry), it was skipped by the
// answer that goes on, or the procedure left.
TEST(OnError, AStepRanWasSkippedOrLeft)
{
    struct Case { int failures; QList<int> answers; OnError::Outcome outcome; int asked; };
    const Case cases[] = {
        {0, {}, OnError::Outcome::Ran, 0},
        {1, {ui::vbRetry}, OnError::Outcome::Ran, 1},
        {5, {ui::vbIgnore}, OnError::Outcome::Skipped, 1},
        {5, {ui::vbAbort}, OnError::Outcome::Left, 1},
        {5, {ui::vbCancel}, OnError::Outcome::Left, 1},
    };
    for (const Case& c : cases) {
        int left = c.failures, asked = 0;
        QList<int> answers = c.answers;
        const auto outcome = OnError::Attempt(QStringLiteral("Lee"), [&](const VBError&, const QString&) {
            ++asked;
            return answers.takeFirst();
        }, [&] { if (left-- > 0) throw VBError(3021); });
        EXPECT_EQ(outcome, c.outcome) << c.failures;
        EXPECT_EQ(asked, c.asked) << c.failures;
    }
}

// The stop rule: a read that did not run stops the procedure after the one
// box of its failure, whether the answer went on or left; an enclosing
// error form leaves without asking again.
TEST(OnError, AReadThatDidNotRunStopsTheProcedure)
{
    for (int answer : {int(ui::vbIgnore), int(ui::vbAbort)}) {
        int asked = 0;
        QStringList ran;
        const auto routine = [&](const VBError&, const QString&) {
            ++asked;
            return answer;
        };
        const bool completed = OnError::Run(QStringLiteral("Totaliza"), routine, {
            [&] { OnError::Read(QStringLiteral("Totaliza"), routine, [&] { ran << "lee"; throw VBError(3021); }); },
            [&] { ran << "usa"; },
        });
        EXPECT_FALSE(completed) << answer;
        EXPECT_EQ(asked, 1) << answer;
        EXPECT_EQ(ran, QStringList({"lee"})) << answer;
    }
    // Read on its own: the consequence reaches the caller, marked as one.
    try {
        OnError::Read(QStringLiteral("Lee"), [](const VBError&, const QString&) { return int(ui::vbIgnore); },
                      [] { throw VBError(3021); });
        ADD_FAILURE() << "a read that did not run went on";
    } catch (const VBError& e) {
        EXPECT_TRUE(e.Consequence);
    }
    int leidas = 0;
    OnError::Read(QStringLiteral("Lee"), {}, [&] { ++leidas; });
    EXPECT_EQ(leidas, 1);
}

// A check of steps: a step that failed leaves the check failed whatever the
// answer, and whatever the steps after it did; the answer alone decides
// whether the procedure goes on.
TEST(OnErrorCheck, AStepThatFailedLeavesTheCheckFailed)
{
    struct Case { QList<bool> fails; int answer; QList<bool> goesOn; bool failed; };
    const Case cases[] = {
        {{false, false}, ui::vbIgnore, {true, true}, false},
        {{true, false}, ui::vbIgnore, {true, true}, true},    // a later step that ran does not clear it
        {{false, true}, ui::vbIgnore, {true, true}, true},
        {{true, false}, ui::vbAbort, {false, true}, true},
    };
    for (const Case& c : cases) {
        int asked = 0;
        OnError::Check check(QStringLiteral("CampoValida"), [&](const VBError&, const QString& routine) {
            EXPECT_EQ(routine, QStringLiteral("CampoValida"));
            ++asked;
            return c.answer;
        });
        QList<bool> goesOn;
        for (bool fails : c.fails)
            goesOn << check([&] { if (fails) throw VBError(6, QStringLiteral("Desbordamiento")); });
        EXPECT_EQ(goesOn, c.goesOn);
        EXPECT_EQ(check.Failed(), c.failed);
        EXPECT_EQ(asked, int(c.fails.count(true)));
    }
}
