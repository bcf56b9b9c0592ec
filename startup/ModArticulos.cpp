/*
 * Resolves a typed or scanned entry to one article by trying a fixed sequence of queries on
 * V_MA_ARTICULOS until one returns a row. BuscaArticulo first strips a quantity prefix, a lot
 * prefix and a scale-label minus sign, rewriting Codigo in place. Each query then goes through one
 * consulta lambda, which opens it on a single recordset and takes UnidadBase from the row found.
 * The running program's name, from ProgramaEnEjecucion, turns the prefixes off in maintenance
 * programs and turns the business-unit check on in invoicing programs. ProgramaFijado is one
 * process-wide slot that overrides the executable name.
 */
#include "startup/ModArticulos.h"

#include "database/DB_Dll.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "startup/ModGlobal.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Compares without letter case; an empty list gives false.
bool EnLista(const QString& nombre, const QStringList& lista)
{
    for (const QString& n : lista)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A row exists only when the recordset is non-null, open and not at both BOF and EOF, which is how
// an empty result reads.
bool HayFila(const ADODB::RecordsetPtr& rs)
{
    return rs && rs->State() != ADODB::adStateClosed && !(rs->Bof() && rs->Eof());
}

} // namespace

const QStringList& ProgramasMantenimientoArticulos()
{
    static const QStringList l{QStringLiteral("MArticulos"), QStringLiteral("Articulos")};
    return l;
}

const QStringList& ProgramasFacturacion()
{
    static const QStringList l{QStringLiteral("Facturacion"), QStringLiteral("FacturacionMostrador"),
                               QStringLiteral("PuntoDeVenta"), QStringLiteral("Remitos")};
    return l;
}

