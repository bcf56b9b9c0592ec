// Line totalling: after the operator edits a line, its derived cells (prices
// with or without VAT, discount, line amounts) are computed and written back
// as text. A failing step goes to the error dialog, whose answer retries it,
// goes on with the next step or leaves the line as written so far.
#include "totals/clsTotales.h"

#include "database/DB_Dll.h"
#include "platform/runtime/OnError.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotalesComun.h"

using namespace totales;

namespace {

const QString kRutina = QStringLiteral("TotalizarLineaArticulos");

int DialogoError(const VBError& e, const QString& rutina) { return gUtil().DialogoError(e, 18, rutina); }

// The number a cell must hold (a text that is not one is the runtime's error 13).
double Numero(const QString& texto) { return vb::CDbl(texto); }

bool EsBoC(const QString& letra)
{
    return Igual(letra, QStringLiteral("B")) || Igual(letra, QStringLiteral("C"));
}

} // namespace

void clsTotales::TotalizaLineaTareas(window::FlexGrid* MSFlexGrid1, long Linea, const QString& letra,
                                     const QString& IDTAREA, bool TotalFinal, bool EsExentoDeIvaServicios)
{
    if (MSFlexGrid1 == nullptr) return;
    window::FlexGrid& g = *MSFlexGrid1;
    const int r = int(Linea);
    double tasa = gAlicIVA;
    Currency neto;
    ADODB::RecordsetPtr rs;
    QVariant exento;
    double minutos = 0;
    OnError::Run(kRutina, DialogoError, {
            [&] { tasa = VD(g.TextMatrix(r, 23)); if (tasa == 0) tasa = gAlicIVA; },
            [&] { if (!TotalFinal) neto = VM(g.TextMatrix(r, 6)); },
            [&] {
                if (TotalFinal) return;
                DB_Dll& db = gDB();
                db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = ")
                                      + db.SQLValue(gUtil().AjustaTexto(vb::Trim(IDTAREA), 4), QStringLiteral("'")),
                                  rs);
                exento = rs->Fields()["Exento"].Value();
            },
            [&] { if (!TotalFinal) g.setTextMatrix(r, 6, Texto(neto)); },
            [&] {
                if (TotalFinal) return;
                const bool esExento = exento.isValid() && !exento.isNull() && exento.toBool();
                g.setTextMatrix(r, 5, esExento ? QStringLiteral("1") : QStringLiteral("0"));
            },
            [&] {
                if (TotalFinal) return;
                // A task whose exemption is unknown (null) shows its net price.
                const bool noExento = exento.isValid() && !exento.isNull() && !exento.toBool();
                const bool conIva = Igual(vb::Trim(letra), QStringLiteral("B")) && noExento && !EsExentoDeIvaServicios;
                g.setTextMatrix(r, 3, Fmt(conIva ? ImporteConIva(neto, tasa) : neto, -1));
            },
            [&] { if (rs) gDB().CierraRecordset(rs); },
            [&] { minutos = HoraAMinutos(vb::Trim(g.TextMatrix(r, 2)), QStringLiteral("HHHH"), QStringLiteral("MM"), true); },
            [&] {
                const Currency porMinutos = VM(g.TextMatrix(r, 3)) * Currency::fromDouble(minutos);
                g.setTextMatrix(r, 4, FmtMoneda(Texto(porMinutos.toDouble() / 60), -1, false));
            },
    });
}

