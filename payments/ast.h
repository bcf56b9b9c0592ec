#pragma once
// The account rules of the sales components: the voucher letter from the VAT
// conditions and the proposal of a voucher's branch, number and letter from
// the voucher books and the vouchers already stored; the chart of accounts'
// level layout and the conversions between a bank's number and its bank
// account; the cheque checks against the portfolio and the company's
// chequebooks; and whether an account may be used as a given payment means.
//
// Every value from outside reaches the statements as a quoted literal of the
// shared connection object (SQLValue). No window: the only boxes are the
// rules' own messages. Errors: the numbering asks the connection object's
// error routine; the other rules pass errors to their caller.
//
//   const QString letra = ast::DeterminarLetraComprobante(Cfg("CONDIVA"), ivaCliente);
//   QString tc = "FC", sucursal, numero, l = letra;
//   bool cambia = false;
//   ast::Obtener_Nro_Comprobante(tc, sucursal, numero, l, cambia, true, {}, {}, gSinAliasNumeracion);
//
//   QString descripcion;
//   if (ast::ValidarCuentaCheque(codigoOpcional, descripcion, {})) ...;
//   QString cuenta = ast::ObtenerCuentaBanco(numeroBanco, /*diferido*/ true, /*esCuenta*/ false);
#include "platform/ado/ado.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>
#include <array>

namespace ast {

// ---- voucher letter and number -------------------------------------------------

// "C" unless the company's condition is 1; then "B" for a customer's
// condition above 2, else "A" (an empty or non-numeric condition counts as 0).
QString DeterminarLetraComprobante(const QString& CondicionEmpresa, const QString& CondicionCliente);

// The type whose voucher books number the given type: the trimmed value of
// the key "NUM_" + trimmed type when not empty, else the type as given. A key
// that could not be read raises its failure, already told (CfgExigida).
QString ObtenerTCNumeracion(const QString& TipoComprobante);

// Proposes branch, number and letter for a voucher of the type: from its
// books (ElegirTalonario, through the type's numbering alias unless SinAlias)
// and then, with VerificaGrabados, past the vouchers and accounting entries
// already stored. Nothing is reserved. The type comes back unchanged. Errors
// go to the connection object's error routine ("Obtener_Nro_Comprobante"):
// retry, continue or leave with the values as they stand.
void Obtener_Nro_Comprobante(QString& TipoComprobante, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool VerificaGrabados, const QString& SinUso = {},
                             const QString& UNegocio = {}, bool SinAlias = false);

// The voucher book of the type: sets branch ("0000"), number ("00000000"),
// letter, ModificaNumeracion and NumeroHasta from the first book in book
// order that still has numbers, is current at FechaReferencia (empty: no
// expiry compared) and numbers the branch asked for. Writes nothing. No book
// at all: branch "1", number "1", letter "X". Only used-up books: a message
// asks for a new one. Errors go to the connection object's error routine
// ("Obtener_Nro_Comprobante_Contable").
void ElegirTalonario(const QString& TipoComprobante, QString& Sucursal, QString& Numero, QString& Letra,
                     bool& ModificaNumeracion, const QString& FechaReferencia, const QString& UNegocio,
                     QString& NumeroHasta);

// Whether an accounting entry carries the voucher key (type "OC": never);
// Referencia then receives "MM - NNNNNN" (operating month, entry number).
// An empty Cuenta means any account. Errors go to the caller.
bool ExisteAsientoComprobante(const QString& TipoComprobante, const QString& Sucursal, const QString& Numero,
                              const QString& Letra, QString& Referencia, const QString& Cuenta = {},
                              bool SinBloqueo = true);

// ---- account levels and bank accounts -------------------------------------------

// Capitulo, SubCapitulo, Rubro, SubRubro, Cuenta, SubCuenta, then the total.
using TablaNiveles = std::array<qint16, 7>;
// Digits of each level (the seventh entry: their sum), as last read.
TablaNiveles& DigitosNivel();
// End position of each level in an account code (the seventh: the total length), as last read.
TablaNiveles& PosicionNivel();

void LeerDigitosPlanCuentas();
void LeerPosicionesPlanCuentas();

// The levels' keys and the bank titles are read with CfgExigida: one that
// could not be read raises its failure, already told, to the caller.
//
// The number of digits of the bank level under the bank title Titulo: the
// digits of the level after the one whose end position equals the title's
// length; 0, after the incoherence message, when none does.
qint16 DigitosNivelBanco(const QString& Titulo);

// The bank number of a bank account code (a code shorter than the bank
// digits is already one and comes back as it is). The two last arguments are
// accepted and not used.
QString ObtenerBancoDeCuenta(const QVariant& Cuenta, const QString& SinUso = QStringLiteral("NOENVIADA"),
                             bool SinUso2 = false);

// The bank account of a bank number (the deferred-cheque account with
// Diferido): the chequebook's account, else the bank title followed by the
// number padded to the bank digits. A value that is an account code comes
// back as it is when a chequebook carries it, "" when none does.
QString ObtenerCuentaBanco(const QString& Valor, bool Diferido = false, bool EsCuenta = false);

// ---- cheques and chequebooks ----------------------------------------------------

// Finds the cheque in the portfolio by bank and number and leaves Rs on it
// (with several matches, on the one of the amount when Importe > 0, else on
// the first).
bool BuscarChequeEnCartera(const QString& Banco, const QVariant& NroCheque, ADODB::RecordsetPtr& Rs,
                           const Currency& Importe);

// Whether the number lies in an enabled chequebook of the bank and series;
// otherwise tells the operator the ranges there are ("Atención!").
bool ValidarNumeroChequera(const QString& Banco, const QString& Serie, double Numero, bool MostrarMensaje);
// The same check, the ranges there are given back in `Rangos` (the text the
// message would show, empty when the number is valid) instead of shown, for
// a caller that tells them in its own message.
bool ValidarNumeroChequera(const QString& Banco, const QString& Serie, double Numero, QString& Rangos);

// Whether a cheque of that account and number has already been issued.
bool ExisteChequeFirmado(const QString& Cuenta, const QVariant& NroCheque);

// ---- accounts as payment means --------------------------------------------------

// A lookup of the account that failed (told in its own box) gives no answer:
// its consequence is raised (OnError::Stop), so that a caller's error form
// refuses the value without a second box, never takes it as "not this means".

// Cash and retentions (EF, RI, RG, RB, RO). Found by account code, else by the
// optional code (or by the code when no optional code matches).
bool ValidarCuentaEfectivo(const QString& CodigoOpcional, QString& Descripcion, const QString& Cuenta);
// The company's own bank accounts (TipoVista "BC", CH). Found by the optional
// code, else by the account code, which receives the account's Codigo.
bool ValidarCuentaBanco(const QString& CodigoOpcional, QString& Cuenta, const QString& SinUso,
                        QString& Descripcion);
// Cheques (CH).
bool ValidarCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Cuenta);
// Credit cards (TJ).
bool ValidarCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Cuenta);

// Every payment-means account with an optional code: the display lines
// "CO: Descripcion" each ending in a line break, and the comma lists
// " , CO..." (returned) and " , Codigo..." (ListaCodigos).
QString ListarCuentasMedioDePago(QString& ListaDisplay, QString& ListaCodigos);

} // namespace ast
