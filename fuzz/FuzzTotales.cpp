// The silent document total over random service, article and other-concept
// grids, in both regional settings: the slots by rate add up to the
// document's taxed net and VAT, the total is the sum of its parts each
// rounded to the cent, and the document with every service amount, article
// quantity and other-concept amount negated (its credit note) gives exactly
// the negated totals, parts and slots.  Now and then the caller sets a
// general discount: the silent total is then the total of the parts the
// discount leaves.  An amount out of range may stop a
// line with an error box (answered "go on"); such a document is only run,
// not checked.
#include "Comprobar.h"
#include "Entrada.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/ui.h"
#include "platform/window/FlexGrid.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotales.h"
#include "totals/clsTotalesComun.h"

#include <QApplication>

#include <cstdio>
#include <vector>

namespace {

// Every box is answered "go on" (Ignorar) and counted; no window is shown.
class UiSinVentanas : public ui::UiService {
public:
    int msgBox(const QString&, int, const QString&) override
    {
        ++cajas;
        return ui::vbIgnore;
    }
    QString inputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    int showModal(QDialog&) override
    {
        ++cajas;
        return 0;
    }
    void processEvents() override {}
    int cajas = 0;
};

UiSinVentanas* gUi = nullptr;

constexpr int kColsServicios = 24;
constexpr int kColsArticulos = 97;
constexpr int kColsOtros = 7;

const char* const kTasas[] = {"", "0", "21", "10.5", "27", "2.5", "5", "21"};

// An amount as the cells hold it: sign, whole part and up to four decimals,
// with the regional decimal separator.  Now and then one far out of range.
QString Importe(Entrada& e, qint64 tope)
{
    const quint64 n = e.numero();
    qint64 raw;
    if ((n & 0xF) == 0xF)
        raw = qint64(n >> 4);   // up to 2^60 ten-thousandths: its products overflow
    else
        raw = qint64((n >> 5) % quint64(tope));
    if (n & 0x10) raw = -raw;
    // Whole units only, a tenth, a cent or the full four decimals.
    static const qint64 pasos[] = {10000, 1000, 100, 1};
    const qint64 paso = pasos[(n >> 1) & 3];
    raw -= raw % paso;
    QString t = Currency::fromRaw(raw).toInvariantString();
    t.replace(QLatin1Char('.'), Regional::decimalSeparator());
    return t;
}

QString Negado(const QString& t)
{
    if (t.startsWith(QLatin1Char('-'))) return t.mid(1);
    if (t == QLatin1String("0")) return t;
    return QLatin1Char('-') + t;
}

QString Tasa(Entrada& e)
{
    QString t = QString::fromLatin1(kTasas[e.opcion(8)]);
    t.replace(QLatin1Char('.'), Regional::decimalSeparator());
    return t;
}

struct Linea {
    std::vector<std::pair<int, QString>> celdas;
    int negar = -1;   // the column the credit note negates, -1 none
};

void Llena(window::FlexGrid& g, int cols, const std::vector<Linea>& lineas, bool negada)
{
    g.setCols(cols);
    g.setRows(1);
    g.Clear();
    for (const Linea& l : lineas) {
        g.AddItem(QString());
        const int r = g.Rows() - 1;
        for (const auto& [c, t] : l.celdas) g.setTextMatrix(r, c, negada && c == l.negar ? Negado(t) : t);
    }
}

struct Resultado {
    Currency total, iva, neto, noGravado, parcial;
    float alicuota[3];
    Currency ivaAlicuota[3], netoAlicuota[3];
    bool sinLugar;
    int cajas;
    PartesDelTotal partes;
};

// The parts, in one list.
std::vector<Currency> Lista(const PartesDelTotal& p)
{
    return {p.netoGravado, p.netoNoGravado, p.iva[0], p.iva[1], p.iva[2], p.ivaRec, p.impuestoInterno,
            p.impuestoITC, p.percepcionIVA, p.percepcionIB};
}

Resultado Totaliza(clsTotales& t, window::FlexGrid* s, window::FlexGrid& a, window::FlexGrid& o,
                   const QString& condicion, const QString& letra, bool ex[3])
{
    gUi->cajas = 0;
    t.mTotal = Currency();
    const Currency total =
        t.ObtieneImporte(s, &a, &o, condicion, letra, {}, {}, ex[0], ex[1], ex[2]);
    const auto& r = t.UltimasSumas();
    Resultado x{total, r.iva, r.netoGravado, r.netoNoGravado, r.parcial, {}, {}, {}, !r.alicuotasSinLugar.isEmpty(),
                gUi->cajas, {}};
    if (x.cajas == 0) x.partes = t.PartesDescontadas();
    for (int i = 0; i < 3; ++i) {
        x.alicuota[i] = r.alicuota[i];
        x.ivaAlicuota[i] = r.ivaAlicuota[i];
        x.netoAlicuota[i] = r.netoAlicuota[i];
    }
    return x;
}

void SumanElComprobante(const Resultado& r)
{
    if (r.cajas != 0 || r.sinLugar) return;
    Currency iva, neto;
    for (int i = 0; i < 3; ++i) {
        iva += r.ivaAlicuota[i];
        neto += r.netoAlicuota[i];
    }
    if (iva != r.iva || neto != r.neto)
        std::fprintf(stderr, "slots: VAT %s net %s; document: VAT %s net %s\n", qPrintable(iva.toInvariantString()),
                     qPrintable(neto.toInvariantString()), qPrintable(r.iva.toInvariantString()),
                     qPrintable(r.neto.toInvariantString()));
    COMPROBAR(iva == r.iva, "the VAT by rate does not add up to the document's VAT");
    COMPROBAR(neto == r.neto, "the net by rate does not add up to the document's taxed net");
    Currency partes;
    for (const Currency& p : Lista(r.partes)) {
        COMPROBAR(p == p.rounded(2), "a part of the total is not rounded to the cent");
        partes += p;
    }
    if (partes != r.total)
        std::fprintf(stderr, "parts %s, total %s\n", qPrintable(partes.toInvariantString()),
                     qPrintable(r.total.toInvariantString()));
    COMPROBAR(partes == r.total, "the total is not the sum of its parts");
    COMPROBAR(r.partes.total == r.total, "the silent total is not the total of its parts");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QApplication app(*argc, *argv);
    static UiSinVentanas servicio;
    gUi = &servicio;
    ui::installed() = &servicio;
    gCantidadDecimales = QStringLiteral("2");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static clsTotales t;   // the configuration is read once, as a caller keeps it
    static window::HeadlessFlexGrid s, a, o;
    Entrada e(data, size);
    RegionalGuard regional(QString::fromLatin1(e.byte() & 1 ? "es_AR" : "C"));
    static const double tasasPorDefecto[] = {21, 10.5, 27, 2.5};
    t.gAlicIVA = tasasPorDefecto[e.opcion(4)];
    t.gAlicIvaRec = t.gAlicIVA / 2;
    const QString condicion = QString::fromLatin1(e.byte() & 1 ? "2" : "1");
    const QString letra = QString::fromLatin1(e.byte() & 1 ? "B" : "A");
    bool ex[3];
    for (bool& x : ex) x = e.opcion(8) == 0;   // now and then a whole grid exempt

    std::vector<Linea> servicios, articulos, otros;
    for (int k = e.opcion(4); k > 0; --k) {
        Linea l;
        l.negar = 6;
        l.celdas.push_back({0, QStringLiteral("S")});
        const int h = e.opcion(12), m = e.opcion(60);
        l.celdas.push_back({2, e.byte() & 1 ? QString::number(h) : QStringLiteral("%1:%2").arg(h).arg(m, 2, 10, QLatin1Char('0'))});
        l.celdas.push_back({5, QString::fromLatin1(e.opcion(6) == 0 ? "1" : "0")});
        l.celdas.push_back({6, Importe(e, 100000000000LL)});
        l.celdas.push_back({23, Tasa(e)});
        servicios.push_back(l);
    }
    for (int k = e.opcion(8); k > 0; --k) {
        Linea l;
        l.negar = 7;
        l.celdas.push_back({0, QStringLiteral("A")});
        l.celdas.push_back({7, Importe(e, 100000000LL)});
        const int dto = e.opcion(8);
        if (dto >= 5) l.celdas.push_back({11, QString::number(dto == 7 ? e.opcion(101) : dto * 5)});
        l.celdas.push_back({16, QString::fromLatin1(e.opcion(6) == 0 ? "1" : "0")});
        l.celdas.push_back({17, Importe(e, 100000000000LL)});
        l.celdas.push_back({33, Tasa(e)});
        if (e.opcion(4) == 0) l.celdas.push_back({40, Importe(e, 10000000LL)});
        if (e.opcion(4) == 0) l.celdas.push_back({93, Importe(e, 10000000LL)});
        articulos.push_back(l);
    }
    for (int k = e.opcion(5); k > 0; --k) {
        Linea l;
        l.negar = 1;
        l.celdas.push_back({0, QStringLiteral("O")});
        l.celdas.push_back({1, Importe(e, 100000000000LL)});
        const int tipo = e.opcion(8);
        if (tipo == 0) l.celdas.push_back({4, QStringLiteral("RI")});
        if (tipo == 1) l.celdas.push_back({4, QStringLiteral("rb")});
        l.celdas.push_back({6, e.opcion(5) == 0 ? QStringLiteral("-1") : Tasa(e)});
        otros.push_back(l);
    }

    // Read last, so that the inputs kept before it stay the documents they were.
    t.mDescuento = e.opcion(4) == 1 ? e.opcion(2001) / 100.0 : 0;

    // The whole document and its credit note: each adds up, and they cancel exactly.
    Llena(s, kColsServicios, servicios, false);
    Llena(a, kColsArticulos, articulos, false);
    Llena(o, kColsOtros, otros, false);
    const Resultado fc = Totaliza(t, &s, a, o, condicion, letra, ex);
    Llena(s, kColsServicios, servicios, true);
    Llena(a, kColsArticulos, articulos, true);
    Llena(o, kColsOtros, otros, true);
    const Resultado nc = Totaliza(t, &s, a, o, condicion, letra, ex);
    SumanElComprobante(fc);
    SumanElComprobante(nc);
    if (fc.cajas != 0 || nc.cajas != 0) return 0;
    if (fc.total + nc.total != Currency())
        std::fprintf(stderr, "invoice %s, credit note %s\n", qPrintable(fc.total.toInvariantString()),
                     qPrintable(nc.total.toInvariantString()));
    COMPROBAR(fc.total + nc.total == Currency(), "an invoice and its credit note do not cancel");
    COMPROBAR(fc.iva + nc.iva == Currency(), "the VAT of an invoice and its credit note do not cancel");
    COMPROBAR(fc.neto + nc.neto == Currency(), "the taxed nets do not cancel");
    COMPROBAR(fc.noGravado + nc.noGravado == Currency(), "the untaxed nets do not cancel");
    COMPROBAR(fc.parcial + nc.parcial == Currency(), "the partials do not cancel");
    COMPROBAR(fc.sinLugar == nc.sinLugar, "a rate found no slot in only one of the two");
    const std::vector<Currency> pf = Lista(fc.partes), pn = Lista(nc.partes);
    for (size_t i = 0; i < pf.size(); ++i) COMPROBAR(pf[i] + pn[i] == Currency(), "a part does not cancel");
    for (int i = 0; i < 3; ++i) {
        COMPROBAR(fc.alicuota[i] == nc.alicuota[i], "the rates took other slots in the credit note");
        COMPROBAR(fc.ivaAlicuota[i] + nc.ivaAlicuota[i] == Currency(), "a rate's VAT does not cancel");
        COMPROBAR(fc.netoAlicuota[i] + nc.netoAlicuota[i] == Currency(), "a rate's net does not cancel");
    }
    return 0;
}