void clsTotales::TotalizaLineaArticulos(window::FlexGrid* MSFlexGrid2, long Linea, QString& letra,
                                        const QString& /*IdArticulo*/, bool TotalFinal, const QString& /*Compras*/,
                                        bool EsExentoDeIvaArticulos, bool Redondear)
{
    if (MSFlexGrid2 == nullptr) return;
    window::FlexGrid& g = *MSFlexGrid2;
    const int r = int(Linea);
    const int d0 = Redondear ? -1 : -3;
    double tasa = gAlicIVA;
    Currency precio, descuento;
    double cantidad = 0;
    bool lineaExenta = false;
    bool boc = false;
    const auto celda = [&](int c) -> const QString& { return g.TextMatrix(r, c); };
    const auto pon = [&](int c, const QString& t) { g.setTextMatrix(r, c, t); };

    OnError::Run(kRutina, DialogoError, {
        [&] { tasa = VD(celda(33)); if (tasa == 0) tasa = gAlicIVA; },
        [&] {
            if (Igual(letra, QStringLiteral("C")) || (mPreciosFinales && !EsBoC(letra))) letra = QStringLiteral("B");
            boc = EsBoC(vb::Trim(letra));
        },
        // The line's own price, discount, quantity and exemption are read in
        // every case (with TotalFinal too, where the shown price is kept as
        // the caller left it); the discount is the line's, not the grid's
        // current row's.
        [&] { precio = VM(celda(17)); },
        [&] {
            descuento = ImportePorcentajeDto(precio, VD(celda(11)));
            if (!TotalFinal) pon(29, Texto(descuento));
        },
        [&] { cantidad = VD(celda(7)); },
        [&] { lineaExenta = VD(celda(16)) != 0; },
        [&] {
            if (TotalFinal) return;
            if (boc && !mPreciosFinalesNeto) {
                if (lineaExenta)
                    pon(14, Texto(precio));
                else if (EsExentoDeIvaArticulos)
                    pon(14, Fmt(precio, d0));
                else if (vb::Trim(celda(26)) == QLatin1String("-1"))
                    pon(14, celda(27));
                else {
                    const Currency conIva = ImporteConIva(precio, tasa);
                    pon(14, VM(celda(14)).isZero() ? Fmt(conIva, d0) : Texto(conIva));
                }
            } else {
                pon(14, Texto(precio));
            }
        },
        [&] {
            if (TotalFinal || gMaderera) return;
            const int d = (Numero(celda(10)) > 1 && d0 != -1) ? 3 : d0;
            pon(14, FmtMoneda(celda(14), d, false));
            if (!boc || mPreciosFinalesNeto) pon(17, FmtMoneda(celda(17), d, false));
        },
        [&] {
            if (boc && !EsExentoDeIvaArticulos && !mPreciosFinalesNeto) {
                const Currency dtoLinea = Cur(descuento.toDouble() * cantidad);
                const Currency dtoLineaConIva = lineaExenta ? dtoLinea : ImporteConIva(dtoLinea, tasa);
                pon(29, Texto(dtoLineaConIva));
                if (!descuento.isZero())
                    pon(15, Texto(Cur(VM(celda(14)).toDouble() * cantidad) - dtoLineaConIva));
                else
                    pon(15, Texto(VM(celda(14)).toDouble() * cantidad));
            } else {
                pon(29, Texto(descuento.toDouble() * cantidad));
                pon(15, Texto(VM(celda(14)).toDouble() * cantidad - descuento.toDouble() * cantidad));
            }
        },
        [&] {
            if (boc && !EsExentoDeIvaArticulos && !mPreciosFinalesNeto) return;
            if (celda(26) != QLatin1String("-1"))
                pon(27, Texto(ImporteConIva(precio - descuento, VM(celda(33)).toDouble())));
            else if (descuento > Currency())
                pon(27, Texto(ImporteConIva(precio - descuento, Numero(celda(33)))));
        },
        [&] {
            if (boc && !EsExentoDeIvaArticulos && !mPreciosFinalesNeto) return;
            pon(27, Texto(VM(celda(27))));
        },
        [&] {
            pon(18, Fmt(VM(celda(15)) + Cur(VM(celda(40)).toDouble() * cantidad)
                            + Cur(VM(celda(93)).toDouble() * cantidad), d0));
        },
        [&] { pon(18, Texto(VM(celda(96)) + VM(celda(18)))); },
        [&] {
            if (!mPreciosFinales) return;
            const int d = Numero(celda(10)) > 1 ? 3 : d0;
            pon(14, FmtMoneda(Texto(VM(celda(14)) + VM(celda(40)) + VM(celda(93))), d, false));
        },
    });
}

void clsTotales::TotalizaLineaOtrosConceptos(window::FlexGrid* MSFlexGrid3, long Linea, const QString& /*letra*/,
                                             bool TotalFinal, const QString& /*Compras*/, bool ExentoIva)
{
    if (MSFlexGrid3 == nullptr || TotalFinal) return;
    window::FlexGrid& g = *MSFlexGrid3;
    const int r = int(Linea);
    // The line's own rate (column 6) where it gives one: the rate its VAT
    // and rate slot are totalled at.
    const double tasa = TasaDeColumna(g.TextMatrix(r, 6), gAlicIVA);
    Currency neto;
    OnError::Run(kRutina, DialogoError, {
        [&] { neto = VM(g.TextMatrix(r, 1)); },
        [&] { g.setTextMatrix(r, 1, Fmt(neto, -1)); },
        [&] {
            // A perception line ("RI", "RB") is a perception, as the totals
            // take it: it shows its amount, with no VAT on it.
            const QString& tipo = g.TextMatrix(r, 4);
            const bool percepcion = Igual(tipo, QStringLiteral("RI")) || Igual(tipo, QStringLiteral("RB"));
            const bool sinIva = ExentoIva || percepcion || g.TextMatrix(r, 6) == QLatin1String("-1");
            g.setTextMatrix(r, 2, Fmt(sinIva ? neto : ImporteConIva(neto, tasa), -1));
        },
    });
}
