#pragma once
// A check of a value run as steps under form (a) of OnError: each step asks
// the error routine when it fails, and the answer decides whether the
// procedure goes on; but a step that did not run to its end (whatever the
// answer) leaves the whole check failed, so that a value whose rule ended in
// an error (an amount beyond the Currency range, a failed read) counts as
// refused.
//
//   OnError::Check juzga(QStringLiteral("CampoValida"), rutina);
//   if (juzga([&] { v = ValorMoneda(texto); }) && !juzga.Failed())
//       juzga([&] { ... the rule ... });
//   if (juzga.Failed()) refused = true;
#include "platform/runtime/OnError.h"

namespace OnError {

class Check {
public:
    Check(QString routine, ErrorRoutine onError);

    // Runs one step; false when the answer left the procedure.
    bool operator()(const Step& step);
    // Some step did not run to its end, whatever became of the ones after it.
    bool Failed() const { return m_failed; }

private:
    QString m_routine;
    ErrorRoutine m_onError;
    bool m_failed = false;
};

} // namespace OnError
