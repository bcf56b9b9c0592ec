// Pricing a document line from the price lists and the article master.
#include "BasePrecios.h"
#include "FallaSentencia.h"
#include "database/DB_Dll.h"

#include "platform/window/FlexGrid.h"
#include "totals/clsTotales.h"

#include <QDateTime>

namespace {

// Converts a UTF-8 literal to QString; the expected messages carry accented letters, so a Latin-1
// conversion would not match the engine's text.
QString Q(const char* s) { return QString::fromUtf8(s); }
// Parses through the invariant form, so "96.8" means the same amount whether the loop below has
// installed point or comma decimals.
Currency C(const char* s) { return Currency::fromInvariantString(Q(s)); }

const char* const kClaseInvalida =
    "Error de Carga!!! | La Clase de Precio informada no es válida!!! (Debe ser de 1 a 8) y 0 para el costo";
const char* const kNoExiste = "Error de Carga!!! | El Artículo informado no existe!!!";
const char* const kSoloLista = "Aviso al operador | El Artículo informado no existe en la lista de precios especificada";
const char* const kListaBase = "Aviso al operador | El Artículo informado no existe en la lista de precios "
                               "especificada, se tomaran los precios de la lista base";

// One row of the pricing table. A case sets only what differs from the defaults: sale list "1",
// class 1, article "A1", type "V", a fixed date and no box expected.
struct Caso {
    const char* nombre;
    // configuration keys "Clave=Valor;..." and the engine's surroundings
    const char* config = "";
    const char* programa = "morvanu";
    bool multimoneda = false;
    bool noCalculaDescuentos = false;
    // the call
    const char* lista = "1";
    // In and out: the class asked for, then the class the price came from. The message allows 1 to
    // 8, and 0 for cost. The cases 9, 10 and -1 show a rejected class comes back unchanged.
    qint16 clase = 1;
    const char* codigo = "A1";
    const char* tipo = "V";
    // An empty date asks the engine to fill in the server's moment; CadaCaso then compares the
    // returned text with kAhoraServidor instead of echoing it.
    const char* fecha = "2026-07-15";
    const char* monedaCpte = "1";
    double recargo = 0;
    double cantidad = 0;
    bool proveedor = false;
    bool sinMensaje = false;
    const char* dtoLinea = nullptr;   // column 47 of a grid's current row; no grid when null
    // Values the in/out VAT flag and amount hold before the call. "exento en lista con IVA" starts
    // with 9 and expects 0 and false, so the call overwrites them rather than leaving them.
    bool tieneIvaAntes = false;
    const char* conIvaAntes = "0";
    // what comes back
    const char* precio = "0";
    qint16 claseSale = 1;
    bool tieneIva = false;
    const char* conIva = "0";
    const char* precioLista = "-1";   // the caller's -1 when untouched
    const char* codPro = "";
    const char* aviso = "";           // "title | text" of the one box shown
    int icono = 0;
    bool cotiza = false;              // an exchange rate was read
    // When set, columns 50 to 58 of the grid's row 1 are read after the call and joined with '|'.
    // When null, the grid's columns are not compared.
    const char* columnas50a58 = nullptr;
};

// Worked numbers: with 21% VAT, 12.1 is 10 net and 10.89 is 9 net (48.40/4 and 65.34/6). The
// supplier terms give 100 x 0.90 x 0.95 x 1.10 = 94.05, and 94.05 x 1.21 = 113.8005. A line
// discount of 10 takes that to 84.645, with VAT 102.4204 at four decimals. The master's 121 under
// the same terms is 113.8005, with VAT 137.6986. A 10% surcharge turns 100/121 into 110/133.1.
const Caso kCasos[] = {
    {.nombre = "codigo en blanco", .codigo = "  ", .fecha = ""},
    {.nombre = "clase 9", .clase = 9, .claseSale = 9, .aviso = kClaseInvalida, .icono = ui::vbCritical},
    {.nombre = "clase 10", .clase = 10, .claseSale = 10, .aviso = kClaseInvalida, .icono = ui::vbCritical},
    {.nombre = "clase -1", .clase = -1, .claseSale = -1, .aviso = kClaseInvalida, .icono = ui::vbCritical},
    // Offers by date.
    {.nombre = "oferta desde, sin hasta", .config = "ClasePrecioOferta=8", .codigo = "OF1", .fecha = "2026-06-15",
     .precio = "96.8", .claseSale = 8, .codPro = "OF-1"},
    {.nombre = "clase de oferta 0: el costo", .codigo = "OF1", .fecha = "2026-06-15", .precio = "70",
     .claseSale = 0, .codPro = "OF-1"},
    {.nombre = "antes de la oferta", .config = "ClasePrecioOferta=8", .codigo = "OF1", .fecha = "2026-05-31",
     .precio = "121", .codPro = "OF-1"},
    {.nombre = "dentro de la oferta", .config = "ClasePrecioOferta=8", .codigo = "OF2", .fecha = "2026-06-15",
     .precio = "80", .claseSale = 8},
    {.nombre = "oferta desde el dia del servidor", .config = "ClasePrecioOferta=8", .codigo = "OF3", .fecha = "",
     .precio = "8", .claseSale = 8},
    {.nombre = "oferta desde el dia siguiente", .config = "ClasePrecioOferta=8", .codigo = "OF3",
     .fecha = "2026-07-19", .precio = "10"},
    {.nombre = "fuera de la oferta", .config = "ClasePrecioOferta=8", .codigo = "OF2", .precio = "100"},
    {.nombre = "fuera de la oferta a la fecha del servidor", .config = "ClasePrecioOferta=8", .codigo = "OF2",
     .fecha = "", .precio = "100"},
    // Offers by pack: 48.40 the pack of 4 and 65.34 the pack of 6, VAT included.
    {.nombre = "12 unidades: el paquete de 4", .codigo = "PK", .cantidad = 12, .precio = "10", .claseSale = 10,
     .tieneIva = true, .conIva = "12.1"},
    {.nombre = "6 unidades: el paquete de 6", .codigo = "PK", .cantidad = 6, .precio = "9", .claseSale = 9,
     .tieneIva = true, .conIva = "10.89"},
    {.nombre = "una unidad", .codigo = "PK", .cantidad = 1, .precio = "10", .tieneIva = true, .conIva = "12.1"},
    {.nombre = "cantidadof2 0", .codigo = "PK0", .cantidad = 12, .precio = "10"},
    {.nombre = "paquete de menos de media unidad", .codigo = "PKH", .cantidad = 12, .precio = "10"},
    // Currency of the list.
    {.nombre = "lista en dolares", .multimoneda = true, .codigo = "US", .fecha = "2026-06-15 10:00:00",
     .precio = "10000", .cotiza = true},
    {.nombre = "lista en dolares sin cotizacion", .multimoneda = true, .codigo = "US", .fecha = "2020-01-01",
     .precio = "10", .cotiza = true},
    {.nombre = "comprobante en dolares", .multimoneda = true, .codigo = "US", .fecha = "2026-06-15 10:00:00",
     .monedaCpte = "2", .precio = "10"},
    {.nombre = "lista en moneda 0", .multimoneda = true, .codigo = "M0", .precio = "20"},
    // VAT.
    {.nombre = "lista con IVA, costo", .clase = 0, .codigo = "IVA", .tieneIvaAntes = true, .conIvaAntes = "7",
     .precio = "70", .claseSale = 0, .tieneIva = true, .conIva = "7"},
    {.nombre = "lista con IVA", .codigo = "IVA", .precio = "100", .tieneIva = true, .conIva = "121"},
    {.nombre = "exento en lista con IVA", .codigo = "EX", .tieneIvaAntes = true, .conIvaAntes = "9",
     .precio = "50"},
    {.nombre = "precios finales sin impuestos internos", .config = "PreciosFinales=SI", .codigo = "IMP",
     .precio = "95"},
    // The article master.
    {.nombre = "maestro sin IVA", .lista = "", .tieneIvaAntes = true, .conIvaAntes = "5", .precio = "121"},
    {.nombre = "maestro, clase 2 con IVA", .config = "Clase2ConIVA=SI", .lista = "", .clase = 2, .precio = "200",
     .claseSale = 2, .tieneIva = true, .conIva = "242"},
    {.nombre = "maestro con IVA", .config = "MaestroArticuloConIVA=SI", .lista = "", .precio = "100",
     .tieneIva = true, .conIva = "121"},
    {.nombre = "maestro con IVA, en brisca", .config = "MaestroArticuloConIVA=SI", .programa = "brisca",
     .lista = "", .tieneIvaAntes = true, .conIvaAntes = "5", .precio = "121"},
    {.nombre = "maestro con IVA, costo", .config = "MaestroArticuloConIVA=SI", .lista = "", .clase = 0,
     .tieneIvaAntes = true, .conIvaAntes = "7", .precio = "60", .claseSale = 0, .tieneIva = true, .conIva = "7"},
    {.nombre = "oferta del maestro", .config = "ClasePrecioOferta=8", .lista = "", .precio = "96.8", .claseSale = 8},
    {.nombre = "maestro sin precio de oferta", .config = "ClasePrecioOferta=8", .lista = "", .codigo = "EX",
     .precio = "50"},
    {.nombre = "no esta en el maestro", .lista = "", .codigo = "ZZ", .aviso = kNoExiste, .icono = ui::vbCritical},
    // Not in the list.
    {.nombre = "compra solo de lista", .config = "CompraSoloLoDeLista=SI", .lista = "9", .codigo = "NL", .tipo = "C",
     .proveedor = true, .aviso = kSoloLista, .icono = ui::vbQuestion},
    {.nombre = "compra solo de lista, callada", .config = "CompraSoloLoDeLista=SI", .lista = "9", .codigo = "NL",
     .tipo = "C", .proveedor = true, .sinMensaje = true},
    {.nombre = "precio de la lista base", .codigo = "NL", .tieneIvaAntes = true, .conIvaAntes = "3",
     .precio = "33.33", .tieneIva = true, .conIva = "3", .aviso = kListaBase, .icono = ui::vbQuestion},
    {.nombre = "lista base, callada", .codigo = "NL", .sinMensaje = true},
    {.nombre = "lista base en dolares", .multimoneda = true, .codigo = "USM", .fecha = "2026-06-15 10:00:00",
     .precio = "10000", .aviso = kListaBase, .icono = ui::vbQuestion, .cotiza = true},
    {.nombre = "lista base en dolares sin cotizacion", .multimoneda = true, .codigo = "USM", .fecha = "2020-01-01",
     .precio = "10", .aviso = kListaBase, .icono = ui::vbQuestion, .cotiza = true},
    {.nombre = "en ninguna parte", .codigo = "ZZ", .aviso = kNoExiste, .icono = ui::vbCritical},
    // The supplier's terms: 100.00 less 10% and 5% in the window, plus 10%.
    {.nombre = "compra, ventana abierta", .lista = "9", .codigo = "C1", .tipo = "C", .proveedor = true,
     .precio = "94.05", .conIva = "113.8005", .precioLista = "100", .codPro = "PROV-C1"},
    {.nombre = "compra con el descuento de la linea", .lista = "9", .codigo = "C1", .tipo = "C", .proveedor = true,
     .dtoLinea = "10", .precio = "84.645", .conIva = "102.4204", .precioLista = "100", .codPro = "PROV-C1",
     .columnas50a58 = "10|5|0|0|0|0|10|0|0"},
    {.nombre = "compra, ventana vencida", .lista = "9", .codigo = "C2", .tipo = "C", .proveedor = true,
     .dtoLinea = "", .precio = "107.8", .conIva = "130.438", .precioLista = "100",
     .columnas50a58 = "10|5|0|2|0|0|10|0|0"},
    {.nombre = "compra, ventana vencida, sin descuentos", .noCalculaDescuentos = true, .lista = "9", .codigo = "C2",
     .tipo = "C", .proveedor = true, .dtoLinea = "", .precio = "110", .conIva = "133.1", .precioLista = "100",
     .columnas50a58 = "10|5|0|2|0|0|10|0|0"},
    {.nombre = "compra, ventana a medias", .lista = "9", .codigo = "C3", .tipo = "C", .proveedor = true,
     .precio = "107.8", .conIva = "130.438", .precioLista = "100"},
    {.nombre = "compra, ventana que cierra en este segundo", .lista = "9", .codigo = "C4", .tipo = "C",
     .proveedor = true, .precio = "94.05", .conIva = "113.8005", .precioLista = "100"},
    {.nombre = "compra, ventana que abre en un segundo", .lista = "9", .codigo = "C5", .tipo = "C",
     .proveedor = true, .precio = "110", .conIva = "133.1", .precioLista = "100"},
    {.nombre = "compra al importe bruto", .config = "CompraImporteListaBruto=SI", .lista = "9", .codigo = "C1",
     .tipo = "C", .proveedor = true, .dtoLinea = "10", .precio = "100", .precioLista = "100", .codPro = "PROV-C1",
     .columnas50a58 = "||||||||"},
    {.nombre = "compra del maestro", .lista = "", .proveedor = true, .precio = "113.8005", .conIva = "137.6986",
     .precioLista = "121"},
    // The document's surcharge, on both prices.
    {.nombre = "recargo del comprobante", .codigo = "IVA", .recargo = 10, .precio = "110", .tieneIva = true,
     .conIva = "133.1"},
};

// Every key a case may set. Configuracion clears all of them first, so a key set by one case
// cannot leak into later cases.
const char* const kClaves[] = {"ClasePrecioOferta", "PreciosFinales", "Clase2ConIVA", "MaestroArticuloConIVA",
                               "CompraSoloLoDeLista", "CompraImporteListaBruto"};

class ImporteListaTest : public BasePrecios {
protected:
    // Splits "Key=Value;Key=Value" on ';' and then on the first '='; empty pieces are skipped, and
    // an empty string leaves every key removed.
    void Configuracion(const char* claves)
    {
        for (const char* k : kClaves) Quita(Q(k));
        for (const QString& par : Q(claves).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype igual = par.indexOf(u'=');
            Configura(par.left(igual), par.mid(igual + 1));
        }
    }
};

// Every case under comma and point decimals alike.
TEST_F(ImporteListaTest, CadaCaso)
{
    // Regions on the outside, cases inside: the whole table runs once under "C" (point decimals)
    // and once under "es_AR" (comma decimals).
    for (const char* region : {"C", "es_AR"})
    for (const Caso& c : kCasos) {
        // The guard lives for one iteration, so every case gets a fresh regional setting.
        RegionalGuard regional(Q(region));
        SCOPED_TRACE(std::string(c.nombre) + " / " + region);
        Configuracion(c.config);
        FijaNombreEjecutable(Q(c.programa));
        // A global read by the engine, so it must be set before the call, and it is set on every
        // case.
        gUsaMultilesMonedas = c.multimoneda;
        clsTotales t;
        // Only the "sin descuentos" case turns this on: C2 then comes back at 110 instead of 107.8
        // (110 less 2%), while the grid still shows the same columns.
        t.NoCalculaDescuentos = c.noCalculaDescuentos;

        // A 60-column, 3-row grid with row 1 current. Column 47 of that row carries the line
        // discount, and the grid is passed only when the case gives one.
        window::HeadlessFlexGrid grilla;
        grilla.setCols(60);
        grilla.setRows(3);
        grilla.setRow(1);
        if (c.dtoLinea) grilla.setTextMatrix(1, 47, Q(c.dtoLinea));

        qint16 clase = c.clase;
        bool tieneIva = c.tieneIvaAntes;
        Currency conIva = C(c.conIvaAntes);
        QString fecha = Q(c.fecha);
        // A sentinel that the call never writes, so the check below can tell "written" from "left
        // alone".
        QString codPro = QStringLiteral("sin tocar");
        // -1 likewise marks the list price as untouched; only the purchase cases expect it
        // replaced, by 100 or 121.
        Currency precioLista = C("-1");
        // Boxes accumulate over iterations, so only those shown after this count belong to this
        // case.
        const qsizetype cajas = ui.boxes().size();
        // Cleared so the ta_cotizacion check sees only the statements of this call.
        sentencias.clear();

        // 21 is the VAT percentage: every expected amount with VAT is the net price times 1.21,
        // for example 100 to 121.
        const Currency precio = t.ImporteLista(Q(c.lista), clase, Q(c.codigo), &tieneIva, &conIva, Q(c.tipo), 21,
                                               &fecha, c.recargo, Q(c.monedaCpte), &codPro, &precioLista,
                                               c.proveedor, c.dtoLinea ? &grilla : nullptr, c.sinMensaje,
                                               c.cantidad);

        EXPECT_EQ(precio, C(c.precio));
        EXPECT_EQ(clase, c.claseSale);
        EXPECT_EQ(tieneIva, c.tieneIva);
        EXPECT_EQ(conIva, C(c.conIva));
        EXPECT_EQ(precioLista, C(c.precioLista));
        // Untouched only when there is no code to price.
        EXPECT_EQ(codPro, Q(c.codigo).trimmed().isEmpty() ? QStringLiteral("sin tocar") : Q(c.codPro));
        // A non-empty date must come back as given; an empty one must come back as the server's
        // current moment.
        if (*c.fecha)
            EXPECT_EQ(fecha, Q(c.fecha));
        else
            EXPECT_EQ(QDateTime::fromString(fecha, Qt::ISODate), kAhoraServidor) << fecha.toStdString();

        QStringList avisos;
        // Each new box adds one "title | text" line and must show OK with the case's icon. A case
        // that expects no box runs no iteration and expects an empty join.
        for (qsizetype i = cajas; i < qsizetype(ui.boxes().size()); ++i) {
            avisos << ui.boxes()[std::size_t(i)].line();
            EXPECT_EQ(ui.boxes()[std::size_t(i)].buttons, ui::vbOKOnly | c.icono);
        }
        EXPECT_EQ(avisos.join(u'\n').toStdString(), std::string(c.aviso));
        // An exchange rate counts as read when any statement naming ta_cotizacion was issued,
        // whether or not it found a rate.
        EXPECT_EQ(!Sentencias(QStringLiteral("ta_cotizacion")).isEmpty(), c.cotiza);

        // Checks the discounts the call wrote back to the row; a bare "||||||||" means the
        // gross-price case wrote all nine columns empty.
        if (c.columnas50a58) {
            QStringList escritas;
            for (int col = 50; col <= 58; ++col) escritas << grilla.TextMatrix(1, col);
            EXPECT_EQ(escritas.join(u'|'), Q(c.columnas50a58));
        }
    }
}

// A price read that fails (a lock time-out on the list's row, on the
// master's row of an article not in the list, or on the exchange rate of a
// list in dollars) is told by its one box,
// whatever the answer: the failed read is no "not in the list", so neither
// the base list's price nor a "not in the list" message follows, and the
// line gets no price (the price it had: none).
TEST_F(ImporteListaTest, UnaLecturaFallidaNoDaPrecio)
{
    // The list's price in dollars: the exchange rate's read fails.
    struct { const char* codigo; const char* falla; bool multimoneda = false; } casos[] = {
        {"A1", "FROM VT_MA_PRECIOS_ARTICULOS"},
        {"NL", "FROM V_MA_ARTICULOS"},
        {"US", "ta_cotizacion", true},
    };
    // Each failing read is tried under both answers, ignore and abort, and the outcome must not
    // depend on which one is given.
    for (const auto& c : casos) {
        for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort)}) {
            SCOPED_TRACE(testing::Message() << c.codigo << ", respuesta " << respuesta);
            // "US" needs multiple currencies, or the rate would never be read and its failure
            // never triggered.
            gUsaMultilesMonedas = c.multimoneda;
            clsTotales t;
            qint16 clase = 1;
            QString fecha = c.multimoneda ? QStringLiteral("2026-06-15 10:00:00") : QStringLiteral("2026-07-15");
            // Every box in this scope is answered with the scripted button and recorded.
            auto pantalla = ScriptedUi::recording(respuesta);
            // Makes the statement containing the given text fail for as long as this object lives.
            FallaSentencia falla(gDB().gCnn(), Q(c.falla));
            // The VAT pointers are null here, so the call must manage without returning VAT.
            const Currency precio = t.ImporteLista(QStringLiteral("1"), clase, Q(c.codigo), nullptr, nullptr,
                                                   QStringLiteral("V"), 21, &fecha);
            // Fatal, because a failure that never fired would let the next checks pass for the
            // wrong reason.
            ASSERT_TRUE(falla.fallo());
            // A default Currency is zero: the line gets no price.
            EXPECT_EQ(precio, Currency());
            EXPECT_EQ(pantalla.boxes().size(), 1u) << pantalla.boxLines().join(u'\n').toStdString();
        }
    }
}

