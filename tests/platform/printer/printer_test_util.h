#pragma once
// Checks shared by the printer control tests: a call must raise the control's
// error with the given number, a description holding the given text, and the
// control's own name as its source.
#include "platform/runtime/VBError.h"

#include <QString>
#include <gtest/gtest.h>

#define EXPECT_VBERROR_FROM(stmt, numero, texto, fuente)                      \
    try {                                                                     \
        stmt;                                                                 \
        ADD_FAILURE() << "no error raised";                                   \
    } catch (const VBError& e) {                                              \
        EXPECT_EQ(e.Number, (numero));                                        \
        EXPECT_TRUE(e.Description.contains(QStringLiteral(texto)))            \
            << e.Description.toStdString();                                   \
        EXPECT_EQ(e.Source, QStringLiteral(fuente));                          \
    }
