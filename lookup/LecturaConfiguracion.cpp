/*
 * Builds the statement that reads one configuration key and reads that key's VALOR and VALORAUX.
 * The text from Sentencia goes to Leer, which opens it into the caller's recordset and leaves
 * closing it to the caller.
 */
#include "lookup/LecturaConfiguracion.h"

#include "database/DB_Dll.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"

namespace LecturaConfiguracion {

QString Sentencia(DB_Dll& db, const QString& tabla, const QString& Clave)
{
    const QString clave = vb::Trim(Clave);
    // Built in one piece: a setting is read on every document.
    static const QString kSelect = QStringLiteral("SELECT VALOR, valoraux FROM ");
    static const QString kWhere = QStringLiteral(" with(nolock)  WHERE CLAVE = ");
    static const QString kComilla = QStringLiteral("'");
    const QString literal = db.SQLValue(clave, kComilla);
    QString sql;
    // Reserved to the exact total length, so the four appends need no further allocation.
    sql.reserve(kSelect.size() + tabla.size() + kWhere.size() + literal.size());
    sql.append(kSelect).append(tabla).append(kWhere).append(literal);
    // For example, a key of "[fecha desde]" puts the whole statement in capitals, the table name
    // and the quoted literal included; other keys keep their case.
    if (clave.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0
        || clave.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0)
        sql = vb::UCase(sql);
    return sql;
}

void Leer(DB_Dll& db, const QString& sql, ADODB::RecordsetPtr& rs, QString& Valor, QString& ValorAux,
          const QString& rutina)
{
    QString s = sql;
    db.AbrirRecordset(s, rs);
    if (!rs)
        throw VBError(3704, QStringLiteral("No se permite realizar la operación si el objeto está cerrado."), rutina);
    // Bof and Eof together mean the key has no row: Valor becomes one blank and ValorAux becomes
    // empty.
    if (rs->Bof() && rs->Eof()) {
        Valor = QStringLiteral(" ");
        ValorAux.clear();
    } else {
        // Only the first row is read.
        Valor = gUtil().TextoCampo(rs->Fields()[QStringLiteral("Valor")]);
        ValorAux = gUtil().TextoCampo(rs->Fields()[QStringLiteral("ValorAux")]);
    }
}

} // namespace LecturaConfiguracion
