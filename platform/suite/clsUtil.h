#pragma once
// The suite utility library's text and value object: conversions of typed or
// stored texts to amounts and numbers, text cleaning and fitting, path
// normalisation, window preparation, the error dialog and the reversible
// encoding of texts kept in the suite's files.
#include "platform/runtime/Currency.h"
#include "platform/runtime/VBError.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <concepts>

class QWidget;

class clsUtil {
public:
    // The text cut to at most `longitud` characters (a negative length gives "").
    QString CortaTexto(const QString& texto, int longitud) const;

    // An amount typed or shown in the regional form ("1.234,50" under es_AR,
    // "1,234.50" under C, "1234,5", "-12") read as money; blanks around, a
    // leading "$" and a trailing sign are accepted. When the text holds only the
    // other separator once and not as a group of three digits ("12.5" under
    // es_AR) it is read as the decimal point. An exponent is part of the number
    // ("2e2" is 200, "1E3" 1000), and the "&H"/"&O" forms read as the runtime
    // reads them. Empty or non-numeric text gives 0; only the leading number
    // counts ("12abc" gives 12). Every text EsNumerico accepts is read whole,
    // to the value it writes, rounded half to even at the fourth decimal; a
    // value beyond the Currency range raises error 6, never a part of it.
    Currency ValorMoneda(const QString& texto) const;
    // Same reading, as a whole number (rounded half to even; out of 32-bit range raises error 6).
    qint32 ValorEntero(const QString& texto) const;
    // Same reading, as a double (not limited to four decimals); beyond the
    // range of a double it raises error 6.
    double ValorDoble(const QString& texto) const;

    // A number under the regional settings (the runtime's IsNumeric): the
    // texts the readers above read whole.
    bool EsNumerico(const QString& texto) const;
    // Digits only (blanks around allowed), at least one.
    bool EsNumeroTexto(const QString& texto) const;

    // A field value as text: empty for Null or an invalid value; dates in the
    // regional short form; numbers in the runtime's plain form.
    QString TextoCampo(const QVariant& valor) const;
    // A recordset field (anything with Value()) as text, the same way.
    template <class Campo>
        requires requires(const Campo& c) { { c.Value() } -> std::convertible_to<QVariant>; }
    QString TextoCampo(const Campo& campo) const { return TextoCampo(QVariant(campo.Value())); }

    // The text without any of the characters of `caracteres`.
    QString LimpiaTexto(const QString& texto, const QString& caracteres) const;
    // Every occurrence of `buscar` (letter case ignored) replaced by `con`.
    QString ReemplazaTexto(const QString& texto, const QString& buscar, const QString& con) const;
    // A name (table, column) replaced inside a statement: only whole names
    // (not part of a longer name) and never inside quoted literals; case ignored.
    QString ReemplazaEnSQL(const QString& sentencia, const QString& buscar, const QString& con) const;

    // A code fitted to a stored fixed width: right aligned with blanks in front
    // ("1" at width 4 gives "   1", as the business-unit codes are stored);
    // a longer text keeps its last `ancho` characters. Without a width (0 or
    // less) the text loses its trailing blanks only.
    QString AjustaTexto(const QString& texto, int ancho = 0) const;
    // A card number as typed or swiped: its digits only.
    QString AcortaNumero(const QString& texto) const;
    // The folder path with a trailing "\" (a path ending in "/" is left as it is);
    // an empty path stays empty.
    QString NormalizaRuta(const QString& ruta) const;
    // Is the value one of the texts (letter case ignored)?
    bool EstaEnLista(const QString& valor, const QStringList& lista) const;
    // Prepares a window's controls as it loads: push buttons are made
    // non-default so that Enter in a box never clicks one.
    void PreparaFormulario(QWidget* formulario, int modo) const;
    // The number of terms (runs of non-blank characters) in a statement.
    int CuentaEnTexto(const QString& sentencia) const;

    // Shows the error (message box, style `botones`, default 18) and returns the
    // answer: 4 retry, 5 continue, any other leave. Nothing is logged.
    int DialogoError(const VBError& error, int botones = 18, const QString& rutina = {}) const;

    // A reversible encoding of a stored text: "~" followed by the hex digits of
    // its UTF-8 bytes, each XOR 0x5A. It only keeps the text from being read at a
    // glance; it protects nothing. DecodificaTexto of a text that is not in this
    // form returns it as it is.
    QString CodificaTexto(const QString& texto) const;
    QString DecodificaTexto(const QString& texto) const;
};
