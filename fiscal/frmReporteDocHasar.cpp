#include "fiscal/frmReporteDocHasar.h"

#include "fiscal/ModDescargas.h"
#include "fiscal/ModeloFiscal.h"
#include "platform/runtime/Currency.h"
#include "platform/printer/HasarArgentina.h"
#include "platform/runtime/BusyScope.h"
#include "platform/runtime/VBError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/window/AvisoEnCaja.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/DoubleClickGuard.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/Protegido.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <exception>

using HasarArgentina::RespuestaBloque;

namespace {

// Positions are given in twips; 12 a pixel, not 15: this window does not shrink its font to fit, and at 15 its boxes are shorter than the font.
constexpr int kTwipsPorPixelReporte = 12;
QRect enPixeles(int left, int top, int width, int height)
{
    return window::TwipsRect(left, top, width, height, kTwipsPorPixelReporte);
}

const QString kAviso = QStringLiteral("Aviso");

void mostrarEstado(QLabel& etiqueta, const QString& texto)
{
    etiqueta.setText(texto);
    etiqueta.repaint();
}

}  // namespace

const frmReporteDocHasar::TipoComprobante frmReporteDocHasar::kTipos[7] = {
    {"TIQUE FACTURA A", "TKFCA", 81},
    {"TIQUE FACTURA B", "TKFCB", 82},
    {"TIQUE FACTURA C", "TKFCC", 111},
    {"TIQUE", "TK", 83},
    {"TIQUE NOTA DE CREDITO A", "NCA", 112},
    {"TIQUE NOTA DE CREDITO B", "NCB", 113},
    {"TIQUE NOTA DE CREDITO C", "NCC", 114},
};

frmReporteDocHasar::frmReporteDocHasar(HasarArgentina::ImpresoraFiscalRG3561& hasarzj, QWidget* parent)
    : QDialog(parent), m_hasarzj(hasarzj)
{
    setObjectName(QStringLiteral("frmReporteDocHasar"));
    setWindowTitle(QStringLiteral("Descargar Reportes de Documentos"));
    setFixedSize(enPixeles(0, 0, 3480, 2505).size());

    auto etiqueta = [this](const char* nombre, const QString& texto, QRect r) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QLatin1String(nombre));
        l->setGeometry(r);
        return l;
    };
    Label1 = etiqueta("Label1", QStringLiteral("Tipo Comprobante"), enPixeles(240, 120, 2400, 240));
    cmbTC = new QComboBox(this);
    cmbTC->setObjectName(QStringLiteral("cmbTC"));
    cmbTC->setEditable(true);
    cmbTC->setGeometry(enPixeles(240, 360, 3015, 315));
    // The caption is what the operator reads; the code lies beyond the blanks.
    connect(cmbTC, &QComboBox::currentIndexChanged, this, [this] { cmbTC->lineEdit()->setCursorPosition(0); });
    Label2 = etiqueta("Label2", QStringLiteral("Numero Desde"), enPixeles(240, 840, 1600, 240));
    txtInicial = new QLineEdit(this);
    txtInicial->setObjectName(QStringLiteral("txtInicial"));
    txtInicial->setGeometry(enPixeles(240, 1080, 1035, 285));
    Label3 = etiqueta("Label3", QStringLiteral("Numero Hasta"), enPixeles(1920, 840, 1500, 240));
    txtFinal = new QLineEdit(this);
    txtFinal->setObjectName(QStringLiteral("txtFinal"));
    txtFinal->setGeometry(enPixeles(1920, 1080, 1035, 285));
    lblEstado = etiqueta("lblEstado", QStringLiteral("..."), enPixeles(120, 1440, 3255, 255));
    cmdDescargar = new QPushButton(QStringLiteral("Descargar >>"), this);
    cmdDescargar->setObjectName(QStringLiteral("cmdDescargar"));
    cmdDescargar->setAutoDefault(false);
    cmdDescargar->setGeometry(enPixeles(120, 1800, 3135, 495));
    connect(cmdDescargar, &QPushButton::clicked, this, window::Protegido([this] { cmdDescargar_Click(); }));

    window::EnterClicksFocusedButton(*this);
    // A download asks the printer for its documents: a double click or a held
    // key is one request.
    window::GuardAgainstDoubleClick({cmdDescargar});
    Form_Load();
}

void frmReporteDocHasar::Form_Load()
{
    for (const TipoComprobante& t : kTipos)
        cmbTC->addItem(QString::fromLatin1(t.caption) + QString(100, u' ') + QString::fromLatin1(t.codigo));
    cmbTC->setCurrentIndex(-1);
    cmbTC->setEditText(QString());
    ajustarLista();
}

