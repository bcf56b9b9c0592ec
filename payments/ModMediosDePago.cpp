#include "payments/ModMediosDePago.h"

#include "database/DB_Dll.h"
#include "payments/FrmCotiz.h"
#include "payments/FrmDatosTarjeta.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/vb.h"
#include "platform/window/BoxText.h"
#include "platform/window/ModalWindow.h"
#include "startup/ModCotizaciones.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

int RutinaDeErrores(const VBError& error, const QString& rutina)
{
    return gDB().TratamientoErrores(error, 18, rutina);
}

} // namespace

bool PideCotizacion(QString& Moneda, QString& Cotizacion, QString& Cantidad, QString& Importe, const QString& Fecha)
{
    window::ModalWindow<FrmCotiz> f;
    int resultado = QDialog::Rejected;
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
            QString moneda = Moneda;
            QString fecha = Fecha;
            window::SetBoxText(*f->TxtCotiz, ObtenerCotizacion(moneda, fecha).toString());
        },
        [&] { resultado = f.Show(); },
        [&] {
            if (resultado != QDialog::Accepted)
                return;
            Cantidad = f->TxtCantidad->text();
            Cotizacion = f->TxtCotiz->text();
            Importe = f->TxtImporte->text();
            Moneda = QString::number(f->CmbMoneda->currentIndex() + 1);
        },
    });
    return completo && resultado == QDialog::Accepted;
}

bool PideDatosTarjetaCredito(QString& CodigoCta, QString& DescripcionCta, QString& SocioNro, QString& CuponNro,
                             QString& Cuotas, QString& Autorizacion, QString& Observaciones)
{
    window::ModalWindow<FrmDatosTarjeta> f;
    int resultado = QDialog::Rejected;
    const bool completo = OnError::Run(QStringLiteral("PideDatosTarjetaCredito"), RutinaDeErrores, {
        [&] {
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