// A quantity in front of the code that overflows ("1e20*A1") is error 6,
// told once whatever the answer; no "does not exist" follows, the article
// is not priced and its class stays.
TEST_F(ImporteListaTest, UnaCantidadQueDesbordaSeInformaUnaVez)
{
    // The overflowing quantity is checked under both answers, each with a fresh engine.
    for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        clsTotales t;
        qint16 clase = 1;
        QString fecha = QStringLiteral("2026-07-15");
        auto pantalla = ScriptedUi::recording(respuesta);
        // An empty list makes the price come from the article master, yet the failed quantity must
        // stop the lookup before any "does not exist".
        const Currency precio = t.ImporteLista(QString(), clase, QStringLiteral("1e20*A1"), nullptr, nullptr,
                                               QStringLiteral("V"), 21, &fecha);
        EXPECT_EQ(precio, Currency());
        // The class asked for is not replaced when nothing is priced.
        EXPECT_EQ(clase, 1);
        ASSERT_EQ(pantalla.boxes().size(), 1u) << pantalla.boxLines().join(u'\n').toStdString();
        // The text must carry the error number 6 in parentheses, whatever the answer.
        EXPECT_TRUE(pantalla.boxes()[0].text.contains(QStringLiteral("(6)"))) << pantalla.boxLines().join(u'\n').toStdString();
    }
}

