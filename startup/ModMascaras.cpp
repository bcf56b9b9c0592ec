/*
 * Builds the default lookup masks and writes them into the mask file. CreaMascarasConsultas reads
 * the existing records and appends the eleven defaults, serializing each one through the global
 * buffer gRegMascaraConsulta. It then writes the whole set back at once. A failed read or write
 * raises VBError 75 carrying the record library's error text.
 */
#include "startup/ModMascaras.h"

#include "platform/runtime/RecordFile.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/vb.h"

#include <QFile>
#include <QFileInfo>

RegMascaraConsulta gRegMascaraConsulta;

QVector<RegMascaraConsulta> MascarasPorDefecto()
{
    struct Fila { const char* titulo; const char* tabla; const char* campos; };
    static const Fila filas[] = {
        {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
        {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
        {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
        {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
        {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
        {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
        {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
        {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
        {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
        {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
        {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
    };
    QVector<RegMascaraConsulta> r;
    for (const Fila& f : filas) {
        // The title and the columns are trimmed, the filter is left empty and the last field is
        // CRLF.
        r.append({vb::Trim(QString::fromLatin1(f.titulo)), QString::fromLatin1(f.tabla),
                  vb::Trim(QString::fromLatin1(f.campos)), QString(), QStringLiteral("\r\n")});
    }
    return r;
}

void CreaMascarasConsultas(const QString& ruta)
{
    const QString archivo = paths::MapPath(ruta);
    QVector<Record> registros;
    // A missing file starts from no records; an existing file keeps its records in order ahead of
    // the defaults, so each call appends another set of eleven.
    if (QFileInfo::exists(archivo)) {
        QString error;
        auto existentes = RecordFile::readAll(archivo, RegMascaraConsulta::Largo, &error);
        if (!existentes)
            throw VBError(75, VBError::RuntimeText(75) + QStringLiteral(": ") + error, QStringLiteral("CreaMascarasConsultas"));
        registros = std::move(*existentes);
    }
    for (const RegMascaraConsulta& m : MascarasPorDefecto()) {
        // Each default passes through the shared buffer, so after the loop the buffer holds the
        // last one, DEPOSITO.
        gRegMascaraConsulta = m;
        registros.append(Record(gRegMascaraConsulta.Bytes()));
    }
    QString error;
    if (!RecordFile::writeAll(archivo, RegMascaraConsulta::Largo, registros, &error))
        throw VBError(75, VBError::RuntimeText(75) + QStringLiteral(": ") + error, QStringLiteral("CreaMascarasConsultas"));
}

