/*
 * Loads a style sheet file into the object and applies it either to one window or, through the
 * options, to the whole application. LoadSkin must run first: ApplyWindow sets whatever sheet is
 * held, an empty one before loading, and setApplyOptions changes the application only once a sheet
 * is loaded.
 */
#include "platform/suite/SkinFramework.h"

#include "platform/runtime/AnsiText.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

SkinFramework::SkinFramework(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("SkinFramework1"));
}

void SkinFramework::LoadSkin(const QString& rutaSkin, const QString& nombreIni)
{
    // A folder needs the INI name to pick its file; with an empty name it is reported as a missing
    // file, error 53.
    QString archivo = paths::MapPath(rutaSkin);
    if (QFileInfo(archivo).isDir()) {
        if (nombreIni.isEmpty())
            throw VBError(53, QStringLiteral("No se encontr\u00f3 el archivo de estilo: ") + rutaSkin,
                          QStringLiteral("SkinFramework"));
        archivo = paths::ResolveCase(archivo + QLatin1Char('/') + nombreIni);
    }
    if (!QFileInfo(archivo).isFile())
        throw VBError(53, QStringLiteral("No se encontr\u00f3 el archivo de estilo: ") + rutaSkin,
                      QStringLiteral("SkinFramework"));
    QString error;
    const auto texto = AnsiText::readAll(archivo, &error);
    if (!texto)
        throw VBError(75, QStringLiteral("No se pudo leer el archivo de estilo: ") + rutaSkin,
                      QStringLiteral("SkinFramework"));
    m_hoja = *texto;
    // Only a comment at the very start of the sheet names the style; any later one is ignored and
    // the name stays empty.
    static const QRegularExpression estilo(QStringLiteral("^\\s*/\\*\\s*style:\\s*([A-Za-z0-9_+-]+)\\s*\\*/"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = estilo.match(m_hoja);
    m_estilo = m.hasMatch() ? m.captured(1) : QString();
}

void SkinFramework::ApplyWindow(QWidget* ventana)
{
    if (!ventana)
        throw VBError(91, VBError::RuntimeText(91),
                      QStringLiteral("SkinFramework"));
    ventana->setStyleSheet(m_hoja);
}

void SkinFramework::setApplyOptions(int opciones)
{
    m_opciones = opciones;
    // The named style is set first and the sheet is applied over it; a name QStyleFactory does not
    // know leaves the current style in place.
    if ((opciones & AplicarATodo) && qApp && !m_hoja.isEmpty()) {
        if (!m_estilo.isEmpty())
            if (QStyle* s = QStyleFactory::create(m_estilo))
                QApplication::setStyle(s);
        qApp->setStyleSheet(m_hoja);
    }
}
