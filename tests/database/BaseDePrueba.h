#pragma once
// A company database of the embedded engine built from the db/ scripts in a
// temporary folder of the test's own, with the program folder, the data
// folder, TEMP and the desktop folder inside it.
#include "database/DB_Dll.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/runtime/ui.h"

#include <QDialog>
#include <deque>
#include <functional>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class BaseDePrueba : public ::testing::Test {
protected:
    static constexpr const char* kServidor = "PRUEBA";
    static constexpr const char* kBase = "EMPRESA";

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("home"));
        QDir(tmp.path()).mkpath(QStringLiteral("temp"));
        QDir(tmp.path()).mkpath(QStringLiteral("escritorio"));
        qputenv("MORVANE_DATA", Ruta("servers").toUtf8());
        qputenv("MORVANE_HOME", Ruta("home").toUtf8());
        qputenv("TEMP", Ruta("temp").toUtf8());
        qputenv("MORVANE_DESKTOP", Ruta("escritorio").toUtf8());
        qunsetenv("MORVANE_SQLSERVER_DRIVER");
        qunsetenv("MORVANE_ORACLE_DRIVER");
        CreaBase(QString::fromLatin1(kServidor), QString::fromLatin1(kBase));
    }

    QString Ruta(const char* nombre) const { return QDir(tmp.path()).filePath(QString::fromUtf8(nombre)); }

    void CreaBase(const QString& servidor, const QString& base)
    {
        const QString db = QStringLiteral(MORVANE_DB_DIR);
        QString error;
        ASSERT_TRUE(DatabaseFiles::CreateDatabaseFromScripts(
            DatabaseFiles::DatabasePath(servidor, base),
            {db + QStringLiteral("/schema.sql"), db + QStringLiteral("/sample.sql")}, &error))
            << error.toStdString();
    }

    // Opens `db` on the test database (no dialog, no messages).
    void Abre(DB_Dll& db, const QString& usuario = QStringLiteral("ADMINISTRADOR"), bool validaAdmin = false,
              const QString& servidor = QString::fromLatin1(kServidor))
    {
        db.gServidor = servidor;
        db.gDBName = QString::fromLatin1(kBase);
        db.gUsuario = usuario;
        db.gUserPassWord.clear();
        db.OpenServerADODB(false, ADODB::adUseClient, QString(), validaAdmin, false);
        ASSERT_TRUE(db.gOpenFlag);
    }

    QTemporaryDir tmp;
};

// What ends the program in tests: an exception the test catches.
struct FinDelPrograma {};

// A ui service that records every box and answers from a list (then with
// `porDefecto`), for boxes whose text comes from the engine.
class CapturaUi : public ui::UiService {
public:
    struct Caja {
        QString titulo, texto;
        int botones = 0;
    };
    CapturaUi() { m_previo = ui::install(this); }
    ~CapturaUi() override { ui::install(m_previo); }
    CapturaUi(const CapturaUi&) = delete;
    CapturaUi& operator=(const CapturaUi&) = delete;

    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        cajas.push_back({title, prompt, buttons});
        if (alMostrar) alMostrar(cajas.back());
        if (respuestas.empty()) return porDefecto;
        const int r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
    QString inputBox(const QString& prompt, const QString& title, const QString&, bool masked) override
    {
        cajas.push_back({title, prompt, masked ? -1 : -2});
        return QString();
    }
    int showModal(QDialog& dialog) override
    {
        if (!modal) {
            dialog.reject();
            return dialog.result();
        }
        dialog.show();
        modal(dialog);
        dialog.hide();
        return dialog.result();
    }
    void processEvents() override {}

    std::vector<Caja> cajas;
    std::deque<int> respuestas;
    int porDefecto = ui::vbCancel;
    std::function<void(const Caja&)> alMostrar;
    std::function<void(QDialog&)> modal;

private:
    ui::UiService* m_previo = nullptr;
};
