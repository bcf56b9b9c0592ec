#pragma once
// The runtime error object every failing operation raises: a number, a
// description and the source that raised it, as the error routines show them.
// An error of the runtime itself takes its description from the runtime's
// table, in Spanish as the operator's runtime shows it:
//
//   throw VBError(13);                      // "No coinciden los tipos"
//   throw VBError(53, VBError::RuntimeText(53), QStringLiteral("MenuExes"));
//   throw VBError(3704, QStringLiteral("..."), QStringLiteral("ADODB.Recordset"));
#include <QString>
#include <stdexcept>

class VBError : public std::runtime_error {
public:
    VBError(long number, QString description, QString source = {})
        : std::runtime_error(description.toStdString()),
          Number(number), Description(std::move(description)), Source(std::move(source)) {}
    // An error of the runtime: its description is RuntimeText(number).
    explicit VBError(long number) : VBError(number, RuntimeText(number)) {}

    // The runtime's description of its error `number` ("Error definido por la
    // aplicación o por el objeto" for a number it does not define).
    static QString RuntimeText(long number);

    long Number;
    QString Description;
    QString Source;
    // Raised only because an earlier failure, already handed to its own
    // error routine (or deliberately ignored) where it happened, left
    // something undone: reading a recordset whose opening failed.  Telling
    // the operator again would give one failure two boxes, so the error
    // forms leave the procedure without asking (OnError::Run) and nothing
    // shows it.
    bool Consequence = false;
};
