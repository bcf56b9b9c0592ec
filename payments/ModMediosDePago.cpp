/*
 * Lays out the payment grid and runs the exchange-rate and card dialogs. DisponeGrilla builds a
 * list of steps (pick the width set, reset the grid, then one step per column) and runs each
 * through OnError::Run. The two InicializaGridsMP overloads differ only in where the grid width
 * comes from. PideCotizacion and PideDatosTarjetaCredito preset a fresh modal dialog from the
 * caller's strings, show it, and copy results back only when it was accepted.
 */
#include "payments/ModMediosDePago.h"

#include "database/DB_Dll.h"
#include "payments/FrmCotiz.h"
#include "payments/FrmDatosTarjeta.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/vb.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGrid.h"
#include "platform/window/Twips.h"
#include "platform/window/ModalWindow.h"
#include "startup/ModCotizaciones.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>

namespace {

int RutinaDeErrores(const VBError& error, const QString& rutina)
{
    // Hands the failure, with 18 and the launcher's name, to the connection object's error
    // routine, whose answer decides between retrying, going on and leaving.
    return gDB().TratamientoErrores(error, 18, rutina);
}

struct ColumnaMP {
    int columna;
    const char* titulo;
    int angosta;   // width in "X" characters, grid up to 8000 twips
    int ancha;     // grid wider than 8000 twips
};

// In the order the layout sets them.
const ColumnaMP kColumnasMP[ColMP::Cantidad] = {
    {0, "Cpte", 6, 6},          {1, "Descripción", 23, 23}, {4, "Serie", 4, 4},
    {5, "Numero", 5, 8},        {6, "Vencimiento", 7, 10},  {7, "Importe", 10, 10},
    {2, "Cod.Bco.", 4, 6},      {3, "Banco", 4, 16},        {8, "Clearing", 3, 6},
    {9, "SocioNro", 0, 0},      {10, "CuponNro", 0, 0},     {11, "Cuotas", 0, 0},
    {12, "Autorizacion", 0, 0}, {13, "Observaciones", 0, 0}, {14, "AuxCuentaOrigen", 0, 0},
    {15, "AuxMedioDePago", 0, 0}, {16, "Moneda", 0, 0},     {17, "Cotizacion", 0, 0},
};
// A grid exactly 8000 twips wide still takes the narrow set; 8001 takes the wide one.
constexpr int kAnchoAngosto = 8000;   // twips

void DisponeGrilla(window::FlexGrid& grid, const QWidget& ventana, const std::function<int()>& anchoGrilla)
{
    int paso = 0;   // named in the error text: 1 once the columns are set, then one more per column
    // Starts true so that, when the width step fails and the error routine says go on, the wide
    // set is used.
    bool ancha = true;
    // Captures paso by reference, so the error text names the step reached: a failure while
    // setting the third column in the table reports 3 (1 after the reset, plus two columns done).
    auto rutina = [&paso](const VBError& error, const QString&) {
        return gDB().TratamientoErrores(error, 18, QStringLiteral("InicializaGridsMP NroErr% = ") + QString::number(paso));
    };
    std::vector<OnError::Step> pasos;
    pasos.push_back([&] { ancha = anchoGrilla() > kAnchoAngosto; });
    pasos.push_back([&] {
        grid.Clear();
        grid.setRows(2);
        grid.setCols(ColMP::Cantidad);
        paso = 1;
    });
    for (const ColumnaMP& c : kColumnasMP)
        pasos.push_back([&] {
            grid.setColWidth(c.columna, window::XWidthTwips(ventana, ancha ? c.ancha : c.angosta));
            grid.setTextMatrix(0, c.columna, QString::fromUtf8(c.titulo));
            ++paso;
        });
    // A false return means the error routine's answer was to leave; the remaining steps are then
    // not run.
    for (const OnError::Step& p : pasos)
        if (!OnError::Run(QStringLiteral("InicializaGridsMP"), rutina, {p}))
            return;   // the answer leaves the procedure
}

} // namespace

