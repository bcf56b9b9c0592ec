// The access log: the process-name table and the Control_Acceso row.
#include "platform/runtime/Sustituto.h"
#include "BaseDePrueba.h"
#include "ScriptedUi.h"

#include "database/DB_Dll.h"
#include "platform/runtime/vb.h"
#include "startup/ModGlobal.h"
#include "startup/ModAcceso.h"

#include <gtest/gtest.h>

// BuscaProceso gives each executable name a kind of handling and the name the log uses, and each
// case checks both. "morvanu" in either case, and aliases such as "Quenta" or "CajaDiaria", lead
// to a task lookup under a shared name. "morvan" and "Etiquetas" are only logged, under their own
// spelling, and "zjbackup" is skipped. "OTRO" is looked up under its own name.
TEST(BuscaProceso, TablaDeNombres)
{
    using T = ProcesoAcceso::Tipo;
    struct C {
        const char* exe;
        T tipo;
        const char* nombre;
    };
    const C casos[] = {
        {"morvanu", T::BuscaTarea, "MORVAN"},     // the alias row wins over the log-only entry
        {"MORVANU", T::BuscaTarea, "MORVAN"},
        {"Quenta", T::BuscaTarea, "VENTAS"},
        {"ventasep", T::BuscaTarea, "VENTAS"},
        {"COMPRASH", T::BuscaTarea, "COMPRAS"},
        {"REMITOS2", T::BuscaTarea, "REMITOS"},
        {"CajaDiaria", T::BuscaTarea, "TESORERIA"},
        {"morvan", T::SoloRegistro, "morvan"},
        {"PRJMORVANU", T::SoloRegistro, "PRJMORVANU"},
        {"Etiquetas", T::SoloRegistro, "Etiquetas"},
        {"zjbackup", T::Omitir, "zjbackup"},
        {"DOLVENAR", T::BuscaTarea, "DOLVENAR"},
        {"OTRO", T::BuscaTarea, "OTRO"},
    };
    for (const C& c : casos) {
        // The executable name is streamed after each expectation, so a failure names the row that
        // broke.
        const ProcesoAcceso p = BuscaProceso(QString::fromLatin1(c.exe));
        EXPECT_EQ(p.tipo, c.tipo) << c.exe;
        EXPECT_EQ(p.Nombre, QString::fromLatin1(c.nombre)) << c.exe;
    }
}

// Each test gets a fresh EMPRESA database in SetUp but opens gDB() itself, since the logged-in
// user differs from test to test.
class Acceso : public BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        CreaBase();
    }
    // The last row of the log, as "Maquina|Usuario|Formulario|Tarea|NombreUsuario".
    QString UltimaFila()
    {
        // Rows come newest first by id, so only the first record is read; an empty table yields
        // "(sin filas)" instead of a field read past the end.
        ADODB::RecordsetPtr rs = gDB().gCnn()->Execute(QStringLiteral(
            "SELECT Maquina, Usuario, Formulario, Tarea, NombreUsuario FROM Control_Acceso ORDER BY id DESC"));
        if (rs->Eof())
            return QStringLiteral("(sin filas)");
        QStringList v;
        // Fields are taken by index 0 to 4, in the order of the SELECT above.
        for (long i = 0; i < 5; ++i)
            v << rs->Fields().Item(i).Value().toString();
        return v.join(QLatin1Char('|'));
    }
    int Filas() { return Valor(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).toInt(); }
};

// With the clock fixed, one ControlAcceso call writes one row: the machine, the user in capitals,
// the program name, the task this user has for it, and the name as given. The user name also lands
// in gUsuarioLogeado. The Ingreso column keeps only the minute, so 9:05:40 reads back as 9:05.
TEST_F(Acceso, TareaDelUsuarioParaEsteProgramaYHora)
{
    AbreGDB(QStringLiteral("juan"));
    // The fixed clock holds only while reloj lives, to the end of this test.
    Sustituto reloj(vb::Reloj(), vb::RelojFijo(QDateTime(QDate(2026, 12, 1), QTime(9, 5, 40))));
    ControlAcceso();
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(UltimaFila(), QStringLiteral("CAJA01|JUAN|MORVAN|UTILITARIO FISCAL|juan"));
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("juan"));
    // The start's minute, in the regional form, read by the date column as the date it is.
    const QVariant ingreso = Valor(QStringLiteral("SELECT Ingreso FROM Control_Acceso"));
    EXPECT_EQ(ingreso.toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(9, 5))) << ingreso.toString().toStdString();
    ControlAcceso();
    EXPECT_EQ(Filas(), 2);   // two starts in the same minute: two rows
}

