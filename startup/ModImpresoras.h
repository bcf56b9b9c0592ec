#pragma once
// The workstation's fiscal printer settings, read from "Printers.Fis" in the
// program folder: records of 585 bytes, one per computer and user.
#include <QByteArray>
#include <QString>

struct RegPrinterFiscal {
    static constexpr int Largo = 585;

    QString Clave;        // 254: COMPUTER|USER
    QString Modelo;       // 150
    QString DireccionIP;  // 150
    QString Puerto;       //   5: "COM" and the port number
    QString Baudios;      //   5
    QString BitsDatos;    //   3
    QString Paridad;      //   1
    QString Reservado1;   //   1
    QString Reservado2;   //   1
    QString Reservado3;   //   3
    QString Reservado4;   //   1
    QString Reservado5;   //   3
    QString Reservado6;   //   3
    QString Reservado7;   //   1
    QString Reservado8;   //   1
    QString Reservado9;   //   1
    QString Reservado10;  //   2

    // A record of NUL characters, as the record is before anything is read.
    static RegPrinterFiscal Vacio();
    // The record from its 585 stored bytes (Windows-1252, padding kept).
    static RegPrinterFiscal DesdeBytes(const QByteArray& bytes);
    // The 585 bytes: each field padded with blanks or cut to its width.
    QByteArray Bytes() const;
};

extern RegPrinterFiscal gRegPrinterFiscal;

// The file name, in the program folder.
constexpr const char* ArchivoImpresoras = "Printers.Fis";

// Finds this station's record (computer name "|" user name, letter case
// ignored) with a model; leaves it in gRegPrinterFiscal and returns true. When
// there is none, gRegPrinterFiscal is left empty (all NUL) and false is
// returned. A missing file is created empty. Never raises.
bool LeePrinterFiscal();
// The text without NUL, code-255 and LF characters and without blanks around.
QString LimpiaCadena(const QString& Texto);