void InicializaGridsMP(window::FlexGrid& grid, const QWidget& ventana)
{
    DisponeGrilla(grid, ventana, [&grid] {
        // The width is read from the grid's widget; when the FlexGrid is not a QWidget the throw
        // reaches the error routine in the width step.
        const auto* vista = dynamic_cast<const QWidget*>(&grid);
        if (!vista)
            throw VBError(438);   // a grid without a widget has no width
        return window::PixelsToTwips(vista->width());
    });
}

void InicializaGridsMP(window::FlexGrid& grid, const QWidget& ventana, int anchoGrillaTwips)
{
    DisponeGrilla(grid, ventana, [anchoGrillaTwips] { return anchoGrillaTwips; });
}

bool PideCotizacion(QString& Moneda, QString& Cotizacion, QString& Cantidad, QString& Importe, const QString& Fecha)
{
    window::ModalWindow<FrmCotiz> f;
    int resultado = QDialog::Rejected;
    // Moneda is 1-based and the list index 0-based: "2" selects index 1, and a non-numeric Moneda
    // gives Val 0 and index -1.
    const int posicion = int(vb::Val(Moneda)) - 1;
    const bool completo = OnError::Run(QStringLiteral("PideCotizacion"), RutinaDeErrores, {
        [&] { window::SetBoxText(*f->TxtCantidad, Cantidad); },
        [&] { window::SetBoxText(*f->TxtImporte, Importe); },
        [&] { f->CmbMoneda->setCurrentIndex(posicion); },
        [&] { f->FechaAsiento = vb::CDate(Fecha); },
        [&] {
            f->CmbMoneda->setCurrentIndex(posicion);
            f->CmbMoneda->setEnabled(false);
        },
        [&] {
            // A rate given (a payment taken again) is the one it was made
            // at; otherwise the currency's rate at that date.
            if (!vb::Trim(Cotizacion).isEmpty()) {
                window::SetBoxText(*f->TxtCotiz, Cotizacion);
                return;
            }
            // Local copies go to ObtenerCotizacion, so whatever it does to its arguments never
            // reaches the caller's Moneda or Fecha.
            QString moneda = Moneda;
            QString fecha = Fecha;
            window::SetBoxText(*f->TxtCotiz, ObtenerCotizacion(moneda, fecha).toString());
        },
        [&] { resultado = f.Show(); },
        [&] {
            // A rejected dialog, by button or title bar, leaves all four caller strings as they
            // were.
            if (resultado != QDialog::Accepted)
                return;
            Cantidad = f->TxtCantidad->text();
            Cotizacion = f->TxtCotiz->text();
            Importe = f->TxtImporte->text();
            Moneda = QString::number(f->CmbMoneda->currentIndex() + 1);
        },
    });
    // True only when the error routine did not leave and the operator accepted.
    return completo && resultado == QDialog::Accepted;
}

bool PideDatosTarjetaCredito(QString& CodigoCta, QString& DescripcionCta, QString& SocioNro, QString& CuponNro,
                             QString& Cuotas, QString& Autorizacion, QString& Observaciones)
{
    window::ModalWindow<FrmDatosTarjeta> f;
    int resultado = QDialog::Rejected;
    const bool completo = OnError::Run(QStringLiteral("PideDatosTarjetaCredito"), RutinaDeErrores, {
        [&] {
            // All seven are preset before Show, because Form_Load reads them at the latest when
            // the dialog is shown.
            f->pCodigoCta = CodigoCta;
            f->pDescripcionCta = DescripcionCta;
            f->SocioNro = SocioNro;
            f->CuponNro = CuponNro;
            f->Cuotas = Cuotas;
            f->Autorizacion = Autorizacion;
            f->Observaciones = Observaciones;
        },
        [&] { resultado = f.Show(); },
        [&] {
            if (resultado != QDialog::Accepted)
                return;
            // The account code and description are copied back too, so the caller gets whatever
            // the dialog holds in them.
            CodigoCta = f->pCodigoCta;
            DescripcionCta = f->pDescripcionCta;
            SocioNro = f->SocioNro;
            CuponNro = f->CuponNro;
            Cuotas = f->Cuotas;
            Autorizacion = f->Autorizacion;
            Observaciones = f->Observaciones;
        },
    });
    return completo && resultado == QDialog::Accepted;
}