QString ProgramaEnEjecucion()
{
    // A non-empty fixed name wins. Otherwise the executable's file name minus only its last suffix
    // is used, so Remitos.exe gives Remitos.
    if (!ProgramaFijado().isEmpty())
        return ProgramaFijado();
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString& ProgramaFijado()
{
    // A function-local static, so every caller shares one slot, which is empty until something
    // sets it.
    static QString nombre;
    return nombre;
}

bool BuscaArticulo(QString& Codigo, ADODB::RecordsetPtr* Rs, bool SoloLectura, bool& PorCodigoBarra,
                   QString& Descripcion, const QString& Proveedor, QString& UnidadBase, const QString& Lista,
                   double& Cantidad, Currency& /*Precio*/, QString& Lote, const QString& TipoComprobante,
                   qint16& AvisoUnidad)
{
    // A blank entry returns false before any output parameter is touched.
    if (vb::Trim(Codigo).isEmpty())
        return false;
    DB_Dll& db = gDB();
    clsUtil& util = gUtil();
    const QString comilla = QStringLiteral("'");
    ADODB::RecordsetPtr propio;
    // rs refers to the caller's recordset when one is given, else to a local one that is closed at
    // the end. Every query reopens whichever one is in use.
    ADODB::RecordsetPtr& rs = Rs ? *Rs : propio;
    // Read-only callers get a forward-only, read-only cursor; the others get a dynamic, optimistic
    // one on which the found row can be edited.
    const long cursor = SoloLectura ? ADODB::adOpenForwardOnly : ADODB::adOpenDynamic;
    const long bloqueo = SoloLectura ? ADODB::adLockReadOnly : ADODB::adLockOptimistic;
    const bool mantenimiento = EnLista(ProgramaEnEjecucion(), ProgramasMantenimientoArticulos());

    UnidadBase.clear();
    // An entry of three characters or fewer is never treated as a barcode. PorCodigoBarra is a
    // reference, so the caller's flag is cleared as well.
    if (Codigo.size() <= 3)
        PorCodigoBarra = false;

    // Quantity in front: "3*7790000000011".
    if (Codigo.size() > 2 && Codigo.contains(u'*') && !mantenimiento) {
        // For 3*7790000000011, p is 1, Cantidad becomes 3 and Codigo becomes the digits after the
        // star. If the prefix converts to 0, Codigo stays whole but Cantidad is still set to 0.
        const qsizetype p = Codigo.indexOf(u'*');
        Cantidad = util.ValorMoneda(Codigo.left(p)).toDouble();
        if (Cantidad != 0)
            Codigo = vb::Trim(Codigo.mid(p + 1));
    }
    // Lot in front: "15A2003".
    if ((gAsignaLoteIng || gAsignaLoteIngOp) && Codigo.size() > 2 && Codigo.contains(u'A', Qt::CaseInsensitive)
        && !mantenimiento) {
        // Only the first A, in either letter case, counts. For 15A2003, Lote becomes 15 and Codigo
        // 2003; A2003 clears Lote and keeps 2003. A non-numeric side leaves both unchanged.
        const qsizetype p = Codigo.indexOf(u'A', 0, Qt::CaseInsensitive);
        const QString antes = Codigo.left(p);
        const QString despues = Codigo.mid(p + 1);
        if (p == 0 && vb::IsNumeric(despues)) {
            Lote.clear();
            Codigo = vb::Trim(despues);
        } else if (p > 0 && vb::IsNumeric(antes) && vb::IsNumeric(despues)) {
            Lote = vb::Trim(antes);
            Codigo = vb::Trim(despues);
        }
    }

    // Every query passes through here, so UnidadBase reflects the last row found, and rs is left
    // on the last query whether or not that query found a row.
    auto consulta = [&](const QString& sql) {
        QString s = sql;
        db.AbrirRecordset(s, rs, {}, cursor, bloqueo, ADODB::adCmdUnspecified, true);
        const bool fila = HayFila(rs);
        if (fila)
            UnidadBase = util.TextoCampo(rs->Fields()[QStringLiteral("UdBase")]);
        return fila;
    };
    // The key is rebuilt at each call, so it follows later changes to Codigo, such as the id taken
    // from the price list. It is fitted to 25 characters by AjustaTexto before quoting.
    auto k = [&] { return db.SQLValue(util.AjustaTexto(Codigo, 25), comilla); };
    auto porBarra = [&] {
        return consulta(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE codigobarra =  ") + k());
    };
    auto porId = [&] {
        return consulta(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + k());
    };
    // The unit column of that barcode replaces IDUNIDAD when it is not null, while UDBASE keeps
    // the article's own IDUNIDAD.
    auto porOtra = [&](const char* unidad, const char* columna) {
        return consulta(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(") + QLatin1String(unidad)
                        + QStringLiteral(",IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE ") + QLatin1String(columna)
                        + QStringLiteral(" = ") + k());
    };
    // Replaces the typed entry with the found row's IdArticulo, whichever column matched.
    auto tomarId = [&] { Codigo = util.TextoCampo(rs->Fields()[QStringLiteral("IdArticulo")]); };

    bool hallado = false;
    if (PorCodigoBarra && porBarra()) {
        hallado = true;
    } else {
        // A scale label with a minus sign in front.
        if (vb::IsNumeric(Codigo) && ((Codigo.size() == 13 && Codigo.startsWith(QLatin1String("-0")))
                                      || (Codigo.size() == 14 && Codigo.startsWith(QLatin1String("-2")))))
            Codigo = Codigo.mid(1);
        // The steps run in order until one finds a row: the preferred column first, then the
        // barcode, the DUN box barcode, the four alternate barcodes and finally the id.
        const std::function<bool()> pasos[] = {
            [&] { return PorCodigoBarra ? porBarra() : porId(); },
            porBarra,
            [&] { return porOtra("UD_TTE", "CODIGOBARRADUN"); },
            [&] { return porOtra("UMCB1", "CODIGOBARRA1"); },
            [&] { return porOtra("UMCB2", "CODIGOBARRA2"); },
            [&] { return porOtra("UMCB3", "CODIGOBARRA3"); },
            [&] { return porOtra("UMCB4", "CODIGOBARRA4"); },
            porId,
        };
        for (const auto& paso : pasos) {
            if (paso()) {
                hallado = true;
                tomarId();
                break;
            }
        }
        // Runs only when nothing has matched yet and a supplier is given. When Lista is set, a
        // price list of type C maps the entry, taken as the supplier's article id, to the
        // article's id before V_MA_ARTICULOS is read. Otherwise the supplier's article code is
        // looked up together with the supplier's account.
        if (!hallado && !vb::Trim(Proveedor).isEmpty()) {
            const QString proveedor = db.SQLValue(vb::Trim(Proveedor), comilla);
            auto porProveedor = [&](const QString& codigo) {
                return consulta(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE CodigoArtProveedor = ")
                                + codigo + QStringLiteral(" and CuentaProveedor = ") + proveedor);
            };
            bool siguienteEsId = false;
            if (!vb::Trim(Lista).isEmpty()) {
                if (consulta(QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS "
                                            "WHERE IDARTICULOPROVEEDOR = ")
                             + k() + QStringLiteral(" and IDLISTA = ") + db.SQLValue(vb::Trim(Lista), comilla)
                             + QStringLiteral(" AND TIPOLISTA = 'C'"))) {
                    Codigo = util.TextoCampo(rs->Fields()[QStringLiteral("IDARTICULO")]);
                    siguienteEsId = true;
                }
            }
            const bool fila = siguienteEsId
                                  ? consulta(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE idarticulo = ")
                                             + k())
                                  : porProveedor(k());
            if (fila) {
                hallado = true;
                tomarId();
            } else if (Codigo.contains(u'.') && porProveedor(db.SQLValue(vb::Trim(Codigo), comilla))) {
                // Found by the supplier's code: Codigo is the article's id, as for every other step.
                hallado = true;
                tomarId();
            }
        }
    }
    // Descripcion is read only while the last query still holds a row.
    if (hallado && HayFila(rs))
        Descripcion = util.TextoCampo(rs->Fields()[QStringLiteral("Descripcion")]);

    // Invoicing programs: an article of another business unit.
    if (hallado && gRazonSocialPorUNeg && EnLista(ProgramaEnEjecucion(), ProgramasFacturacion())
        && !EnLista(vb::Trim(TipoComprobante), {QStringLiteral("FP"), QStringLiteral("NCFP"), QStringLiteral("NP")})) {
        // The row's idTipo is compared with gUNegocio. With AvisoUnidad 0 the operator sees a box
        // and the article is refused; with 1, AvisoUnidad becomes 2 for the caller and the article
        // is kept; any other value passes without notice. Voucher types FP, NCFP and NP never
        // reach this check.
        const QString tipo = util.TextoCampo(rs->Fields()[QStringLiteral("idTipo")]);
        if (tipo.compare(gUNegocio, Qt::CaseInsensitive) != 0) {
            if (AvisoUnidad == 0) {
                ui::MsgBox(QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                           ui::vbOKOnly);
                hallado = false;
            } else if (AvisoUnidad == 1) {
                AvisoUnidad = 2;
            }
        }
    }
    // Only the local recordset is closed; a caller's Rs stays open on the last query.
    if (!Rs && propio)
        db.CierraRecordset(propio);
    return hallado;
}