// The user column is upper-cased while NombreUsuario keeps the spelling given. With no task for
// "SIN TAREA" under morvanu the Tarea column is empty, yet other users get the upper-cased
// executable name and "Dolvenar" gets "MENU PRINCIPAL". The log-only Etiquetas gets no task here.
TEST_F(Acceso, SinTareaSupervisorYUsuarioComoLaBase)
{
    struct C {
        const char* usuario;
        const char* exe;
        const char* fila;
    };
    const C casos[] = {
        {"SIN TAREA", "morvanu", "CAJA01|SIN TAREA|MORVAN||SIN TAREA"},
        {"ENCARGADO GENERAL BTX", "morvanu", "CAJA01|ENCARGADO GENERAL BTX|MORVAN|MORVANU|ENCARGADO GENERAL BTX"},
        {"Empresa", "morvanu", "CAJA01|EMPRESA|MORVAN|MORVANU|Empresa"},
        {"SIN TAREA", "Dolvenar", "CAJA01|SIN TAREA|DOLVENAR|MENU PRINCIPAL|SIN TAREA"},
        {"JUAN", "Etiquetas", "CAJA01|JUAN|ETIQUETAS||JUAN"},
    };
    for (const C& c : casos) {
        AbreGDB(QString::fromLatin1(c.usuario));
        FijaNombreEjecutable(QString::fromLatin1(c.exe));
        ControlAcceso();
        EXPECT_EQ(UltimaFila(), QString::fromLatin1(c.fila)) << c.usuario << " " << c.exe;
        // The connection is closed before the next case, because AbreGDB reopens the same global
        // connection object.
        gDB().gCnn()->Close();
    }
    AbreGDB();
    const int antes = Filas();
    // ZJBACKUP falls under the skipped kind, so ControlAcceso adds no row and the count stays at
    // antes.
    FijaNombreEjecutable(QStringLiteral("ZJBACKUP"));
    ControlAcceso();
    EXPECT_EQ(Filas(), antes);
}

TEST_F(Acceso, ComodinesDelNombreDeProcesoNoSeInterpretan)
{
    AbreGDB();
    // "MOR_AN" would match the task of "CIERREZ MORVAN" if "_" were a wildcard.
    ControlAcceso(QStringLiteral("MOR_AN"));
    EXPECT_EQ(UltimaFila(), QStringLiteral("CAJA01|JUAN|MOR_AN||JUAN"));
}

TEST_F(Acceso, UsuarioConApostrofo)
{
    AbreGDB(QStringLiteral("O'BRIEN"));
    Ejecuta(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('O''BRIEN', 'FIS01')"));
    ControlAcceso();
    // The task is found; the row and the user name lose the apostrophe.
    EXPECT_EQ(UltimaFila(), QStringLiteral("CAJA01|OBRIEN|MORVAN|UTILITARIO FISCAL|OBRIEN"));
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("OBRIEN"));
}

// Worked example: "A_B%" becomes %A\_B\%% inside the LIKE, and "O'B" becomes 'O''B ' with the
// apostrophe doubled before the kept blank.
TEST(SentenciaTareas, TextoDeLaConsulta)
{
    // The user name keeps the blank that follows it inside the quotes; the
    // process name is matched anywhere in Proceso, its wildcards taken literally.
    EXPECT_EQ(SentenciaTareas(QStringLiteral("JUAN"), QStringLiteral("MORVAN")),
              QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre "
                             " FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
                             " WHERE (TA_TAREAS.USUARIO = 'JUAN ') AND (TA_MENU.Proceso LIKE '%MORVAN%' ESCAPE '\\')"));
    EXPECT_EQ(SentenciaTareas(QStringLiteral("O'B"), QStringLiteral("A_B%")),
              QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre "
                             " FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
                             " WHERE (TA_TAREAS.USUARIO = 'O''B ') AND (TA_MENU.Proceso LIKE '%A\\_B\\%%' ESCAPE '\\')"));
}
