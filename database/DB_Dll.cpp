#include "database/DB_Dll.h"

#include "platform/VelmPrint2.h"

#include <QCoreApplication>
#include <cstdlib>

struct DB_Dll::Impl {
    ADODB::ConnectionPtr cnn;
    std::unique_ptr<clsDialogoArchivo> dlg;
};

DB_Dll::DB_Dll() : d(std::make_unique<Impl>()) {}
DB_Dll::~DB_Dll() = default;

const ADODB::ConnectionPtr& DB_Dll::gCnn()
{
    if (!d->cnn) d->cnn = ADODB::Connection::Create();
    return d->cnn;
}

clsDialogoArchivo& DB_Dll::CmdDlg()
{
    if (!d->dlg) d->dlg = std::make_unique<clsDialogoArchivo>();
    return *d->dlg;
}

clsUtil& DB_Dll::util() { return gUtil(); }

std::function<void()>& DB_Dll::FinPrograma()
{
    static std::function<void()> fin = [] { std::exit(0); };
    return fin;
}

DB_Dll& gDB()
{
    static DB_Dll db;
    return db;
}

DB_Dll& gDBEstadisticas()
{
    static DB_Dll db;
    return db;
}

DB_Dll& gDBConsultas()
{
    static DB_Dll db;
    return db;
}
