/*
 * Keeps one hidden PRNFiscal for the run, created on first request and deleted by a post routine
 * when the application object goes away. It also connects its control to the local new-generation
 * printer.
 */
#include "fiscal/PRNFiscal.h"

#include "fiscal/ModeloFiscal.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"

#include <QCoreApplication>

namespace {

PRNFiscal* gInstancia = nullptr;

void LiberarInstancia()
{
    delete gInstancia;
    // Clearing the pointer makes Creado report false after release.
    gInstancia = nullptr;
}

} // namespace

PRNFiscal::PRNFiscal()
{
    setObjectName(QStringLiteral("PRNFiscal"));
    setWindowTitle(QStringLiteral("Utilidades para Controlador Fiscal"));
}

PRNFiscal& PRNFiscal::Instancia()
{
    if (!gInstancia) {
        gInstancia = new PRNFiscal;
        // A window must go before the application object does.
        qAddPostRoutine(LiberarInstancia);
    }
    return *gInstancia;
}

bool PRNFiscal::Creado()
{
    return gInstancia != nullptr;
}

void PRNFiscal::ConectarZJ()
{
    // Unlike the download buttons, the port here is the fixed default and ignores the
    // MORVANE_PRINTER_PORT setting.
    OnError::Run(QString(), [](const VBError& e, const QString&) { return gUtil().DialogoError(e); },
                 {[&] { hasarzj.ConectarTcp(QString::fromLatin1(kDireccionZjPorDefecto), kPuertoZjPorDefecto); }});
}
