// The voucher letter, the numbering alias and the next-number proposal.
#include "payments/ast.h"
#include "payments/ast_Interno.h"

#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "startup/ModConfiguracion.h"

namespace ast {
namespace interno {

QString FormatoNumero(const QString& texto)
{
    return vb::Format(vb::Val(texto), QStringLiteral("00000000"));
}

QString Campo(const ADODB::RecordsetPtr& rs, const QString& nombre)
{
    return gUtil().TextoCampo(rs->Fields()[nombre]);
}

bool PasosConError::operator()(const std::function<void()>& paso)
{
    if (m_salio)
        return false;
    auto rutina = [](const VBError& e, const QString& nombre) { return gDB().TratamientoErrores(e, 18, nombre); };
    m_salio = !OnError::Run(m_rutina, rutina, {paso});
    return !m_salio;
}

} // namespace interno

using namespace interno;

namespace {

// The highest number in the number format: what L + 1 gives.
QString Siguiente(const Currency& ultimo)
{
    return FormatoNumero(vb::CStr(ultimo + Currency::fromUnits(1)));
}

// The numbering limit: numbers at or above it are not taken from C_MV_CPTE.
const QString kLimiteNumeracion = QStringLiteral("99999999");

} // namespace

QString DeterminarLetraComprobante(const QString& CondicionEmpresa, const QString& CondicionCliente)
{
    if (vb::Val(CondicionEmpresa) != 1)
        return QStringLiteral("C");
    if (vb::Val(CondicionCliente) > 2)
        return QStringLiteral("B");
    return QStringLiteral("A");
}

QString ObtenerTCNumeracion(const QString& TipoComprobante)
{
    // An alias that could not be read is no "no alias": the type's own books
    // would number a voucher that another type's books number.
    const QString alias = vb::Trim(CfgExigida(QStringLiteral("NUM_") + vb::Trim(TipoComprobante)));
    return alias.isEmpty() ? TipoComprobante : alias;
}

void Obtener_Nro_Comprobante(QString& TipoComprobante, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool VerificaGrabados, const QString& /*SinUso*/,
                             const QString& UNegocio, bool SinAlias)
{
    if (TipoComprobante.isEmpty())
        return;
    DB_Dll& db = gDB();
    PasosConError paso(QStringLiteral("Obtener_Nro_Comprobante"));
    ADODB::RecordsetPtr rs;
    const QString dado = TipoComprobante;
    // A "SELECT MAX(...) AS ULTIMO" statement, opened and read as two steps
    // (a retry opens the statement as written again); false when the
    // procedure leaves. `hay`: a highest value came back.
    const auto leeUltimo = [&](const QString& sql, bool& hay) {
        return paso([&] { db.AbrirRecordset(QString(sql), rs); })
               && paso([&] { hay = !rs->Bof() && !rs->Fields()["Ultimo"].IsNull(); });
    };
    // The same two steps for a statement whose rows are only counted: `hay`,
    // it gave at least one.
    const auto hayFilas = [&](const QString& sql, bool& hay) {
        return paso([&] { db.AbrirRecordset(QString(sql), rs); }) && paso([&] { hay = !rs->Bof(); });
    };

    if (!SinAlias && !paso([&] { TipoComprobante = ObtenerTCNumeracion(TipoComprobante); }))
        return;
    QString hasta = kLimiteNumeracion;
    const bool elegido = paso([&] {
        ElegirTalonario(TipoComprobante, Sucursal, Numero, Letra, ModificaNumeracion, QString(), UNegocio, hasta);
    });
    TipoComprobante = dado;
    if (!elegido)
        return;
    if (!VerificaGrabados)
        return;
    // No book gave a number (their read failed, or every one is used up):
    // there is nothing to check against the stored vouchers, nor to free.
    if (vb::Trim(Numero).isEmpty())
        return;

    const QString tc = TipoComprobante;
    const QString id = Sucursal + Numero + Letra;
    const bool viajes = tc.compare(QLatin1String("VJ"), Qt::CaseInsensitive) == 0;
    const bool stock = gUtil().EstaEnLista(tc, {QStringLiteral("AJP"), QStringLiteral("AJN"), QStringLiteral("VS"),
                                                QStringLiteral("IR")});
    if (viajes || stock) {
        // The voucher is stored already: the number moves past the highest of
        // its branch and letter (an equal number moves too).
        const QString tabla = viajes ? QStringLiteral("MV_VIAJES") : QStringLiteral("V_MV_STOCK");
        bool guardado = false;
        if (!hayFilas(QStringLiteral("SELECT * From ") + tabla + QStringLiteral("  with(nolock)  WHERE TC = ") + Literal(tc)
                          + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(id),
                      guardado))
            return;
        if (guardado) {
            bool hayUltimo = false;
            if (!leeUltimo(QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla
                                  + QStringLiteral(" WHERE TC = ") + Literal(tc)
                                  + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,1,4)= ") + Literal(Sucursal)
                                  + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ") + Literal(Letra),
                           hayUltimo))
                return;
            if (hayUltimo && !paso([&] {
                    const Currency ultimo = gUtil().ValorMoneda(vb::Mid(Campo(rs, QStringLiteral("Ultimo")), 5, 8));
                    if (gUtil().ValorMoneda(Numero) <= ultimo)
                        Numero = Siguiente(ultimo);
                }))
                return;
        }
        paso([&] { db.CierraRecordset(rs); });
        return;
    }

