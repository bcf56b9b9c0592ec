// SQL literals and schema checks.
#include "database/DB_Dll.h"

#include "database/DB_DllInterno.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/vb.h"

#include <functional>

using namespace DB_DllInterno;

namespace {
bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The schema checks: opens a schema rowset and looks for a row whose
// `columna` is `valor` (blanks trimmed, any case); a failure goes to the
// connection's error routine, and whatever it answers a list that was not
// read finds nothing.  The rowset is closed at the end.
bool BuscaEnEsquema(DB_Dll& db, const std::function<ADODB::RecordsetPtr()>& abre, const QString& columna,
                    const QString& valor)
{
    bool resultado = false;
    ADODB::RecordsetPtr rs;
    const QString buscada = vb::Trim(valor);
    OnError::Run(
        QStringLiteral("VerificaCampos"),
        [&db](const VBError& e, const QString& r) { return db.TratamientoErrores(e, 18, r); },
        {
            [&] { rs = abre(); },
            [&] {
                // After "Ignorar" on a list that could not be read there is
                // nothing to look through: the name counts as not found.
                if (!rs || rs->State() == ADODB::adStateClosed) return;
                while (!rs->Eof()) {
                    const QString nombre = vb::Trim(rs->Fields().Item(columna).Value().toString());
                    if (nombre.compare(buscada, Qt::CaseInsensitive) == 0) {
                        resultado = true;
                        break;
                    }
                    rs->MoveNext();
                }
            },
        });
    if (rs && rs->State() != ADODB::adStateClosed) {
        try { rs->Close(); } catch (...) {}
    }
    return resultado;
}
} // namespace

QString DB_Dll::SQLValue(const QVariant& Valor, const QString& tipo)
{
    if (tipo.compare(QLatin1String("@"), Qt::CaseInsensitive) == 0) {
        if (EsNulo(Valor)) return QStringLiteral("0");
        const Currency importe = util().ValorMoneda(util().TextoCampo(Valor));
        return util().ReemplazaTexto(vb::CStr(importe), QStringLiteral(","), QStringLiteral("."));
    }
    if (tipo == QLatin1String("'")) {
        if (EsNulo(Valor)) return QStringLiteral("NULL");
        // Dates in the one form every server reads alike; texts with their
        // quotes doubled, so a value can never end the literal early.
        if (Valor.metaType().id() == QMetaType::QDateTime) return LiteralFecha(Valor.toDateTime());
        if (Valor.metaType().id() == QMetaType::QDate) return LiteralFecha(Valor.toDate().startOfDay());
        return LiteralTexto(util().TextoCampo(Valor));
    }
    if (EsNulo(Valor)) return QStringLiteral("NULL");
    return util().TextoCampo(Valor);
}

bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    return BuscaEnEsquema(*this, [this] { return gCnn()->OpenSchema(ADODB::adSchemaTables); },
                          QStringLiteral("TABLE_NAME"), Tabla);
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo)
{
    // On Oracle every column counts as existing: nothing is ever added there.
    if (gDB().gProveedor.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive)) return true;
    return BuscaEnEsquema(
        *this,
        [&] {
            return gCnn()->OpenSchema(ADODB::adSchemaColumns,
                                      {QVariant(gDBName), QVariant(), QVariant(Tabla), QVariant()});
        },
        QStringLiteral("COLUMN_NAME"), Campo);
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& tipo, bool PermiteNulos,
                      const QVariant& ValorDefault)
{
    QString sql;
    OnError::Run(
        QStringLiteral("errAddField"),
        [this](const VBError& e, const QString& r) { return TratamientoErrores(e, 18, r); },
        {
            [&] {
                const QString nulos = PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
                QString porDefecto;
                if (ValorDefault.isValid())
                    porDefecto = QStringLiteral(" CONSTRAINT DF_") + vb::Trim(Tabla) + QStringLiteral("_")
                        + vb::Trim(Campo) + QStringLiteral(" DEFAULT (") + util().TextoCampo(ValorDefault)
                        + QStringLiteral(")");
                sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo
                    + QStringLiteral(" ") + tipo + nulos + porDefecto;
            },
            [&] { EjecutaConsultaSQL(sql); },
        });
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& tipo,
                        bool PermiteNulos, const QVariant& ValorDefault)
{
    if (!ExisteTablaDB(Tabla)) return true;
    if (!ExisteCampoDB(Tabla, Campo) && Agregar) AddField(Tabla, Campo, tipo, PermiteNulos, ValorDefault);
    return true;
}
