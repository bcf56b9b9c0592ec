// Pricing of a document line: an article's price of one price class, from a
// price list (VT_MA_PRECIOS_ARTICULOS) or from the article master
// (V_MA_ARTICULOS), with the offer in force, the list's currency, the VAT the
// price includes, the supplier's terms on a purchase, the document surcharge
// and the pack size.  A failing step goes to the error dialog, whose answer
// retries it, goes on with the next step or leaves with the price so far.
#include "totals/clsTotales.h"

#include "database/DB_Dll.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/suite/clsUtilAux.h"
#include "startup/ModArticulos.h"
#include "startup/ModCotizaciones.h"
#include "startup/ModGlobal.h"
#include "startup/ModSentencias.h"
#include "totals/clsTotalesComun.h"

using namespace totales;

namespace {

const QString kRutina = QStringLiteral("ImporteLista");
const QString kComilla = QStringLiteral("'");
const QString kErrorDeCarga = QStringLiteral("Error de Carga!!!");
const QString kAviso = QStringLiteral("Aviso al operador");
const QString kNoExiste = QStringLiteral("El Artículo informado no existe!!!");
const QString kNoEstaEnLista = QStringLiteral("El Artículo informado no existe en la lista de precios especificada");

int DialogoError(const VBError& e, const QString& rutina) { return gUtil().DialogoError(e, 18, rutina); }

// The price column of a class: COSTO for 0, PRECIOn otherwise.
QString Columna(int clase)
{
    return clase == 0 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO") + QString::number(clase);
}

bool HayFila(const ADODB::RecordsetPtr& rs)
{
    return rs && rs->State() != ADODB::adStateClosed && !rs->Eof();
}

// The stop rule for a price read: a recordset that did not open is a read
// that failed (its box has told why), not an article without a row; going on
// would price the line from another list.  The pricing leaves with the
// price it had, without a second box.
void ExigeLeido(const ADODB::RecordsetPtr& rs)
{
    if (rs && rs->State() != ADODB::adStateClosed) return;
    OnError::Stop(QStringLiteral("No se pudo leer el precio del artículo"), kRutina);
}

// A date read from a text: the regional forms the runtime reads, and the
// form in which this program writes the server's date.
bool FechaDeTexto(const QString& texto, QDateTime& fecha)
{
    if (vb::IsDate(texto)) {
        fecha = vb::CDate(texto);
        return true;
    }
    fecha = QDateTime::fromString(vb::Trim(texto), Qt::ISODate);
    return fecha.isValid();
}

// A column's value that holds a date.
bool FechaDeValor(const QVariant& v, QDateTime& fecha)
{
    if (!v.isValid() || v.isNull()) return false;
    if (v.metaType().id() == QMetaType::QDateTime) {
        fecha = v.toDateTime();
        return fecha.isValid();
    }
    if (v.metaType().id() == QMetaType::QDate) {
        fecha = v.toDate().startOfDay();
        return fecha.isValid();
    }
    return FechaDeTexto(v.toString(), fecha);
}

double Serie(const QDateTime& d) { return vb::ToDateSerial(d); }

} // namespace

