// The voucher book choice.
#include "payments/ast.h"
#include "payments/ast_Interno.h"

#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "startup/ModBusquedas.h"
#include "startup/ModGlobal.h"
#include "startup/ModRutinas.h"

namespace ast {

using namespace interno;

namespace {

// "*2", "*B": a marked branch or letter asks for a filter on the books; the
// rest of the text (untrimmed) is the value itself.
bool Marcado(const QString& texto)
{
    // The star must be the very first character, before any leading space, and something other
    // than spaces must follow it: "*B" is marked, but "*" and " *B" are not.
    return texto.startsWith(QLatin1Char('*')) && vb::Trim(texto).size() > 1;
}

// Type codes compare without regard to case, so "fc" matches "FC".
bool EsTipo(const QString& tc, const char* tipo) { return tc.compare(QLatin1String(tipo), Qt::CaseInsensitive) == 0; }

} // namespace

// Walks the type's books in V_TA_CPTE in TALONARIO order and takes the first one that still has
// numbers, is current at FechaReferencia and fits the branch. The in-out arguments then hold its
// branch, last number, upper number, letter and whether its numbering may be changed. A failed
// step ends the call at once, leaving the outputs as far as they got.
void ElegirTalonario(const QString& TipoComprobante, QString& Sucursal, QString& Numero, QString& Letra,
                     bool& ModificaNumeracion, const QString& FechaReferencia, const QString& UNegocio,
                     QString& NumeroHasta)
{
    DB_Dll& db = gDB();
    // Every database step runs through paso, and a false result makes the function return without
    // any further step.
    PasosConError paso(QStringLiteral("Obtener_Nro_Comprobante_Contable"));
    ADODB::RecordsetPtr rs;
    const QString tipo = vb::Trim(TipoComprobante);
    const QString t4 = gUtil().AjustaTexto(tipo, 4);
    QString filtro;

    // The user's default branch (and letter, only with a branch).
    if ((EsTipo(tipo, "OT") || EsTipo(tipo, "FC") || EsTipo(tipo, "NC") || EsTipo(tipo, "ND"))
        && vb::Trim(Sucursal).isEmpty()) {
        ADODB::RecordsetPtr usuario;
        bool hallado = false;
        if (!paso([&] {
                hallado = BuscaEnTabla(QStringLiteral("TA_Usuarios"), gUsuarioLogeado, QStringLiteral("Nombre"), &usuario);
            }))
            return;
        if (hallado) {
            QString sucot, letot;
            if (!paso([&] {
                    sucot = Campo(usuario, QStringLiteral("sucot"));
                    letot = Campo(usuario, QStringLiteral("letot"));
                }))
                return;
            // A user branch that is empty or "0000" counts as none. The one found gets a leading
            // star, so it is filtered on below like a branch the caller marked.
            if (!sucot.isEmpty() && sucot != QLatin1String("0000")) {
                Sucursal = QStringLiteral("*") + sucot;
                if (!vb::Trim(letot).isEmpty())
                    Letra = letot;
            }
        }
        // Closed whether or not the user was found.
        db.CierraRecordset(usuario);
    }
    // With no letter given, "X" is the starting letter; a book whose Letras lacks it switches to
    // the book's own first letter in the loop.
    if (vb::Trim(Letra).isEmpty())
        Letra = QStringLiteral("X");
    if (Marcado(Letra)) {
        Letra = Letra.mid(1);
        // A marked letter such as "*B" becomes "B" and keeps only the books whose LETRAs contains
        // it anywhere.
        filtro = QStringLiteral(" AND (LETRAs LIKE(") + Literal(QStringLiteral("%") + Letra + QStringLiteral("%"))
            + QStringLiteral(")) ");
    }
    if (Marcado(Sucursal)) {
        Sucursal = Sucursal.mid(1);
        // Sucursal keeps the value without its star, so "*0002" becomes "0002", which the loop
        // compares by numeric value.
        filtro = QStringLiteral(" AND A_SUC_DEFAULT = ") + Literal(Sucursal);
        // A branch with no book of the type reads every book.
        bool hay = false;
        if (!paso([&] {
                db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") + Literal(t4)
                                      + QStringLiteral(" ") + filtro,
                                  rs);
            }))
            return;
        // Eof right after opening means the query gave no row.
        if (!paso([&] { hay = !rs->Eof(); }))
            return;
        if (!hay)
            filtro.clear();
    }

