#pragma once
// The enumerations of the new-generation printer control: for each, its
// members' names and values in the order they are tested.  The control sends
// these by name; the converters of the fiscal utility expose them one pair of
// functions per enumeration.
#include <QString>

#include <optional>
#include <span>

namespace HasarArgentina {

// X(Enumeration) for every enumeration, in one fixed order.
#define MORVANE_HASAR_ENUMERACIONES(X) \
    X(CodigosMatrixDefault) \
    X(TipoDocReceptor) \
    X(TiposComprobante) \
    X(TiposHabilitacion) \
    X(TiposPago) \
    X(TiposResponsable) \
    X(TiposTributos) \
    X(UnidadesMedida) \
    X(Baudios) \
    X(Capacidades) \
    X(CompresionDeInformacion) \
    X(Configuracion) \
    X(EstadosFiscales) \
    X(IdentificadorBloque) \
    X(ImpresionCodigoDeBarras) \
    X(ImpresionNumeroCodigoDeBarras) \
    X(ImpresionSubtotal) \
    X(ModosDeDisplay) \
    X(ModosDeImpuestosInternos) \
    X(ModosDeMonto) \
    X(ModosDePago) \
    X(ModosDePrecio) \
    X(OperacionesCargaLogoUsuario) \
    X(SiNo) \
    X(TipoReporte) \
    X(TipoReporteAuditoria) \
    X(TipoReporteZ) \
    X(TiposDeAjustes) \
    X(TiposDeDocumentoCliente) \
    X(TiposDeOperacionesGlobalesIVA) \
    X(TiposDeRegistroInforme) \
    X(TiposDeResponsabilidadesCliente) \
    X(TiposDeResponsabilidadesImpresor) \
    X(TiposInterlineado) \
    X(XMLsPorBajada) \
    X(ZonasDeLineasDeUsuario)

enum class IdEnumeracion {
#define MORVANE_HASAR_ID(E) E,
    MORVANE_HASAR_ENUMERACIONES(MORVANE_HASAR_ID)
#undef MORVANE_HASAR_ID
};

struct Miembro {
    const char* nombre;
    long valor;
};

struct Enumeracion {
    IdEnumeracion id;
    const char* nombre;
    std::span<const Miembro> miembros;
};

std::span<const Enumeracion> enumeraciones();
const Enumeracion& enumeracion(IdEnumeracion id);

// The name of the member with this value / the value of the member with exactly
// this name (case and blanks count); nothing when no member matches.
std::optional<QString> nombreMiembro(IdEnumeracion id, long valor);
std::optional<long> valorMiembro(IdEnumeracion id, const QString& nombre);

}  // namespace HasarArgentina