// The list shows each caption whole (the blanks and the code beyond it are
// cut off, not the caption shortened with an ellipsis, which made the three
// credit notes look alike), within the screen.
void frmReporteDocHasar::ajustarLista()
{
    QAbstractItemView* lista = cmbTC->view();
    lista->setTextElideMode(Qt::ElideNone);
    const QFontMetrics fm(lista->font());
    int ancho = 0;
    for (const TipoComprobante& t : kTipos) ancho = qMax(ancho, fm.horizontalAdvance(QString::fromLatin1(t.caption)));
    // the item's text margins, the list's frame and a scroll bar's room
    ancho += 4 * fm.averageCharWidth() + 2 * lista->frameWidth()
             + lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista);
    if (const QScreen* pantalla = screen()) ancho = qMin(ancho, pantalla->availableGeometry().width());
    lista->setMinimumWidth(qMax(ancho, cmbTC->width()));
}

void frmReporteDocHasar::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::FontChange && cmbTC) ajustarLista();
}

void frmReporteDocHasar::keyPressEvent(QKeyEvent* e)
{
    if (window::TranslateKey(*e).code == window::vbKeyEscape) {
        // Esc closes as the close box does.
        e->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

std::optional<frmReporteDocHasar::TipoComprobante> frmReporteDocHasar::TipoDeTexto(const QString& texto)
{
    const QString codigo = vb::Trim(vb::Right(texto, 10));
    for (const TipoComprobante& t : kTipos)
        if (codigo.compare(QLatin1String(t.codigo), Qt::CaseInsensitive) == 0) return t;
    return std::nullopt;
}

bool frmReporteDocHasar::cmdDescargar_Click()
{
    try {
        {
            ui::BusyScope conectando;
            // This window always reaches the printer on this machine.
            m_hasarzj.ConectarTcp(QString::fromLatin1(kDireccionZjPorDefecto), PuertoImpresoraZj());
        }
        // A refusal gives back the box to correct, its text selected to be
        // typed over (the window takes input again once connected).
        const Currency desde = gUtil().ValorMoneda(txtInicial->text());
        const Currency hasta = gUtil().ValorMoneda(txtFinal->text());
        if (desde.raw() == 0) {
            window::AvisaEnCaja(txtInicial, QStringLiteral("Debe informar el numero desde"), ui::vbInformation, kAviso);
            return false;
        }
        if (hasta.raw() == 0) {
            window::AvisaEnCaja(txtFinal, QStringLiteral("Debe informar el numero hasta"), ui::vbInformation, kAviso);
            return false;
        }
        // Only a type of the list is asked for; its code, never typed text,
        // names the file.
        const auto tipo = TipoDeTexto(cmbTC->currentText());
        if (!tipo) {
            window::AvisaEnCaja(cmbTC->lineEdit(), QStringLiteral("Debe elegir un tipo de comprobante de la lista"),
                                ui::vbInformation, kAviso);
            return false;
        }
        ui::BusyScope ocupado;
        long valor = tipo->valor;
        const RespuestaBloque primero =
            m_hasarzj.PrimerBloqueDocumentos(vb::CLng(desde.toDouble()), vb::CLng(hasta.toDouble()), valor, 80, 80);

        // The server's date is read once: it names the file and the message.
        const QString rutaWindows = QStringLiteral("c:\\ReporteDocumento") + QLatin1String(tipo->codigo) + u'-' +
                                    vb::Format(FechaServidorDescargas(), QStringLiteral("ddmmyyyy")) +
                                    QStringLiteral(".txt");
        ArchivoDescarga archivo(paths::MapPath(rutaWindows));
        bool hayInformacion = false;
        try {
            if (primero.IdentificadorBloque != 0) mostrarEstado(*lblEstado, QStringLiteral("Procesando..."));
            hayInformacion = EscribirBloques(archivo, primero, [&] { return m_hasarzj.SiguienteBloqueDocumentos(); },
                                             {}, [&](const RespuestaBloque& b) {
                                                 mostrarEstado(*lblEstado, QStringLiteral("Descargando ... ") +
                                                                               vb::Left(b.Texto, 10));
                                             });
        } catch (...) {
            archivo.Descartar();  // the previous file stays as it was
            mostrarEstado(*lblEstado, QStringLiteral("La descarga no se complet\u00f3."));
            throw;
        }
        if (hayInformacion) {
            archivo.Cerrar();
            mostrarEstado(*lblEstado, QStringLiteral("Finalizado."));
            ui::MsgBox(QStringLiteral("Información comprobantes descargada!\nSe ha generado el archivo ") +
                           QDir::toNativeSeparators(archivo.Ruta()),
                       ui::vbInformation, kAviso);
            return true;
        }
        // Nothing to write: an earlier report of the day stays as it was, and
        // no empty file is made.
        archivo.Descartar();
        ui::MsgBox(QStringLiteral("No hay información disponible!"), ui::vbInformation, kAviso);
        mostrarEstado(*lblEstado, QStringLiteral("Sin Información."));
        return false;
    } catch (const VBError& e) {
        MostrarErrorDescarga(e.Number, e.Description);
    } catch (const std::exception& e) {
        MostrarErrorDescarga(51, QString::fromLocal8Bit(e.what()));
    }
    return false;
}