    const bool conUnidad = !vb::Trim(UNegocio).isEmpty();
    if (!paso([&] {
            // With a unit, both that unit's books and books with no unit are read; the unit is
            // adjusted by AjustaTexto just as CODIGO is.
            if (!conUnidad)
                db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = ") + Literal(t4) + filtro
                                      + QStringLiteral(" ORDER BY TALONARIO"),
                                  rs);
            else
                db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = ") + Literal(t4)
                                      + QStringLiteral(" AND (UNEGOCIO = ") + Literal(gUtil().AjustaTexto(UNegocio, 4))
                                      + QStringLiteral(" OR (UNEGOCIO = '' OR UNEGOCIO is null) ) ") + filtro
                                      + QStringLiteral("  ORDER BY TALONARIO"),
                                  rs);
        }))
        return;
    bool hayLibros = false;
    // A freshly opened recordset stands on its first row, so Bof is true here only when no row
    // came back.
    if (!paso([&] { hayLibros = !rs->Bof(); }))
        return;
    // When the unit leaves no book, the type's books are read again with neither the unit nor the
    // branch filter.
    if (!hayLibros && conUnidad) {
        if (!paso([&] {
                db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") + Literal(t4)
                                      + QStringLiteral(" ORDER BY TALONARIO"),
                                  rs);
            }))
            return;
        if (!paso([&] { hayLibros = !rs->Bof(); }))
            return;
    }

    bool agotado = false;
    // With no book at all the outputs fall back to branch "1", number "1" and letter "X", and no
    // message is shown because agotado stays false.
    if (!hayLibros) {
        Sucursal = QStringLiteral("1");
        Numero = QStringLiteral("1");
        Letra = QStringLiteral("X");
    } else {
        bool fin = false;
        while (!fin) {
            bool alFinal = false;
            if (!paso([&] { alFinal = rs->Eof(); }))
                return;
            if (alFinal)
                break;
            QString letras;
            bool letrasNulas = false;
            if (!paso([&] {
                    letrasNulas = rs->Fields()["Letras"].IsNull();
                    letras = Campo(rs, QStringLiteral("Letras"));
                }))
                return;
            // A book that does not offer the current letter switches it to the book's first
            // letter, so "X" with Letras "AB" becomes "A". OT vouchers keep their letter, and a
            // new letter carries on to later books.
            if (!letrasNulas && !letras.contains(Letra, Qt::CaseInsensitive) && !EsTipo(tipo, "OT"))
                Letra = letras.left(1);
            if (vb::Trim(Letra).isEmpty())
                Letra = QStringLiteral("X");
            // The letter picks the book's columns: for "A" these are A_ULTIMO_NRO, A_NRO_HASTA,
            // VenceA and A_SUC_DEFAULT.
            const QString l = vb::Trim(Letra);
            Currency ultimo, hasta;
            if (!paso([&] {
                    ultimo = gUtil().ValorMoneda(Campo(rs, l + QStringLiteral("_ULTIMO_NRO")));
                    hasta = gUtil().ValorMoneda(Campo(rs, l + QStringLiteral("_NRO_HASTA")));
                }))
                return;
            bool tomar = false;
            // A book whose last number has reached its upper number is used up, and the loop moves
            // on to the next one.
            if (ultimo >= hasta) {
                agotado = true;
            } else {
                QString vence;
                if (!FechaReferencia.isEmpty()
                    && !paso([&] { vence = vb::Trim(Campo(rs, QStringLiteral("Vence") + l)); }))
                    return;
                // Without a reference date or an expiry the book counts as current. Otherwise the
                // reference must not sort after Vence, compared as text without regard to case.
                const bool vigente = FechaReferencia.isEmpty() || vence.isEmpty()
                    || FechaReferencia.compare(vence, Qt::CaseInsensitive) <= 0;
                QString sucursalLibro;
                if (vigente && !paso([&] { sucursalLibro = Campo(rs, l + QStringLiteral("_SUC_DEFAULT")); }))
                    return;
                // Branches compare by numeric value, so "2" and "0002" match. Only FC, OT and PR
                // vouchers that ask for a branch are held to it.
                const bool otraSucursal = (EsTipo(tipo, "FC") || EsTipo(tipo, "OT") || EsTipo(tipo, "PR"))
                    && !vb::Trim(Sucursal).isEmpty() && vb::Val(sucursalLibro) != vb::Val(Sucursal);
                tomar = vigente && !otraSucursal;
                if (tomar && !paso([&] {
                        // Formatted to four digits, so a book branch of "2" gives "0002".
                        Sucursal = vb::Format(vb::Val(sucursalLibro), QStringLiteral("0000"));
                        // A book with no number used yet (a last number of zero) starts at
                        // "00000001".
                        Numero = ultimo == Currency() ? QStringLiteral("00000001") : FormatoNumero(vb::CStr(ultimo));
                        NumeroHasta = FormatoNumero(vb::CStr(hasta));
                        ModificaNumeracion = TextoABooleano(Campo(rs, QStringLiteral("Modificanumeracion")), true);
                        // Cleared so that a used-up book passed earlier shows no message once a
                        // later book is taken.
                        agotado = false;
                    }))
                    return;
            }
            if (tomar)
                break;
            if (!paso([&] { rs->MoveNext(); }))
                return;
        }
    }
    Letra = vb::Trim(Letra);
    // Shown when a used-up book was seen and no book was taken after it. The outputs then keep the
    // values they had before the loop.
    if (agotado) {
        ui::MsgBox(QStringLiteral("Todos los talonarios del comprobante ") + TipoComprobante
                       + QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ")
                       + TipoComprobante,
                   ui::vbOKOnly);
    }
    // Its result is not checked, since nothing follows.
    paso([&] { db.CierraRecordset(rs); });
}

} // namespace ast
