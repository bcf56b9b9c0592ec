#pragma once
// The printer generation and the older printers' model codes, from the
// configured model name.  Pure functions: the main window passes the model
// field of the workstation's printer settings.
#include <QString>

#include <optional>
#include <span>

// The one new-generation model; every other model is of the older generation.
inline constexpr char kModeloNuevaGeneracion[] = "HASAR SMH/PT-250F";
// Where the new-generation printer is looked for when no address is given.
inline constexpr char kDireccionZjPorDefecto[] = "127.0.0.1";
inline constexpr long kPuertoZjPorDefecto = 6000;

struct ModeloFiscal {
    const char* nombre;
    long codigo;  // CodigoModelo of the older control
};
std::span<const ModeloFiscal> modelosFiscales();

// True when the model, without leading and trailing blanks, is exactly the
// new-generation model (case counts).
bool CfZj(const QString& modelo);

// The code of the model, without leading and trailing blanks, compared
// exactly, first match in table order; nothing for a model not in the table.
std::optional<long> CodigoModeloFiscal(const QString& modelo);