Currency clsTotales::ImporteLista(const QString& IdLista, qint16& ClasePR, const QString& CodArticulo, bool* TieneIVA,
                                  Currency* PrecioConIVA, const QString& TipoLista, double TasaIVA,
                                  QString* FechaCPte, double MPorcRecargo, const QString& MonedaCpte,
                                  QString* CodArtPro, Currency* Precio_Lista, bool esproveedores,
                                  window::FlexGrid* MsFlexGrid, bool SinMensajeError, double CantidadOferta)
{
    bool tieneIvaPropio = false;
    bool& tieneIva = TieneIVA ? *TieneIVA : tieneIvaPropio;
    Currency conIvaPropio;
    Currency& conIva = PrecioConIVA ? *PrecioConIVA : conIvaPropio;
    QString fechaPropia;
    QString& fecha = FechaCPte ? *FechaCPte : fechaPropia;
    QString codProPropio;
    QString& codPro = CodArtPro ? *CodArtPro : codProPropio;
    Currency listaPropia;
    Currency& precioLista = Precio_Lista ? *Precio_Lista : listaPropia;

    DB_Dll& db = gDB();
    clsUtil& util = gUtil();
    Currency precio;               // the working price, and the result
    bool exento = false;
    bool paquete = false;
    qint32 tamano = 0;             // the pack size when paquete
    ADODB::RecordsetPtr rs;
    const RecordsetCerradoAlSalir cierra{db, rs};

    const bool deLista = !IdLista.isEmpty();
    QString codigo, condicion, columna, monedaLista;
    bool fin = false;
    // Reads of the current row; without a row they give Null (empty text, 0),
    // so that an article that is not there reaches the not-found handling.
    const auto valor = [&](const QString& campo) {
        return HayFila(rs) ? rs->Fields()[campo].Value() : QVariant();
    };
    const auto texto = [&](const QString& campo) { return util.TextoCampo(valor(campo)); };
    // Amounts and percentages as stored, exact and the same under any
    // regional setting (a stored "33.333" is not thirty-three thousand).
    const auto importe = [&](const QString& campo) {
        return HayFila(rs) ? Currency::fromRaw(rs->Fields()[campo].CurrencyValue()) : Currency();
    };
    const auto porcentaje = [&](const QString& campo) {
        const QVariant v = valor(campo);
        return (!v.isValid() || v.isNull()) ? 0.0 : v.toDouble();
    };
    const auto corre = [&](std::initializer_list<OnError::Step> pasos) {
        return OnError::Run(kRutina, DialogoError, pasos);
    };
    // The price times the rate of a foreign currency at the document's date;
    // without a rate (0) the price stays as it is.  A rate that could not be
    // read (told by its reader) is no missing rate: a price in another
    // currency taken as local would be wrong, so there is no price.
    const auto convierte = [&](const QString& moneda) {
        QString m = moneda, f = fecha;
        const Currency lista = precio;
        precio = Currency();
        const Currency cotizacion = ObtenerCotizacion(m, f);
        precio = cotizacion > Currency() ? lista * cotizacion : lista;
    };

    // Preparation.
    if (!corre({
            [&] { if (fecha.isEmpty()) fecha = FechaServidorTexto(); },
            [&] { fin = Vacia(CodArticulo); },
            [&] {
                if (fin) return;
                paquete = false;
                codPro.clear();
                exento = false;
            },
            [&] {
                if (fin || (ClasePR >= 0 && ClasePR <= 8)) return;
                ui::MsgBox(QStringLiteral("La Clase de Precio informada no es válida!!! (Debe ser de 1 a 8) y 0 para el costo"),
                           ui::vbOKOnly | ui::vbCritical, kErrorDeCarga);
                fin = true;
            },
        })
        || fin)
        return precio;

    // The article's row, from the list or the master, and the offer in force.
    if (!corre({
            [&] {
                if (deLista)
                    condicion = QStringLiteral(" AND IDLISTA = ") + db.SQLValue(util.AjustaTexto(IdLista, 4), kComilla)
                                + QStringLiteral(" AND TIPOLISTA = ") + db.SQLValue(TipoLista, kComilla);
            },
            [&] { columna = Columna(ClasePR); },
            [&] { codigo = util.AjustaTexto(vb::Trim(CodArticulo), 25); },
            [&] {
                if (deLista) {
                    db.AbrirRecordset(QStringLiteral("SELECT * FROM VT_MA_PRECIOS_ARTICULOS  with(nolock)  WHERE IDARTICULO = ")
                                          + db.SQLValue(codigo, kComilla) + QStringLiteral(" ") + condicion,
                                      rs);
                    ExigeLeido(rs);
                    return;
                }
                // The search turns its code into the article's id: it gets a
                // copy.  A search that did not run (a quantity in front that
                // overflows, "1e20*code") found nothing to say "not there"
                // about: after its one box the pricing stops.
                OnError::Read(kRutina, DialogoError, [&] {
                    QString copia = CodArticulo;
                    bool porBarra = false;
                    QString descripcion, unidad, lote;
                    double cantidad = 1;
                    Currency precioHallado;
                    qint16 aviso = 0;
                    BuscaArticulo(copia, &rs, true, porBarra, descripcion, QString(), unidad, QString(), cantidad,
                                  precioHallado, lote, QString(), aviso);
                });
            },
            [&] { if (deLista) codPro = texto(QStringLiteral("IDARTICULOPROVEEDOR")); },
            [&] {
                // Offer by date: the list's offer window holds the document's date.
                if (!deLista) return;
                QDateTime desde, hasta, cuando;
                if (!FechaDeValor(valor(QStringLiteral("fhofertadesde")), desde) || !FechaDeTexto(fecha, cuando))
                    return;
                if (Serie(cuando) < Serie(desde)) return;
                if (!FechaDeValor(valor(QStringLiteral("fhofertahasta")), hasta) || Serie(cuando) <= Serie(hasta))
                    ClasePR = qint16(mClasePrecioOferta);
            },
            [&] {
                // Offer by pack: a quantity that is a whole number of packs
                // takes the pack's price; the larger pack class wins.
                if (!deLista || !(CantidadOferta > 1)) return;
                const qint32 q = vb::CLng(CantidadOferta);
                const auto pack = [&](const char* campo, qint16 clase) {
                    const Currency c = importe(QString::fromLatin1(campo));
                    if (!(c > Currency())) return;
                    // A pack of less than half a unit is no pack.
                    const qint32 n = vb::CLng(c.toDouble());
                    if (n <= 0 || q % n != 0) return;
                    ClasePR = clase;
                    tamano = n;
                    paquete = true;
                };
                pack("cantidadof2", 9);
                pack("cantidadof3", 10);
            },
            [&] {
                // The master's offer: its offer class's price, when it has one.
                if (deLista || mClasePrecioOferta == 0) return;
                if (importe(Columna(mClasePrecioOferta)) > Currency()) ClasePR = qint16(mClasePrecioOferta);
            },
            [&] { columna = Columna(ClasePR); },
            [&] {
                monedaLista = texto(deLista ? QStringLiteral("IdMoneda") : QStringLiteral("Moneda"));
                if (SinBlancos(monedaLista) == QLatin1String("0")) monedaLista = QStringLiteral("1");
            },
        }))
        return precio;

    if (HayFila(rs)) {
        if (!corre({
                [&] {
                    const QVariant v = valor(QStringLiteral("Exento"));
                    exento = v.isValid() && !v.isNull() && v.toBool();
                },
                [&] { precio = importe(columna); },
                [&] {
                    // A document in a foreign currency takes the list's price as it is.
                    if (gUsaMultilesMonedas && vb::Val(MonedaCpte) <= 1
                        && !IgualRecortado(monedaLista, SinBlancos(MonedaCpte).toString()))
                        convierte(monedaLista);
                },
                [&] { if (mPreciosFinales) precio = precio - importe(QStringLiteral("Impuestos")); },
                [&] {
                    if (!deLista) return;
                    const QVariant v = valor(QStringLiteral("coniva"));
                    if (!(v.isValid() && !v.isNull() && v.toBool()) || ClasePR == 0) return;
                    if (!exento) {
                        conIva = precio;
                        precio = ImporteSinAlicIva(precio, TasaIVA);
                        tieneIva = true;
                    } else {
                        tieneIva = false;
                        conIva = Currency();
                    }
                },
                [&] {
                    if (deLista) return;
                    const bool maestroConIva =
                        (ClasePR == 2 && mClase2ConIVA)
                        || (!Igual(NombreEjecutable(), QStringLiteral("brisca")) && mMaestroArticuloConIVA
                            && !gDevolucionProveedor);
                    if (!maestroConIva || exento) {
                        tieneIva = false;
                        conIva = Currency();
                    } else if (ClasePR >= 1) {
                        conIva = precio;
                        precio = ImporteSinAlicIva(precio, TasaIVA);
                        tieneIva = true;
                    }
                },
            }))
            return precio;
    } else {
        bool soloLista = false, enBase = false;
        if (!corre({
                [&] {
                    if (deLista) return;
                    ui::MsgBox(kNoExiste, ui::vbOKOnly | ui::vbCritical, kErrorDeCarga);
                    fin = true;
                },
                [&] {
                    if (fin) return;
                    soloLista = esproveedores && mCompraSoloLoDeLista;
                    if (!soloLista) return;
                    precio = Currency();
                    if (!SinMensajeError) ui::MsgBox(kNoEstaEnLista, ui::vbOKOnly | ui::vbQuestion, kAviso);
                },
                [&] {
                    if (fin || soloLista) return;
                    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS  with(nolock)  WHERE IDARTICULO = ")
                                          + db.SQLValue(codigo, kComilla),
                                      rs);
                    ExigeLeido(rs);
                    enBase = HayFila(rs);
                },
                [&] {
                    if (fin || soloLista) return;
                    if (!enBase) {
                        ui::MsgBox(kNoExiste, ui::vbOKOnly | ui::vbCritical, kErrorDeCarga);
                    } else if (SinMensajeError) {
                        precio = Currency();
                    } else {
                        gUtilAux().OperacionListaPrecios();
                        ui::MsgBox(kNoEstaEnLista + QStringLiteral(", se tomaran los precios de la lista base"),
                                   ui::vbOKOnly | ui::vbQuestion, kAviso);
                    }
                },
                [&] {
                    if (fin || soloLista || !enBase || SinMensajeError) return;
                    precio = Redondea(importe(columna), -1);
                },
                [&] {
                    if (fin || soloLista || !enBase || SinMensajeError) return;
                    const QString moneda = texto(QStringLiteral("Moneda"));
                    if (gUsaMultilesMonedas && vb::Val(moneda) > 1 && vb::Val(MonedaCpte) <= 1) convierte(moneda);
                },
            })
            || fin)
            return precio;
    }

    // The supplier's terms on a purchase: the list price, the line's
    // discounts, the list's dated and plain discounts, its surcharges.
    const bool compra = esproveedores && !precio.isZero();
    if (!corre({
            [&] { if (compra) precioLista = precio; },
            [&] { fin = compra && mCompraImporteListaBruto; },
        })
        || fin)
        return precio;

    bool ventanaAbierta = false;
    const auto descuenta = [&](const char* campo) {
        precio = precio - ImportePorcentajeDto(precio, porcentaje(QString::fromLatin1(campo)));
    };
    const auto descuentoLinea = [&](int col) {
        if (!compra || MsFlexGrid == nullptr) return;
        const double pct = util.ValorMoneda(MsFlexGrid->TextMatrix(MsFlexGrid->Row(), col)).toDouble();
        precio = precio - ImportePorcentajeDto(precio, pct);
    };
    const auto recarga = [&](const char* campo) {
        if (compra) precio = Cur(precio.toDouble() * (porcentaje(QString::fromLatin1(campo)) / 100 + 1));
    };
    corre({
            [&] { descuentoLinea(47); },
            [&] { descuentoLinea(48); },
            [&] { descuentoLinea(49); },
            [&] {
                if (!compra) return;
                const QVariant desde = valor(QStringLiteral("FhDtoDesde")), hasta = valor(QStringLiteral("FhDtoHasta"));
                QDateTime d, h;
                if (FechaDeValor(desde, d) && FechaDeValor(hasta, h)) {
                    const double ahora = Serie(FechaServidor());
                    ventanaAbierta = Serie(h) >= Serie(d) && Serie(d) <= ahora && Serie(h) >= ahora;
                } else {
                    ventanaAbierta = Vacia(util.TextoCampo(desde)) && Vacia(util.TextoCampo(hasta));
                }
            },
            [&] { if (compra && ventanaAbierta) descuenta("Dto4"); },
            [&] { if (compra && ventanaAbierta) descuenta("Dto5"); },
            [&] { if (compra && ventanaAbierta) descuenta("Dto6"); },
            [&] { if (compra && !NoCalculaDescuentos) descuenta("Dto7"); },
            [&] { if (compra && !NoCalculaDescuentos) descuenta("Dto8"); },
            [&] { if (compra && !NoCalculaDescuentos) descuenta("Dto9"); },
            [&] { recarga("Rec1"); },
            [&] { recarga("Rec2"); },
            [&] { recarga("Rec3"); },
            [&] {
                // The line keeps the row's terms, applied or not.
                if (!compra || MsFlexGrid == nullptr) return;
                static const char* const campos[] = {"Dto4", "Dto5", "Dto6", "Dto7", "Dto8",
                                                     "Dto9", "Rec1", "Rec2", "Rec3"};
                const int fila = MsFlexGrid->Row();
                for (int i = 0; i < 9; ++i)
                    MsFlexGrid->setTextMatrix(fila, 50 + i, Texto(porcentaje(QString::fromLatin1(campos[i]))));
            },
            // The document's surcharge, on both prices.
            [&] { if (MPorcRecargo > 0) precio = precio + ImportePorcentajeDto(precio, MPorcRecargo); },
            [&] { if (MPorcRecargo > 0) conIva = conIva + ImportePorcentajeDto(conIva, MPorcRecargo); },
            // A pack's price becomes the unit's.
            [&] { if (paquete) precio = Cur(precio.toDouble() / tamano); },
            [&] { if (paquete) conIva = Cur(conIva.toDouble() / tamano); },
            [&] {
                if (esproveedores && conIva.isZero() && !exento) conIva = ImporteConIva(precio, TasaIVA);
            },
        });
    return precio;
}