    bool asiento = false;
    if (!paso([&] {
            QString referencia;
            asiento = ExisteAsientoComprobante(tc, Sucursal, Numero, Letra, referencia, QString(), true);
        }))
        return;
    if (asiento) {
        // Renumbered past the highest entry of the branch and letter.
        bool hayUltimo = false;
        if (!leeUltimo(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = ")
                              + Literal(tc) + QStringLiteral(" AND SUCURSAL= ") + Literal(Sucursal)
                              + QStringLiteral(" AND LETRA = ") + Literal(Letra),
                       hayUltimo))
            return;
        if (!hayUltimo) {
            Numero = QStringLiteral("00000001");
        } else {
            if (!paso([&] { Numero = Siguiente(gUtil().ValorMoneda(Campo(rs, QStringLiteral("Ultimo")))); }))
                return;
            if (tc.compare(QLatin1String("CBFP"), Qt::CaseInsensitive) == 0) {
                // The stored proformas may run ahead of their entries: only a
                // strictly lower number moves.
                bool hayCpte = false;
                if (!leeUltimo(QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From V_MV_CPTE WHERE TC = ")
                                      + Literal(tc) + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,1,4)= ")
                                      + Literal(Sucursal)
                                      + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ") + Literal(Letra),
                               hayCpte))
                    return;
                if (hayCpte && !paso([&] {
                        const Currency ultimo = gUtil().ValorMoneda(vb::Mid(Campo(rs, QStringLiteral("Ultimo")), 5, 8));
                        if (gUtil().ValorMoneda(Numero) < ultimo)
                            Numero = Siguiente(ultimo);
                    }))
                    return;
            }
        }
        paso([&] { db.CierraRecordset(rs); });
        return;
    }

    static const QStringList sinControl = {
        QStringLiteral("OPG"), QStringLiteral("PG"), QStringLiteral("FC"), QStringLiteral("NC"),
        QStringLiteral("ND"), QStringLiteral("NP"), QStringLiteral("GF"), QStringLiteral("PR"),
        QStringLiteral("RM"), QStringLiteral("TK"), QStringLiteral("TKFC"), QStringLiteral("FP"),
        QStringLiteral("SI"), QStringLiteral("TRP")};
    if (sinControl.contains(tc, Qt::CaseInsensitive))
        return;

    if (tc.compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0) {
        bool guardado = false;
        if (!hayFilas(QStringLiteral("SELECT * From C_MV_CPTE  with(nolock)  WHERE TC = ") + Literal(tc)
                          + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(id),
                      guardado))
            return;
        if (guardado) {
            bool hayUltimo = false;
            if (!leeUltimo(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = ")
                                  + Literal(tc) + QStringLiteral(" AND SUCURSAL = ") + Literal(Sucursal)
                                  + QStringLiteral(" AND NUMERO < ") + Literal(kLimiteNumeracion)
                                  + QStringLiteral(" AND LETRA = ") + Literal(Letra) + QStringLiteral(" "),
                           hayUltimo))
                return;
            if (!hayUltimo)
                Numero = QStringLiteral("00000001");
            else if (!paso([&] {
                         Numero = FormatoNumero(vb::CStr(vb::Val(Campo(rs, QStringLiteral("Ultimo"))) + 1));
                     }))
                return;
        }
        paso([&] { db.CierraRecordset(rs); });
        return;
    }

    // Any other type: the numbers other programs hold for this key are freed.
    // The statement runs silently; a failure is told here (and may be
    // retried), since a hold left behind blocks the number for the others.
    paso([&] {
        VBError fallo(0, QString());
        db.EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE TC = ") + Literal(tc)
                                  + QStringLiteral(" AND SUCURSAL = ") + Literal(Sucursal)
                                  + QStringLiteral(" AND NUMERO = ") + Literal(Numero) + QStringLiteral(" AND LETRA = ")
                                  + Literal(Letra),
                              nullptr, nullptr, &fallo);
        if (fallo.Number != 0)
            throw fallo;
    });
}

bool ExisteAsientoComprobante(const QString& TipoComprobante, const QString& Sucursal, const QString& Numero,
                              const QString& Letra, QString& Referencia, const QString& Cuenta, bool SinBloqueo)
{
    if (TipoComprobante.compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0)
        return false;
    DB_Dll& db = gDB();
    const QString condicionCuenta =
        Cuenta.isEmpty() ? QString() : QStringLiteral(" AND CUENTA = ") + Literal(Cuenta);
    const QString sql = (SinBloqueo ? QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = ")
                                    : QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = "))
        + Literal(gUtil().AjustaTexto(TipoComprobante, 4)) + QStringLiteral(" AND SUCURSAL = ") + Literal(Sucursal)
        + QStringLiteral(" AND NUMERO = ") + Literal(Numero) + QStringLiteral(" AND LETRA = ") + Literal(Letra)
        + condicionCuenta;
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(sql, rs);
    bool existe = false;
    if (!rs->Bof()) {
        existe = true;
        Referencia = vb::Format(vb::Val(Campo(rs, QStringLiteral("Mes_Operativo"))), QStringLiteral("00"))
            + QStringLiteral(" - ")
            + vb::Format(vb::Val(Campo(rs, QStringLiteral("numero asiento"))), QStringLiteral("000000"));
    }
    db.CierraRecordset(rs);
    return existe;
}

} // namespace ast
