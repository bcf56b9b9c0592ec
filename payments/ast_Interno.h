#pragma once
// What the account-rule files share and nobody else uses: the quoted
// literal of a value, the number format of voucher numbers, a field read as
// text, and the statement-by-statement run of a procedure under the
// connection object's error routine.
//
//   PasosConError paso(QStringLiteral("Obtener_Nro_Comprobante"));
//   if (!paso([&] { db.AbrirRecordset(sql, rs); })) return;   // the answer left the procedure
#include "database/DB_Dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/OnError.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace ast::interno {

// The value as a quoted SQL literal of the shared connection (quotes doubled).
inline QString Literal(const QVariant& valor) { return gDB().SQLValue(valor, QStringLiteral("'")); }

// A number text normalised: its leading number, at least 8 digits ("00000123").
QString FormatoNumero(const QString& texto);

// A field of the current row as text (empty for Null).
QString Campo(const ADODB::RecordsetPtr& rs, const QString& nombre);

// Runs one statement at a time; a failing one goes to the connection object's
// error routine with the procedure's name: 4 runs it again, 5 goes on, any
// other answer leaves the procedure (every later call returns false at once).
class PasosConError {
public:
    explicit PasosConError(QString rutina) : m_rutina(std::move(rutina)) {}
    bool operator()(const std::function<void()>& paso);
    bool salio() const { return m_salio; }

private:
    QString m_rutina;
    bool m_salio = false;
};

} // namespace ast::interno
