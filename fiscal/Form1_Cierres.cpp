// The X and Z closings, the proforma slip and the purge offer.
#include "fiscal/Form1.h"

#include "database/DB_Dll.h"
#include "fiscal/ModCierres.h"
#include "fiscal/ModDescargas.h"
#include "platform/runtime/BusyScope.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "startup/ModGlobal.h"
#include "startup/ModImpresoras.h"
#include "startup/ModConfiguracion.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

int DialogoErrorCierre(const VBError& e, const QString&)
{
    return gUtil().DialogoError(e);
}

// The date in an operating-date field as a date value, so that the
// connection object writes it as an unambiguous literal.
QVariant ComoFecha(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return valor;
    if (valor.canConvert<QDateTime>() && valor.metaType().id() != QMetaType::QString)
        return valor.toDateTime();
    const QString texto = vb::Trim(valor.toString());
    QDateTime iso = QDateTime::fromString(texto, Qt::ISODate);
    if (!iso.isValid())
        iso = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (iso.isValid())
        return iso;
    if (vb::IsDate(texto))
        return vb::CDate(texto);
    return valor;
}

// The recordset, or error 91 when it was never opened.
ADODB::Recordset& Abierto(const ADODB::RecordsetPtr& rs)
{
    if (!rs)
        throw VBError(91);
    return *rs;
}

} // namespace

void Form1::Command2_Click(int Index)
{
    const QChar tipo = Index == 0 ? u'X' : u'Z';
    MostrarEstado(QStringLiteral("Realizando cierre %1\u2026").arg(tipo));
    // What the status line says when the handler ends, however it ends.
    enum class Resultado { NoRealizado, Realizado, SinRespuesta } resultado = Resultado::NoRealizado;
    auto informar = [&] {
        switch (resultado) {
        case Resultado::Realizado: MostrarEstado(QStringLiteral("Cierre %1 realizado.").arg(tipo)); break;
        case Resultado::SinRespuesta:
            MostrarEstado(QStringLiteral("Cierre %1: la impresora no respondi\u00f3; puede haberlo realizado.").arg(tipo));
            break;
        default: MostrarEstado(QStringLiteral("El cierre %1 no se realiz\u00f3.").arg(tipo)); break;
        }
    };
    const auto alTerminar = qScopeGuard(informar);
    // A closing cannot be undone: clicks made while it runs are dropped.
    ui::BusyScope ocupado;
    if (CfZj()) {
        // Something at the address that does not answer as the model set is
        // told so in plain words, with what to check; retrying would only
        // get the same answer.
        const auto errorZj = [this](const VBError& e, const QString& rutina) {
            const QString aviso = AvisoImpresoraNoResponde(e, TxtFields[5]->text(), gRegPrinterFiscal.Modelo);
            if (aviso.isEmpty())
                return DialogoErrorCierre(e, rutina);
            ui::MsgBox(aviso, ui::vbCritical, QString::fromUtf8(ModCierres::kTituloAviso));
            return int(ui::vbCancel);
        };
        OnError::Run(QString(), errorZj, {
            [&] { ConectarZjSegunVentana(); },
            [&] {
                try {
                    hasarzj().EmitirCierreDiario(Index == 0 ? 88 : 90);
                    resultado = Resultado::Realizado;
                } catch (const VBError& e) {
                    // The answer was lost after the closing was sent: sending it
                    // again could print a second Z, which cannot be undone.
                    if (!ModCierres::CierrePudoRealizarse(e))
                        throw;
                    resultado = Resultado::SinRespuesta;
                    informar();
                    ui::MsgBox(ModCierres::AvisoCierreSinRespuesta(e.Description), ui::vbExclamation,
                               QString::fromUtf8(ModCierres::kTituloAviso));
                }
            },
        });
        return;
    }

    bool conProforma = false;
    QString fechaOperativa;
    QVariant fechaValor;
    Currency total;
    ADODB::RecordsetPtr rs;
    bool fin = false;

    const bool completo = OnError::Run(QString(), DialogoErrorCierre, {
        [&] { ConectarFiscal(); },
        [&] {
            if (Index == 0)
                HASAR1.EmitirInformeX();
            else
                HASAR1.EmitirInformeZ();
            resultado = Resultado::Realizado;
            informar();   // before the proforma slip and the purge offer
        },
        [&] { conProforma = ValorChkIncluir() != 0; },
        [&] {
            if (conProforma)
                gDB().AbrirRecordset(ModCierres::SentenciaFechaOperativa(), rs, {}, 0, 1, -1, true);
        },
        [&] {
            if (conProforma && !Abierto(rs).Eof()) {
                fechaValor = Abierto(rs).Fields()["fh"].Value();
                fechaOperativa = gUtil().TextoCampo(fechaValor);
            }
        },
        [&] {
            if (conProforma)
                gDB().CierraRecordset(rs);
        },
        [&] {
            if (conProforma) {
                // The date goes in as a quoted literal of the unambiguous form,
                // whatever the workstation's regional date.
                const QString literal = fechaValor.isValid() && !fechaValor.isNull()
                    ? gDB().SQLValue(ComoFecha(fechaValor), QStringLiteral("'"))
                    : gDB().SQLValue(QString(), QStringLiteral("'"));
                gDB().AbrirRecordset(ModCierres::SentenciaTotalProforma(literal), rs, {}, 0, 1, -1, true);
            }
        },
        [&] {
            if (conProforma && !Abierto(rs).Eof()) {
                const ADODB::Field campo = Abierto(rs).Fields()["Total"];
                if (!campo.IsNull())
                    total = Currency::fromRaw(campo.CurrencyValue());
            }
        },
        [&] {
            if (conProforma)
                gDB().CierraRecordset(rs);
        },
        [&] {
            if (conProforma)
                HASAR1.IniciarNoFiscal();
        },
        [&] {
            if (conProforma)
                HASAR1.ImprimirLineaNoFiscal(ModCierres::LineasProforma(fechaOperativa, TxtLeyenda->text(), total)[0]);
        },
        [&] {
            if (conProforma)
                HASAR1.ImprimirLineaNoFiscal(ModCierres::LineasProforma(fechaOperativa, TxtLeyenda->text(), total)[1]);
        },
        [&] {
            if (conProforma)
                HASAR1.TerminarNoFiscal();
        },
        [&] { HASAR1.CerrarPuertoSerie(); },
        [&] { fin = !EsServidorTPV(); },
    });
    if (!completo || fin)
        return;
    ofrecerDepuracion();
}

