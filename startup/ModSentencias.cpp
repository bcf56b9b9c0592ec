/*
 * Builds SQL statements through shared state. AgregaCampo fills gCampos with column names and
 * literals, starting a new list when asked. ArmaSentencia turns such a list into an INSERT or
 * UPDATE appended to a statement list, then resets the field list unless told to keep it. The
 * calls go AgregaCampo with NuevaLista true, further AgregaCampo calls, then ArmaSentencia.
 * AdaptaSQL rewrites a few forms for an Oracle connection, and FechaServidor asks the server for
 * its date, with fallbacks that never give an empty date.
 */
#include "startup/ModSentencias.h"

#include "database/DB_Dll.h"
#include "platform/suite/RegistroErrores.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/vb.h"
#include "startup/ModConfiguracion.h"
#include "platform/suite/ModErrores.h"
#include "startup/ModGlobal.h"
#include "startup/ModAcceso.h"

QVector<TCampoValor> gCampos;
QStringList gSentencias;

void AgregaCampo(const QString& Campo, QString& Valor, const QString& Tipo, bool NuevaLista)
{
    if (NuevaLista) {
        // A new list is one empty entry that the lines below fill, so gCampos is not empty after a
        // start.
        gCampos = QVector<TCampoValor>(1);
    } else {
        if (gCampos.isEmpty())
            throw VBError(9, VBError::RuntimeText(9), QStringLiteral("AgregaCampo"));
        gCampos.append(TCampoValor{});
    }
    Valor.remove(QLatin1Char('\''));
    TCampoValor& ultimo = gCampos.last();
    ultimo.Campo = Campo;
    // "null", "NULL" and "Null" all become the unquoted keyword; any other text goes through
    // SQLValue.
    if (vb::UCase(Valor) == QLatin1String("NULL"))
        ultimo.Valor = QStringLiteral("Null");
    else
        ultimo.Valor = gDB().SQLValue(Valor, Tipo);
}

void AgregaCampo(const QString& Campo, QString&& Valor, const QString& Tipo, bool NuevaLista)
{
    // This form lets callers pass temporaries; the copy with its apostrophes stripped is then
    // discarded.
    QString v = std::move(Valor);
    AgregaCampo(Campo, v, Tipo, NuevaLista);
}

namespace {

// Does the condition start with the keyword WHERE (blanks before it allowed)?
bool empiezaConWhere(const QString& condicion)
{
    const QString c = vb::LTrim(condicion);
    if (!c.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive))
        return false;
    if (c.size() == 5)
        return true;
    // The word must end here: "WHEREAS x" does not count and gets the prefix, while "where(a=1)"
    // counts.
    const QChar siguiente = c.at(5);
    return !(siguiente.isLetterOrNumber() || siguiente == QLatin1Char('_'));
}

} // namespace

void ArmaSentencia(QVector<TCampoValor>& Campos, QStringList& Sentencias, const QString& Tabla, bool Actualiza,
                   QString& Condicion, bool MantieneCampos)
{
    // A field list never started has no column at all: the statement would
    // only fail later, inside the caller's transaction.
    if (Campos.isEmpty())
        throw VBError(9, VBError::RuntimeText(9), QStringLiteral("ArmaSentencia"));
    QString sentencia;
    if (!Actualiza) {
        QString columnas;
        QString valores;
        // With fields A='1' and B=2 on table T this gives "INSERT INTO T (A,B) VALUES ('1',2)":
        // the last column closes both parentheses.
        for (qsizetype i = 0; i < Campos.size(); ++i) {
            const bool ultimo = i == Campos.size() - 1;
            columnas += Campos[i].Campo + (ultimo ? QStringLiteral(")") : QStringLiteral(","));
            valores += Campos[i].Valor + (ultimo ? QStringLiteral(")") : QStringLiteral(","));
        }
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" ") + QStringLiteral("(") + columnas
            + QStringLiteral(" VALUES (") + valores;
    } else {
        if (!empiezaConWhere(Condicion))
            Condicion = QStringLiteral(" WHERE ") + Condicion;
        QString asignaciones;
        for (qsizetype i = 0; i < Campos.size(); ++i) {
            asignaciones += Campos[i].Campo + QStringLiteral(" = ") + Campos[i].Valor;
            if (i < Campos.size() - 1)
                asignaciones += QLatin1Char(',');
        }
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + asignaciones
            + QStringLiteral(" ") + Condicion;
    }
    Sentencias.append(sentencia);
    // ArmaScript drops blank entries, so the empty entry after each statement is never sent.
    Sentencias.append(QString());
    // The reset leaves one empty entry, so the next list should start with NuevaLista true.
    if (!MantieneCampos)
        Campos = QVector<TCampoValor>(1);
}

