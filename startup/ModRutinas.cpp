/*
 * Shared helpers for windows and configuration. AplicarSkin reads the user's style number, turns
 * it into a skin file and INI through ArchivoSkin and IniSkin, and loads it into the window's
 * SkinFramework. AsignaIconoForm sets the window icon, TextoABooleano reads configuration flags,
 * and the Fmt routines give the patterns passed to vb::Format.
 */
#include "startup/ModRutinas.h"

#include "platform/suite/SkinFramework.h"
#include "platform/runtime/VBError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "startup/ModGlobal.h"

#include <QFileInfo>
#include <QIcon>
#include <QWidget>

QString ArchivoSkin(int estilo)
{
    // Any number other than 1 to 4, 0 included, gives the Office 2007 skin; the paths keep Windows
    // backslashes until AplicarSkin adjusts them.
    switch (estilo) {
    case 1: return QStringLiteral("Styles\\Vista.cjstyles");
    case 2: return QStringLiteral("Styles\\WinXP.Luna.cjstyles");
    case 3: return QStringLiteral("Styles\\WinXP.Royale.cjstyles");
    case 4: return QStringLiteral("Styles\\iTunes");
    default: return QStringLiteral("Styles\\Office2007.cjstyles");
    }
}

QString IniSkin(int estilo)
{
    return estilo == 4 ? QStringLiteral("Normalitunes.ini") : QString();
}

void AplicarSkin(QWidget* Formulario, const QString& NombreBase)
{
    const QString seccion = vb::UCase(gSistema().NombreUsuario()) + QLatin1Char('_') + vb::UCase(NombreBase)
        + QStringLiteral("Styles");
    const QString valor = gIni().LeerIni(QStringLiteral("dolvenar.ini"), seccion, QStringLiteral("Styles"),
                                         QStringLiteral("4"));
    // Leading digits only; a text without digits gives 0.
    const double numero = vb::Val(valor);
    // A value of 0 or less, or one beyond the int range, becomes 0 and so the default skin; "2abc"
    // gives 2, the WinXP Luna skin.
    gEstiloSkin = (numero > 0 && numero < 2147483647.0) ? int(numero) : 0;

    QString ruta = gUtil().NormalizaRuta(paths::ProgramFolder()) + ArchivoSkin(gEstiloSkin);
    // On a program folder starting with '/', "Styles\iTunes" becomes "Styles/iTunes" so that the
    // path resolves there.
    if (ruta.startsWith(QLatin1Char('/')))
        ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));

    SkinFramework* skin = Formulario
        ? Formulario->findChild<SkinFramework*>(QStringLiteral("SkinFramework1"))
        : nullptr;
    if (!skin)
        throw VBError(438, VBError::RuntimeText(438), QStringLiteral("AplicarSkin"));
    skin->LoadSkin(ruta, IniSkin(gEstiloSkin));
    skin->ApplyWindow(Formulario);
    // AplicarATodo is added to the options already set rather than replacing them.
    skin->setApplyOptions(skin->ApplyOptions() | SkinFramework::AplicarATodo);
}

void AsignaIconoForm(QWidget* Formulario)
{
    if (!Formulario)
        return;
    try {
        QIcon icono(QStringLiteral(":/ICONVELMORA"));
        // An icon with no sizes counts as missing, so the file is tried next.
        if (icono.isNull() || icono.availableSizes().isEmpty()) {
            const QString archivo = paths::ResolveCase(QStringLiteral("velmora.ico"));
            if (QFileInfo(archivo).isFile())
                icono = QIcon(archivo);
        }
        if (!icono.isNull() && !icono.availableSizes().isEmpty())
            Formulario->setWindowIcon(icono);
    } catch (...) {
    }
}

bool TextoABooleano(const QString& Texto, bool PorDefecto)
{
    static const QStringList verdaderos = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO"), QStringLiteral("1"),
                                           QStringLiteral("SI"), QStringLiteral("S")};
    static const QStringList falsos = {QStringLiteral("FALSE"), QStringLiteral("FALSO"), QStringLiteral("0"),
                                       QStringLiteral("NO"), QStringLiteral("N")};
    const QString t = vb::UCase(Texto);
    // With PorDefecto true only the false words give false; otherwise only the true words give
    // true. So "si" is true either way, and " si" gives PorDefecto.
    if (PorDefecto)
        return !falsos.contains(t);
    return verdaderos.contains(t);
}

QString FmtFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FmtFecha() { return QStringLiteral("dd/mm/yy"); }
QString FmtHora() { return QStringLiteral("hh:mm"); }