// Whether this workstation is the point-of-sale server.  A failed read
// counts as "no": offering a purge on a workstation that is not the server
// would start it where it does not belong.
bool Form1::EsServidorTPV()
{
    try {
        return !vb::Trim(servicios().Cfg(QStringLiteral("TPV_SERVER"))).isEmpty();
    } catch (...) {
        return false;
    }
}

void Form1::ofrecerDepuracion()
{
    Currency dias;
    bool fin = false;
    OnError::Run(QString(), DialogoErrorCierre, {
        [&] { dias = gUtil().ValorMoneda(servicios().Cfg(QStringLiteral("DepuracionAutomatica_Dias"))); },
        [&] { fin = !(dias > Currency::fromUnits(ModCierres::kDiasMinimosDepuracion)); },
        [&] {
            if (!fin)
                fin = ui::MsgBox(ModCierres::PreguntaDepuracion1(), ui::vbYesNo + ui::vbQuestion,
                                 QString::fromUtf8(ModCierres::kTituloAviso)) == ui::vbNo;
        },
        [&] {
            if (!fin)
                fin = ui::MsgBox(ModCierres::PreguntaDepuracion2(), ui::vbYesNo + ui::vbQuestion,
                                 QString::fromUtf8(ModCierres::kTituloAviso)) == ui::vbNo;
        },
        [&] {
            if (fin)
                return;
            const QDate corte = ModCierres::FechaCorteDepuracion(vb::Date(), dias);
            DB_Dll& db = gDB();
            const QString texto = ModCierres::TextoComandoDepuracion(
                {db.gServidor, db.gDBName, db.gUsuario, db.gUserPassWord, gUsuarioLogeado, gCaja},
                vb::CStr(QDateTime(corte, QTime(0, 0))));
            const QString programa = paths::MapPath(gUtil().NormalizaRuta(paths::ProgramFolder())
                                                    + QString::fromLatin1(ModCierres::kProgramaDepuracion));
            // No shell: the command text travels as the program's one argument,
            // which is how the suite's programs read their command line.
            const process::Result r = process::StartDetached(programa, {texto}, paths::ProgramFolder());
            if (!r.started)
                throw VBError(53, r.error.isEmpty() ? QStringLiteral("No se encontr\u00f3 el archivo") : r.error);
        },
    });
}
