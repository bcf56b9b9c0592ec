#pragma once
// The hidden window that holds the new-generation printer control.  One
// instance for the whole run, created on first use and never shown.
#include <QWidget>

#include "platform/printer/HasarArgentina.h"

class PRNFiscal : public QWidget {
    Q_OBJECT
public:
    // The run's instance (created on first use, released when the
    // application object goes away).
    static PRNFiscal& Instancia();
    // True once the instance exists.
    static bool Creado();

    HasarArgentina::ImpresoraFiscalRG3561 hasarzj;

    // Connects hasarzj to 127.0.0.1, port 6000; a failure goes to the
    // utility library's error dialog (retry, continue, leave).
    void ConectarZJ();

private:
    PRNFiscal();
};
