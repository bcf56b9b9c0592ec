#pragma once
// The runtime error object every failing operation raises: a number, a
// description and the source that raised it, as the error routines show them.
#include <QString>
#include <stdexcept>

class VBError : public std::runtime_error {
public:
    VBError(long number, QString description, QString source = {})
        : std::runtime_error(description.toStdString()),
          Number(number), Description(std::move(description)), Source(std::move(source)) {}

    long Number;
    QString Description;
    QString Source;
};
