#pragma once
// "Descargar Reportes de Documentos": the printer's document report for a
// ticket type and a range of document numbers, downloaded block by block into
// "c:\ReporteDocumento<code>-<ddmmyyyy>.txt". Shown modally from the main
// window's "Descargar" tab; stays open until the operator closes it.
#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace HasarArgentina {
class ImpresoraFiscalRG3561;
}

class frmReporteDocHasar : public QDialog {
    Q_OBJECT
public:
    // The ticket types of the list: caption, code, document type sent.
    struct TipoComprobante {
        const char* caption;
        const char* codigo;
        long valor;
    };
    static const TipoComprobante kTipos[7];

    explicit frmReporteDocHasar(HasarArgentina::ImpresoraFiscalRG3561& hasarzj, QWidget* parent = nullptr);

    // The list's entry whose code (the last 10 characters of the text, without
    // surrounding blanks) matches, letter case ignored; none for any other text.
    static std::optional<TipoComprobante> TipoDeTexto(const QString& texto);

    QLabel* Label1;
    QComboBox* cmbTC;
    QLabel* Label2;
    QLineEdit* txtInicial;
    QLabel* Label3;
    QLineEdit* txtFinal;
    QLabel* lblEstado;
    QPushButton* cmdDescargar;

    // The download; returns true when a file was written (none when the
    // printer had no information: an earlier file of the day stays as it was).
    bool cmdDescargar_Click();

protected:
    // Esc closes this window, as its close box does.
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Form_Load();
    void ajustarLista();

    HasarArgentina::ImpresoraFiscalRG3561& m_hasarzj;
};
