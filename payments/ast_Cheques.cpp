// Cheques in the portfolio, the company's chequebooks and its issued cheques.
#include "payments/ast.h"
#include "payments/ast_Interno.h"

#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"

namespace ast {

using namespace interno;

namespace {
const QString kSalto = QStringLiteral("\r\n");
const QString kTitulo = QStringLiteral("Atención!");
} // namespace

bool BuscarChequeEnCartera(const QString& Banco, const QVariant& NroCheque, ADODB::RecordsetPtr& Rs,
                           const Currency& Importe)
{
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_ChequesEnCartera Where IdBanco = ")
                             + Literal(gUtil().AjustaTexto(Banco, 4)) + QStringLiteral(" and NroComprobanteBancario = ")
                             + Literal(vb::Trim(gUtil().TextoCampo(NroCheque))),
                         Rs);
    if (Rs->Bof())
        return false;
    if (Importe > Currency() && Rs->RecordCount() > 1) {
        // Several cheques of that bank and number: the one of the amount, else the first.
        for (;;) {
            if (Rs->Eof()) {
                Rs->MoveFirst();
                break;
            }
            if (gUtil().ValorMoneda(Campo(Rs, QStringLiteral("Importe"))) == Importe)
                break;
            Rs->MoveNext();
        }
    }
    return true;
}

namespace {

// The chequebook check; on a refusal `Rangos` holds the ranges to tell and
// `deLaSerie` says whether they are the series' own (else the bank's).
bool Chequera(const QString& Banco, const QString& Serie, double Numero, QString& Rangos, bool& deLaSerie)
{
    Rangos.clear();
    deLaSerie = false;
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    const QString banco = Literal(gUtil().AjustaTexto(vb::Trim(Banco), 4));
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS  with(nolock)  Where IDBANCO = ") + banco
                          + QStringLiteral(" and SERIE = ") + Literal(vb::Trim(Serie)),
                      rs);
    if (!rs->Bof()) {
        // The range columns are compared as numbers whatever their stored type.
        QString desde, hasta, serie;
        while (!rs->Eof()) {
            desde = Campo(rs, QStringLiteral("Numero_Desde"));
            hasta = Campo(rs, QStringLiteral("Numero_Hasta"));
            if (gUtil().ValorDoble(desde) <= Numero && Numero <= gUtil().ValorDoble(hasta)) {
                db.CierraRecordset(rs);
                return true;
            }
            serie = Campo(rs, QStringLiteral("SERIE"));
            rs->MoveNext();
        }
        db.CierraRecordset(rs);
        deLaSerie = true;
        Rangos = QStringLiteral("Rangos Habilitados: ") + kSalto + QStringLiteral("Serie: ") + serie
                 + QStringLiteral(" Desde: ") + desde + QStringLiteral(" Hasta: ") + hasta;
        return false;
    }
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS  with(nolock)  Where IDBANCO = ") + banco, rs);
    if (rs->Bof()) {
        db.CierraRecordset(rs);
        Rangos = QStringLiteral("No hay Chequeras Habilitadas ");
        return false;
    }
    QString lineas;
    while (!rs->Eof()) {
        lineas = QStringLiteral("Serie: ") + Campo(rs, QStringLiteral("Serie")) + QStringLiteral(" Desde: ")
            + Campo(rs, QStringLiteral("Numero_Desde")) + QStringLiteral(" Hasta: ")
            + Campo(rs, QStringLiteral("Numero_Hasta")) + kSalto + lineas;
        rs->MoveNext();
    }
    db.CierraRecordset(rs);
    Rangos = QStringLiteral("Chequeras Habilitadas:") + kSalto + lineas;
    return false;
}

} // namespace

bool ValidarNumeroChequera(const QString& Banco, const QString& Serie, double Numero, QString& Rangos)
{
    bool deLaSerie = false;
    return Chequera(Banco, Serie, Numero, Rangos, deLaSerie);
}

bool ValidarNumeroChequera(const QString& Banco, const QString& Serie, double Numero, bool MostrarMensaje)
{
    QString rangos;
    bool deLaSerie = false;
    if (Chequera(Banco, Serie, Numero, rangos, deLaSerie))
        return true;
    // The ranges of the series asked for are told when asked; the other
    // chequebooks of the bank (no such series, or none at all) always.
    if (MostrarMensaje || !deLaSerie)
        ui::MsgBox(rangos, ui::vbOKOnly + ui::vbInformation, kTitulo);
    return false;
}

bool ExisteChequeFirmado(const QString& Cuenta, const QVariant& NroCheque)
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_ChequesFirmados  with(nolock)  Where CUENTA = ")
                          + Literal(vb::Trim(Cuenta)) + QStringLiteral(" and NroComprobanteBancario = ")
                          + Literal(vb::Trim(gUtil().TextoCampo(NroCheque))),
                      rs);
    const bool existe = !rs->Bof();
    db.CierraRecordset(rs);
    return existe;
}

} // namespace ast