QString AdaptaSQL(QString& Sentencia)
{
    if (!gDB().gConnString.contains(QLatin1String("oracle"), Qt::CaseInsensitive))
        return Sentencia;
    if (gUtil().CuentaEnTexto(Sentencia) <= 1) {
        if (vb::UCase(Sentencia) == QLatin1String("LEN"))
            return QStringLiteral("LENGTH");
        return Sentencia;
    }
    // Tracing "select top 10 * from T": "top " is at 8, antes is "select ", despues is " 10 * from
    // T", the limit is " 10 " and the rest is " from T", giving "select  *  from T WHERE ROWNUM <=
    // 10 ".
    const int top = vb::InStr(Sentencia, QStringLiteral("top "));
    if (top > 0) {
        const QString antes = vb::Left(Sentencia, top - 1);
        const QString despues = vb::Mid(Sentencia, top + 3);
        const int asterisco = vb::InStr(despues, QStringLiteral("*"));
        if (asterisco == 0)
            throw VBError(5, VBError::RuntimeText(5), QStringLiteral("AdaptaSQL"));
        const QString limite = vb::Left(despues, asterisco - 1);
        const QString resto = vb::Mid(despues, asterisco + 1);
        return antes + QStringLiteral(" * ") + resto + QStringLiteral(" WHERE ROWNUM <= ") + limite;
    }
    return Sentencia;
}

QDateTime FechaServidor()
{
    ADODB::RecordsetPtr rs;
    QDateTime resultado;
    bool abierta = false;
    try {
        gDB().AbrirRecordset(QStringLiteral("select  getDate() as fecha"), rs);
        // abierta records whether the query ran, and that decides which fallback is used below.
        abierta = rs && rs->State() == ADODB::adStateOpen;
        if (abierta && !rs->Eof()) {
            const QDateTime fecha = rs->Fields()["fecha"].Value().toDateTime();
            // To the second, as the date is read back from its text.
            if (fecha.isValid())
                resultado = QDateTime(fecha.date(),
                                      QTime(fecha.time().hour(), fecha.time().minute(), fecha.time().second()));
        }
    } catch (...) {
        abierta = false;
    }
    // Closing is tried separately, so a failure to close cannot lose a date that was already read.
    try {
        if (rs)
            gDB().CierraRecordset(rs);
    } catch (...) {
    }
    if (resultado.isValid())
        return resultado;

    if (!abierta) {
        // The connection object has shown the failure (and offered to retry);
        // the log keeps why this date is the workstation's. Never day zero:
        // the date names report files and dates documents.
        try {
            RegistroErrores::AgregaLinea(
                CarpetaLogErrores(),
                RegistroErrores::LineaLog(
                    vb::Now(), QStringLiteral(" - FechaServidor"),
                    RegistroErrores::MensajeError(
                        3704, QStringLiteral("No se pudo leer la fecha del servidor; se usa la de esta estación")),
                    0));
        } catch (...) {
        }
        return vb::Now();
    }
    // The server answered without a row: the configured operation date.
    if (gUtilizarFechaDia) {
        try {
            const QString fecha = Cfg(QStringLiteral("FECHAOPERHASTA"));
            // A configured value that is not a date falls through to the workstation's date.
            if (vb::IsDate(fecha))
                return vb::CDate(fecha);
        } catch (...) {
        }
    }
    return vb::Now();
}