// Values reach the statements as quoted literals; the article's code is
// fitted to 25 characters and the list's to 4, as stored.
TEST_F(ImporteListaTest, SentenciasConValoresCitados)
{
    // Fresh engine and the default box recorder, whose lines are compared at the end.
    clsTotales t;
    qint16 clase = 1;
    QString fecha = QStringLiteral("2026-07-15");
    // The sale type carries quotes, and the article " O'B " has spaces around a quote, to show
    // both reach the SQL only as literals.
    t.ImporteLista(QStringLiteral("1"), clase, QStringLiteral(" O'B "), nullptr, nullptr,
                   QStringLiteral("V' OR 'x'='x"), 21, &fecha);
    // " O'B " trims to the 3 characters O'B and is padded on the left to 25, so 22 spaces precede
    // it; the single quote is doubled inside the literal.
    const QString codigo = QStringLiteral("'") + QString(22, u' ') + QStringLiteral("O''B'");
    // The list "1" is padded to 4 characters as "   1"; the type's quotes are doubled, so it stays
    // one literal.
    EXPECT_EQ(Sentencias(QStringLiteral("VT_MA_PRECIOS_ARTICULOS")),
              QStringList{QStringLiteral("SELECT * FROM VT_MA_PRECIOS_ARTICULOS  with(nolock)  WHERE IDARTICULO = ")
                          + codigo + QStringLiteral("  AND IDLISTA = '   1' AND TIPOLISTA = 'V'' OR ''x''=''x'")});
    // With no row in the list, the master is read with the same quoted code.
    EXPECT_EQ(Sentencias(QStringLiteral("FROM V_MA_ARTICULOS")),
              QStringList{QStringLiteral("SELECT * FROM V_MA_ARTICULOS  with(nolock)  WHERE IDARTICULO = ") + codigo});
    // Neither read finds a row, so exactly one box, "does not exist", is shown.
    EXPECT_EQ(ui.boxLines(), QStringList{Q(kNoExiste)});
}

} // namespace
