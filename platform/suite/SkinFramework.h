#pragma once
// The skin control placed on a window (object name "SkinFramework1"): it loads
// a skin and applies it to the window. A skin is a Qt style sheet file; when
// the skin path names a folder, the style sheet is the file of that folder
// named by the INI name. The first line may name a Qt style to use under the
// sheet ("/* style: Fusion */"). A missing skin file raises VBError 53.
#include <QObject>
#include <QString>

class QWidget;

class SkinFramework : public QObject {
    Q_OBJECT
public:
    // Applies the skin also to the windows and dialogs opened later.
    static constexpr int AplicarATodo = 1;

    explicit SkinFramework(QObject* parent = nullptr);

    void LoadSkin(const QString& rutaSkin, const QString& nombreIni);
    void ApplyWindow(QWidget* ventana);
    int ApplyOptions() const { return m_opciones; }
    void setApplyOptions(int opciones);

    // The loaded style sheet and style name (empty before LoadSkin).
    QString HojaEstilo() const { return m_hoja; }
    QString Estilo() const { return m_estilo; }

private:
    QString m_hoja;
    QString m_estilo;
    int m_opciones = 0;
};
