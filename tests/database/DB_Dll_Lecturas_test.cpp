// Existence tests, single-value reads, schema checks, the error routine and
// recordset closing on a real company database.
#include "BaseDeConexion.h"
#include "ScriptedUi.h"
#include "platform/runtime/Sustituto.h"

#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/regional.h"

#include <QFile>

namespace {
// Builds a QString from UTF-8, so literals such as "Julián Ferreyra" keep their accent.
QString Q(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Each test gets the base's fresh database with the shared gDB opened on it; the base's TearDown
// closes it again.
class DB_DllLecturas : public BaseDeConexion {
protected:
    void SetUp() override
    {
        BaseDeConexion::SetUp();
        Abre(gDB());
    }
    // A reference to the shared object, so whatever a test changes on it is what other code using
    // gDB sees.
    DB_Dll& db = gDB();
};

TEST_F(DB_DllLecturas, ExistenceTests)
{
    ScriptedUi guion;   // no box
    const struct {
        const char* valor;
        const char* campo;
        int tipo;
        const char* condicion;
        bool existe;
    } casos[] = {
        {"  CAJERO1 ", "nombre", 8, "", true},          // both sides trimmed
        {"cajero1", "nombre", 8, "", true},             // the server's comparison ignores case
        {"NADIE", "nombre", 8, "", false},
        {"x' OR '1'='1", "nombre", 8, "", false},       // a typed quote stays inside the value
        {"1abc", "Administrador", 3, "", true},         // the leading number
        {"7", "Administrador", 3, "", false},
        {"0", "Administrador", 99, "", true},
        {"0 OR 1=1", "Administrador", 99, "", false},   // not a number: a text, never SQL
        {"", "", 8, "nombre = 'CAJERO1'", true},
        {"", "", 8, " WHERE nombre = 'NADIE'", false},
    };
    // The value and the condition go into the failure message to name the failing case.
    for (const auto& c : casos)
        EXPECT_EQ(db.ExisteEnTabla(Q("ta_usuarios"), Q(c.valor), Q(c.campo), nullptr, c.tipo, Q(c.condicion)), c.existe)
            << c.valor << " " << c.condicion;
}

TEST_F(DB_DllLecturas, ExistenceTestLeavesTheRowInTheCallersRecordset)
{
    ScriptedUi guion;
    ADODB::RecordsetPtr rs;
    // Passing &rs leaves the recordset open on the row that was found, so its other columns can be
    // read.
    ASSERT_TRUE(db.ExisteEnTabla(Q("ta_usuarios"), Q("CAJERO1"), Q("nombre"), &rs));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->State(), long(ADODB::adStateOpen));
    EXPECT_EQ(rs->Fields().Item(Q("NombreCompleto")).Value().toString(), QStringLiteral("Julián Ferreyra"));
    // Opened again on the same recordset.
    EXPECT_FALSE(db.ExisteEnTabla(Q("ta_usuarios"), Q("NADIE"), Q("nombre"), &rs));
    EXPECT_EQ(rs->State(), long(ADODB::adStateOpen));
    db.CierraRecordset(rs);
    EXPECT_EQ(rs->State(), long(ADODB::adStateClosed));
}

TEST_F(DB_DllLecturas, PlainExistenceTestDoesNotTrimAndUsesTheSharedConnection)
{
    ScriptedUi guion;
    // otra is never opened, yet ExisteEnTablaST answers through the shared connection opened in
    // SetUp.
    DB_Dll otra;   // never opened: the shared connection answers
    EXPECT_TRUE(otra.ExisteEnTablaST(Q("ta_usuarios"), Q("CAJERO1"), Q("nombre")));
    // Unlike ExisteEnTabla there is no trimming here: the value with leading blanks finds no row.
    EXPECT_FALSE(otra.ExisteEnTablaST(Q("ta_usuarios"), Q("  CAJERO1"), Q("nombre")));
    // A quote in the value finds nothing and raises no box.
    EXPECT_FALSE(otra.ExisteEnTablaST(Q("ta_usuarios"), Q("O'Brien"), Q("nombre")));
    // An empty value and field together with a condition test the condition alone.
    EXPECT_TRUE(otra.ExisteEnTablaST(Q("ta_usuarios"), QString(), QString(), nullptr, 8, Q("Administrador = 1")));
}

TEST_F(DB_DllLecturas, ExistenceTestFailureAsksAbortRetryIgnore)
{
    // Boxes with no queued answer get vbCancel; the one answer queued is vbAbort.
    auto captura = ScriptedUi::recording(ui::vbCancel);
    captura.answers({ui::vbAbort});
    EXPECT_FALSE(db.ExisteEnTabla(Q("NOEXISTE"), Q("1"), Q("a")));
    ASSERT_EQ(captura.boxes().size(), 1u);
    EXPECT_EQ(captura.boxes()[0].title, Q("Aviso al Operador"));
    EXPECT_EQ(captura.boxes()[0].buttons, ui::vbAbortRetryIgnore + ui::vbCritical);
    // Answering Abort leaves no entry in the error log under home.
    EXPECT_FALSE(QFile::exists(Ruta("home/ZJERR.LOG")));
}

TEST_F(DB_DllLecturas, SingleValueReads)
{
    ScriptedUi guion;
    EXPECT_EQ(db.DatosTabla(Q("ta_usuarios"), Q(" CAJERO1 "), Q("NombreCompleto"), Q("nombre")),
              QVariant(QStringLiteral("Julián Ferreyra")));
    // A missing row gives a valid QVariant that holds an empty text, not an invalid one.
    const QVariant ninguna = db.DatosTabla(Q("ta_usuarios"), Q("NADIE"), Q("NombreCompleto"), Q("nombre"));
    EXPECT_TRUE(ninguna.isValid());
    EXPECT_EQ(ninguna.toString(), QString());
    db.EjecutaConsultaSQL(Q("INSERT INTO ta_usuarios (nombre, NombreCompleto) VALUES ('O''Brien', NULL)"));
    // The NULL column just inserted reads the same way as a missing row.
    const QVariant nula = db.DatosTabla(Q("ta_usuarios"), Q("O'Brien"), Q("NombreCompleto"), Q("nombre"));
    EXPECT_TRUE(nula.isValid());
    EXPECT_EQ(nula.toString(), QString());
    EXPECT_EQ(db.DatosTabla(Q("ta_usuarios"), Q("O'Brien"), Q("nombre"), Q("nombre"), 8, QString(), false),
              QVariant(Q("O'Brien")));
    // Kind 3: the leading number of the text.
    EXPECT_EQ(db.DatosTabla(Q("ta_usuarios"), Q("1abc"), Q("nombre"), Q("Administrador"), 3),
              QVariant(Q("ADMINISTRADOR")));
    // An extra condition joins with AND.
    EXPECT_EQ(db.DatosTabla(Q("ta_usuarios"), Q("CAJERO1"), Q("nombre"), Q("nombre"), 8, Q("Administrador = 1")),
              QVariant(QString()));
}

TEST_F(DB_DllLecturas, DateReadsUseOneLiteralUnderEveryRegionalSetting)
{
    ScriptedUi guion;
    // A row written through the literal routine is found again by the date
    // typed in any regional form.
    db.EjecutaConsultaSQL(Q("INSERT INTO MV_CHEQUES (CUENTA, NroComprobanteBancario, VENCIMIENTO) VALUES ('1.1.08', '777', ")
                          + db.SQLValue(QDate(2027, 3, 10), Q("'")) + Q(")"));
    // The same day is written five ways: day-first and month-first by locale, ISO, and the #...#
    // and quoted yyyymmdd forms.
    const struct {
        const char* locale;
        const char* fecha;
    } casos[] = {{"es_AR", "10/03/2027"}, {"C", "3/10/2027"}, {"C", "2027-03-10"}, {"es_AR", "#10/03/2027#"},
                 {"es_AR", "'20270310'"}};
    for (const auto& c : casos) {
        RegionalGuard regional(Q(c.locale));
        EXPECT_EQ(db.DatosTabla(Q("MV_CHEQUES"), Q(c.fecha), Q("NroComprobanteBancario"), Q("VENCIMIENTO"), 7),
                  QVariant(Q("777")))
            << c.locale << " " << c.fecha;
        EXPECT_TRUE(db.ExisteEnTabla(Q("MV_CHEQUES"), Q(c.fecha), Q("VENCIMIENTO"), nullptr, 7)) << c.fecha;
    }
    // A text that is no date is a quoted text, never SQL: compared with the
    // date column it is refused as the server refuses it, and nothing is found.
    guion.expectBox(Q("Aviso al Operador"),
                    Q("Error de conversión al convertir una cadena de caracteres en fecha y/u hora."), ui::vbAbort);
    // The expected box is answered Abort, and the test then expects false.
    EXPECT_FALSE(db.ExisteEnTabla(Q("MV_CHEQUES"), Q("getdate() OR 1=1"), Q("VENCIMIENTO"), nullptr, 7));
}

TEST_F(DB_DllLecturas, SingleValueReadErrors)
{
    {
        ScriptedUi guion;   // ignored: an empty text, no box
        // With the last argument true, the bad column gives an empty text and no box.
        const QVariant v = db.DatosTabla(Q("ta_usuarios"), Q("CAJERO1"), Q("NOEXISTE"), Q("nombre"), 8, QString(),
                                         true, true);
        EXPECT_EQ(v, QVariant(QString()));
    }
    auto captura = ScriptedUi::recording(ui::vbCancel);
    captura.answers({ui::vbAbort});
    const QVariant v = db.DatosTabla(Q("ta_usuarios"), Q("CAJERO1"), Q("NOEXISTE"), Q("nombre"));
    // Without that argument, answering Abort gives an invalid QVariant after exactly one box.
    EXPECT_FALSE(v.isValid());
    ASSERT_EQ(captura.boxes().size(), 1u);
    EXPECT_EQ(captura.boxes()[0].title, Q("Aviso al Operador"));
}

TEST_F(DB_DllLecturas, LargestAndSmallestValues)
{
    ScriptedUi guion;
    EXPECT_EQ(db.BuscaMaximo(Q("ta_usuarios"), Q("Administrador")).toDouble(), 1.0);
    EXPECT_EQ(db.BuscaMinimo(Q("ta_usuarios"), Q("Administrador")).toDouble(), 0.0);
    // The expected maximum is read straight from the connection, without going through the routine
    // under test.
    ADODB::RecordsetPtr rs = db.gCnn()->Execute(Q("SELECT MAX(IDARTICULO) AS m FROM MA_ARTICULOS"));
    const QString mayor = rs->Fields().Item(Q("m")).Value().toString();
    EXPECT_EQ(db.BuscaMaximo(Q("MA_ARTICULOS"), Q("IDARTICULO"), 7), QVariant(mayor));
    // A condition made only of blanks counts as none, so the maximum stays the same.
    EXPECT_EQ(db.BuscaUltimoCodigo(Q("MA_ARTICULOS"), Q("IDARTICULO"), {}, Q("   ")), mayor.toDouble());
    // Codes compare as text: below '1003' the largest is '1002', read as 1002.
    EXPECT_EQ(db.BuscaUltimoCodigo(Q("MA_ARTICULOS"), Q("IDARTICULO"), {}, Q("IDARTICULO < '1003'")), 1002.0);
    EXPECT_EQ(db.BuscaMinimo(Q("MA_ARTICULOS"), Q("IDARTICULO"), {}, Q("IDARTICULO > '1001'")).toDouble(), 1002.0);
    // A missing table throws VBError to the caller here instead of giving a value.
    EXPECT_THROW(db.BuscaMaximo(Q("NOEXISTE"), Q("a")), VBError);
}

TEST_F(DB_DllLecturas, ArticleNumberingSkipsCodesBeginningWithZero)
{
    ScriptedUi guion;
    db.EjecutaConsultaSQL(Q("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('0999', 'Especial')"));
    db.EjecutaConsultaSQL(Q("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES (' 123', 'Rellenado')"));
    QString condicion = Q("IDARTICULO IN ('0999', ' 123')");
    // On v_ma_articulos the condition gains a clause against a leading zero. '0999' is left out,
    // and ' 123', whose trimmed form starts with 1, gives 123.
    EXPECT_EQ(db.BuscaMaximo(Q("v_ma_articulos"), Q("idarticulo"), {}, &condicion).toDouble(), 123.0);
    // The added clause is written back into the caller's condition.
    EXPECT_EQ(condicion, Q("IDARTICULO IN ('0999', ' 123') and substring(ltrim(idarticulo),1,1)<>'0'"));
    // On any other table a maximum beginning with "0" is returned as it is.
    QString otra = Q("IDARTICULO IN ('0999', ' 123')");
    // As text, '0999' sorts above ' 123' because the blank comes before '0', so it is the maximum
    // here.
    EXPECT_EQ(db.BuscaMaximo(Q("MA_ARTICULOS"), Q("IDARTICULO"), 7, &otra), QVariant(Q("0999")));
}

TEST_F(DB_DllLecturas, SchemaChecksAndAddingAColumn)
{
    ScriptedUi guion;
    EXPECT_TRUE(db.ExisteTablaDB(Q(" TA_USUARIOS ")));
    EXPECT_TRUE(db.ExisteTablaDB(Q("v_ma_articulos")));
    EXPECT_FALSE(db.ExisteTablaDB(Q("NOEXISTE")));
    EXPECT_TRUE(db.ExisteCampoDB(Q("ta_usuarios"), Q(" administrador ")));
    EXPECT_FALSE(db.ExisteCampoDB(Q("ta_usuarios"), Q("Saldo")));
    // VerCampoDB adds the missing money column, and the read below finds 0 in an existing row.
    EXPECT_TRUE(db.VerCampoDB(Q("ta_usuarios"), Q("Saldo"), true, Q("money"), true, 0));
    EXPECT_TRUE(db.ExisteCampoDB(Q("ta_usuarios"), Q("Saldo")));
    EXPECT_EQ(db.DatosTabla(Q("ta_usuarios"), Q("CAJERO1"), Q("Saldo"), Q("nombre")).toString().toDouble(), 0.0);
    // A table that does not exist: nothing changes.
    EXPECT_TRUE(db.VerCampoDB(Q("NOEXISTE"), Q("Saldo"), true, Q("money"), true, 0));
    EXPECT_FALSE(db.ExisteTablaDB(Q("NOEXISTE")));
}

TEST_F(DB_DllLecturas, SchemaChecksThatCannotReadTheListFindNothingWhateverTheAnswer)
{
    // Closing the shared connection makes every schema read fail, so each answer path can be
    // checked.
    db.gCnn()->Close();   // the list cannot be read
    struct Caso { std::vector<int> respuestas; std::size_t cajas; };
    const Caso casos[] = {
        {{ui::vbIgnore}, 1},
        {{ui::vbRetry, ui::vbIgnore}, 2},
        {{ui::vbAbort}, 1},
        {{ui::vbCancel}, 1},
    };
    for (const Caso& c : casos) {
        {
            auto captura = ScriptedUi::recording(ui::vbCancel);
            // The answers are queued in order, and Retry asks again, so Retry then Ignore shows
            // two boxes.
            for (int r : c.respuestas) captura.answers({r});
            EXPECT_FALSE(db.ExisteTablaDB(Q("TA_USUARIOS")));
            EXPECT_EQ(captura.boxes().size(), c.cajas);
        }
        {
            auto captura = ScriptedUi::recording(ui::vbCancel);
            for (int r : c.respuestas) captura.answers({r});
            EXPECT_FALSE(db.ExisteCampoDB(Q("TA_USUARIOS"), Q("nombre")));
            EXPECT_EQ(captura.boxes().size(), c.cajas);
        }
    }
}

TEST_F(DB_DllLecturas, ErrorRoutine)
{
    // Sustituto puts gLogErr back when the test ends.
    Sustituto archivoErrores(db.gLogErr);   // the shared connection object's log path comes back
    ScriptedUi guion;
    // Number 0 is no error: 0 comes back and no box is shown.
    EXPECT_EQ(db.TratamientoErrores(VBError(0, Q("nada"), Q("X"))), 0);
    guion.expectBox(Q("DB_Dll Aviso al operador!!! - 5 "), Q("Ha ocurrido el Siguiente Error (3021) Sin fila actual"),
                    ui::vbIgnore, 18);
    // The description is trimmed in the box text, and the operator's answer is returned as given.
    EXPECT_EQ(db.TratamientoErrores(VBError(3021, Q("  Sin fila actual "), Q("DB_Dll"))), ui::vbIgnore);
    guion.expectBox(Q("DB_Dll - Cfg Aviso al operador!!! - 5 "), Q("Ha ocurrido el Siguiente Error (5) X"), ui::vbRetry,
                    ui::vbRetryCancel);
    db.ArchivoErrores();
    // From here the answer is logged to otro.log instead of the home folder's ZJERR.LOG.
    db.setArchivoErrores(Ruta("otro.log"));
    EXPECT_EQ(db.ArchivoErrores(), Ruta("otro.log"));
    EXPECT_EQ(db.TratamientoErrores(VBError(5, Q("X"), Q("DB_Dll")), ui::vbRetryCancel, Q("Cfg")), ui::vbRetry);
    guion.verify();

    QFile programa(Ruta("home/ZJERR.LOG"));
    ASSERT_TRUE(programa.open(QIODevice::ReadOnly));
    const QString primera = QString::fromLatin1(programa.readAll());
    EXPECT_TRUE(primera.contains(QStringLiteral(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (3021) Sin fila actual "
                                                "Respondió : Ignorar\r\n")))
        << primera.toStdString();
    // The second error went only to the new file.
    EXPECT_FALSE(primera.contains(Q("(5)")));
    QFile otro(Ruta("otro.log"));
    ASSERT_TRUE(otro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(otro.readAll()).endsWith(
        QStringLiteral(" Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (5) X Respondió : Reintentar\r\n")));
}

TEST_F(DB_DllLecturas, ClosingARecordsetCancelsAnUnfinishedRow)
{
    ScriptedUi guion;   // no box
    ADODB::RecordsetPtr nada;
    // A null recordset pointer is accepted, and nothing happens.
    db.CierraRecordset(nada);
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(Q("SELECT * FROM ta_usuarios"), rs, {}, ADODB::adOpenKeyset, ADODB::adLockOptimistic);
    ASSERT_EQ(rs->State(), long(ADODB::adStateOpen));
    const long antes = rs->RecordCount();
    rs->AddNew();
    rs->Fields().Item(Q("nombre")).setValue(Q("NUEVO"));
    // Closing cancels the row being added, so NUEVO is never stored and the count stays as before.
    db.CierraRecordset(rs);
    EXPECT_EQ(rs->State(), long(ADODB::adStateClosed));
    db.CierraRecordset(rs);   // closed already: nothing happens
    EXPECT_FALSE(db.ExisteEnTabla(Q("ta_usuarios"), Q("NUEVO"), Q("nombre")));
    db.AbrirRecordset(Q("SELECT * FROM ta_usuarios"), rs);
    EXPECT_EQ(rs->RecordCount(), antes);
}
