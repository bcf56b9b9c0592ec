#include "startup/ModMascaras.h"

#include "platform/RecordFile.h"
#include "platform/VBError.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QFile>
#include <QFileInfo>

RegMascaraConsulta gRegMascaraConsulta;

RegMascaraConsulta RegMascaraConsulta::DesdeBytes(const QByteArray& bytes)
{
    const Record r(bytes.left(Largo));
    return {r.field(0, 100), r.field(100, 100), r.field(200, 500), r.field(700, 500), r.field(1200, 2)};
}

QByteArray RegMascaraConsulta::Bytes() const
{
    Record r(Largo);
    r.setField(0, 100, Titulo);
    r.setField(100, 100, Tabla);
    r.setField(200, 500, Campos);
    r.setField(700, 500, Filtro);
    r.setField(1200, 2, FinRegistro);
    return r.bytes();
}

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
        r.append({vb::Trim(QString::fromLatin1(f.titulo)), QString::fromLatin1(f.tabla),
                  vb::Trim(QString::fromLatin1(f.campos)), QString(), QStringLiteral("\r\n")});
    }
    return r;
}

void CreaMascarasConsultas(const QString& ruta)
{
    const QString archivo = paths::MapPath(ruta);
    QVector<Record> registros;
    if (QFileInfo::exists(archivo)) {
        QString error;
        auto existentes = RecordFile::readAll(archivo, RegMascaraConsulta::Largo, &error);
        if (!existentes)
            throw VBError(75, QStringLiteral("Path/File access error: ") + error, QStringLiteral("CreaMascarasConsultas"));
        registros = std::move(*existentes);
    }
    for (const RegMascaraConsulta& m : MascarasPorDefecto()) {
        gRegMascaraConsulta = m;
        registros.append(Record(gRegMascaraConsulta.Bytes()));
    }
    QString error;
    if (!RecordFile::writeAll(archivo, RegMascaraConsulta::Largo, registros, &error))
        throw VBError(75, QStringLiteral("Path/File access error: ") + error, QStringLiteral("CreaMascarasConsultas"));
}

bool ExisteArchivo(const QString& Ruta)
{
    QString nombre = Ruta;
    nombre.remove(QLatin1Char('"'));
    if (nombre.isEmpty())
        return false;
    try {
        const QString archivo = paths::MapPath(nombre);
        if (!QFileInfo(archivo).isFile())
            return false;
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly);
    } catch (...) {
        return false;
    }
}
