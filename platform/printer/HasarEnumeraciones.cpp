/*
 * Holds the named value sets the JSON protocol uses in place of numbers, each a constant array of
 * name/value pairs, and gathers them into kEnumeraciones through the MORVANE_HASAR_ENUMERACIONES
 * list macro, one row per set. enumeracion indexes that table by IdEnumeracion's value, so lookups
 * are right only while the rows follow the enum's order. nombreMiembro and valorMiembro scan one
 * set linearly, mapping a number to its name or a name back to its number. HasarArgentina uses the
 * first to send arguments and the second to read answers.
 */
#include "platform/printer/HasarEnumeraciones.h"

#include <array>

namespace HasarArgentina {

namespace {
// Many values are the character codes of the protocol's one-letter codes.
constexpr Miembro kCodigosMatrixDefault[] = {
    {"ConceptosFinancieros", 0}, {"DescuentosBonificacionesComerciales", 1}, {"AjustesImpositivos", 2},
    {"Anticipos", 3},
};
// Values are not in ascending order; neither lookup needs them to be, as both scan every member.
constexpr Miembro kTipoDocReceptor[] = {
    {"CUIT", 80}, {"CUIL", 86}, {"CDI", 87}, {"LE", 89}, {"LC", 90}, {"CIExtranjera", 91}, {"EnTramite", 92},
    {"ActaNacimiento", 93}, {"Pasaporte", 94}, {"CIBsAsRNP", 95}, {"DNI", 96}, {"SinIdentificar", 99},
    {"CertificadoMigracion", 30}, {"PadronANSES", 88},
};
// The gaps are real: a value not listed, such as 5, has no name, so enumerado refuses it before
// sending. PedirEstadoGeneral and PrimerBloqueDocumentos send values from this set.
constexpr Miembro kTiposComprobante[] = {
    {"NoDocumento", 0}, {"FacturaA", 1}, {"NotaDeDebitoA", 2}, {"NotaDeCreditoA", 3}, {"ReciboA", 4},
    {"FacturaB", 6}, {"NotaDeDebitoB", 7}, {"NotaDeCreditoB", 8}, {"ReciboB", 9}, {"FacturaC", 11},
    {"NotaDeDebitoC", 12}, {"NotaDeCreditoC", 13}, {"ReciboC", 15}, {"FacturaM", 51}, {"NotaDeDebitoM", 52},
    {"NotaDeCreditoM", 53}, {"ReciboM", 54}, {"InformeDiarioDeCierre", 80}, {"TiqueFacturaA", 81},
    {"TiqueFacturaB", 82}, {"Tique", 83}, {"RemitoR", 91}, {"TiqueNotaCredito", 110}, {"TiqueFacturaC", 111},
    {"TiqueNotaCreditoA", 112}, {"TiqueNotaCreditoB", 113}, {"TiqueNotaCreditoC", 114},
    {"TiqueNotaDebitoA", 115}, {"TiqueNotaDebitoB", 116}, {"TiqueNotaDebitoC", 117}, {"TiqueFacturaM", 118},
    {"TiqueNotaCreditoM", 119}, {"TiqueNotaDebitoM", 120}, {"RemitoX", 901}, {"ReciboX", 902},
    {"PresupuestoX", 903}, {"InformeDeAuditoria", 904}, {"ComprobanteDonacion", 907}, {"Generico", 910},
    {"MensajeCF", 923}, {"DetalleDeVentas", 940}, {"CambioFechaHora", 951}, {"CambioCategorizacionIVA", 952},
    {"CambioInscripcionIngBrutos", 953},
};
constexpr Miembro kTiposHabilitacion[] = {
    {"ComprobantesA", 1}, {"ComprobantesAConLeyenda", 2}, {"ComprobantesM", 3},
};
// Values run from 0 to 24, then OtrosMediosPago at 99; 25 to 98 have no name.
constexpr Miembro kTiposPago[] = {
    {"Cambio", 0}, {"CartaDeCreditoDocumentario", 1}, {"CartaDeCreditoSimple", 2}, {"Cheque", 3},
    {"ChequeCancelatorios", 4}, {"CreditoDocumentario", 5}, {"CuentaCorriente", 6}, {"Deposito", 7},
    {"Efectivo", 8}, {"EndosoDeCheque", 9}, {"FacturaDeCredito", 10}, {"GarantiaBancaria", 11}, {"Giro", 12},
    {"LetraDeCambio", 13}, {"MedioDePagoDeComercioExterior", 14}, {"OrdenDePagoDocumentaria", 15},
    {"OrdenDePagoSimple", 16}, {"PagoContraReembolso", 17}, {"RemesaDocumentaria", 18}, {"RemesaSimple", 19},
    {"TarjetaDeCredito", 20}, {"TarjetaDeDebito", 21}, {"Ticket", 22}, {"TransferenciaBancaria", 23},
    {"TransferenciaNoBancaria", 24}, {"OtrosMediosPago", 99},
};
// ConsumidorFinal is 5 here, while kTiposDeResponsabilidadesCliente has its own ConsumidorFinal;
// names repeat across sets, and each lookup searches only the set its id names.
constexpr Miembro kTiposResponsable[] = {
    {"IVAResponsableInscripto", 1}, {"IVAResponsableNoInscripto", 2}, {"IVANoResponsable", 3},
    {"IVASujetoExento", 4}, {"ConsumidorFinal", 5}, {"ResponsableMonotributo", 6},
    {"SujetoNoCategorizado", 7}, {"ProveedorDelExterior", 8}, {"ClienteDelExterior", 9},
    {"IVALiberadoLey19640", 10}, {"IVAResponsableInscriptoAgentePercepcion", 11},
    {"PequenoContribuyenteEventual", 12}, {"MonotributistaSocial", 13},
    {"PequenoContribuyenteEventualSocial", 14},
};
constexpr Miembro kTiposTributos[] = {
    {"SinImpuestos", 0}, {"ImpuestosNacionales", 1}, {"ImpuestosProvinciales", 2},
    {"ImpuestosMunicipales", 3}, {"ImpuestosInternos", 4}, {"IIBB", 5}, {"PercepcionIVA", 6},
    {"PercepcionIIBB", 7}, {"PercepcionImpuestosMunicipales", 8}, {"OtrasPercepciones", 9},
    {"ImpuestoInternoItem", 10}, {"OtrosTributos", 99},
};
// The numbering skips from 37 to 41 and has further gaps; only the listed values have names.
constexpr Miembro kUnidadesMedida[] = {
    {"SinDescripcion", 0}, {"Kilo", 1}, {"Metro", 2}, {"MetroCuadrado", 3}, {"MetroCubico", 4}, {"Litro", 5},
    {"KWH", 6}, {"Unidad", 7}, {"Par", 8}, {"Docena", 9}, {"Quilate", 10}, {"Millar", 11},
    {"MegaUInterActAntib", 12}, {"UnidadInternaActInmung", 13}, {"Gramo", 14}, {"Milimetro", 15},
    {"MilimetroCubico", 16}, {"Kilometro", 17}, {"Hectolitro", 18}, {"MegaUnidadIntActInmung", 19},
    {"Centimetro", 20}, {"KilogramoActivo", 21}, {"GramoActivo", 22}, {"GramoBase", 23}, {"UIACTHOR", 24},
    {"JuegoPaqueteMazoNaipes", 25}, {"MUIACTHOR", 26}, {"CentimetroCubico", 27}, {"UIACTANT", 28},
    {"Tonelada", 29}, {"DecametroCubico", 30}, {"HectometroCubico", 31}, {"KilometroCubico", 32},
    {"Microgramo", 33}, {"Nanogramo", 34}, {"Picogramo", 35}, {"MUIACTANT", 36}, {"UIACTIG", 37},
    {"Miligramo", 41}, {"Mililitro", 47}, {"Curie", 48}, {"Milicurie", 49}, {"Microcurie", 50},
    {"UInterActHormonal", 51}, {"MegaUInterActHor", 52}, {"KilogramoBase", 53}, {"Gruesa", 54},
    {"MUIACTIG", 55}, {"KilogramoBruto", 61}, {"Pack", 62}, {"Horma", 63}, {"Donacion", 90}, {"Ajustes", 91},
    {"Anulacion", 96}, {"SenasAnticipos", 97}, {"OtrasUnidades", 98}, {"Bonificacion", 99},
};
// Here each value is the rate itself: nombreMiembro on 9600 gives "Baudrate9600".
constexpr Miembro kBaudios[] = {
    {"Baudrate1200", 1200}, {"Baudrate2400", 2400}, {"Baudrate4800", 4800}, {"Baudrate9600", 9600},
    {"Baudrate19200", 19200}, {"Baudrate38400", 38400}, {"Baudrate57600", 57600}, {"Baudrate115200", 115200},
};
constexpr Miembro kCapacidades[] = {
    {"SoportaEstacion", 69}, {"SoportaComprobante", 67}, {"SoportaCajon", 68}, {"AnchoTotalImpresion", 73},
    {"AnchoRazonSocial", 82}, {"AnchoTextoFiscal", 84}, {"AnchoTextoVenta", 86}, {"AnchoTextoNoFiscal", 78},
    {"AnchoTextoLineasUsuario", 85}, {"AnchoLogo", 76}, {"AltoLogo", 108},
};
// Both PrimerBloqueCTD and PrimerBloqueDocumentos send their compresion argument through this set,
// so only these two values are accepted.
constexpr Miembro kCompresionDeInformacion[] = {
    {"Comprime", 80}, {"NoComprime", 78},
};
constexpr Miembro kConfiguracion[] = {
    {"LimiteBC", 66}, {"ImpresionCambio", 67}, {"ImpresionLeyendas", 76}, {"CortePapel", 80},
    {"ReimpresionCancelados", 82}, {"PagoSaldo", 83}, {"SonidoAviso", 65}, {"ChequeoDesborde", 68},
    {"BorradoAutomaticoAuditoria", 69}, {"TipoHabilitacion", 72}, {"Interlineado", 73},
    {"ImpresionMarco", 49}, {"AltoHoja", 50}, {"AnchoHoja", 51}, {"EstacionReportesXZ", 52},
    {"ModoImpresion", 53}, {"ImpresionUsarColorAlternativo", 54}, {"ImpresionColorAlternativo", 55},
};
// The only set here numbered without gaps, from 0 to 17.
constexpr Miembro kEstadosFiscales[] = {
    {"Desconocido", 0}, {"NoInicializado", 1}, {"InicioJornadaFiscal", 2}, {"EnJornadaFiscal", 3},
    {"VendiendoItems", 4}, {"ImprimiendoTextoFiscal", 5}, {"Pagando", 6}, {"IngresandoOtrosTributos", 7},
    {"RealizandoOperacionAjuste", 8}, {"RealizandoOperacionGlobalIVA", 9},
    {"RealizandoOperacionAnticipo", 10}, {"ImprimiendoLineasRecibo", 11}, {"ImprimiendoTextoNoFiscal", 12},
    {"CintaAuditoriaCasiLlena", 13}, {"CintaAuditoriaLlena", 14}, {"ControladorFiscalEsperandoBaja", 15},
    {"ControladorFiscalDadoDeBaja", 16}, {"ControladorFiscalBloqueado", 17},
};
// Read by pedirBloque through enumeradoLeido, so either the name or the number is accepted; 0
// marks the last block.
constexpr Miembro kIdentificadorBloque[] = {
    {"BloqueInformacion", 1}, {"BloqueFinal", 0},
};
constexpr Miembro kImpresionCodigoDeBarras[] = {
    {"ImprimeCodigo", 80}, {"ProgramaCodigo", 71},
};
constexpr Miembro kImpresionNumeroCodigoDeBarras[] = {
    {"ImprimeNumerosCodigo", 78}, {"NoImprimeNumerosCodigo", 32},
};
constexpr Miembro kImpresionSubtotal[] = {
    {"ImprimeSubtotal", 80}, {"NoImprimeSubtotal", 78},
};
constexpr Miembro kModosDeDisplay[] = {
    {"DisplayNo", 48}, {"DisplaySi", 49}, {"DisplayRep", 50},
};
constexpr Miembro kModosDeImpuestosInternos[] = {
    {"IIVariableKIVA", 48}, {"IIVariablePorcentual", 37}, {"IIFijoKIVA", 43}, {"IIFijoMonto", 36},
};
constexpr Miembro kModosDeMonto[] = {
    {"ModoSumaMonto", 77}, {"ModoRestaMonto", 109},
};
constexpr Miembro kModosDePago[] = {
    {"Pagar", 84}, {"Anular", 82},
};
constexpr Miembro kModosDePrecio[] = {
    {"ModoPrecioBase", 66}, {"ModoPrecioTotal", 84},
};
constexpr Miembro kOperacionesCargaLogoUsuario[] = {
    {"ComienzoCargaLogo", 73}, {"CargaLogoEnCurso", 67}, {"FinCargaLogo", 70},
};
constexpr Miembro kSiNo[] = {
    {"Si", 83}, {"No", 78},
};
// EmitirCierreDiario sends the name of the value it is given and maps the echoed name back; any
// other number is refused before sending.
constexpr Miembro kTipoReporte[] = {
    {"ReporteX", 88}, {"ReporteZ", 90},
};
// The set for the reporte argument of EmitirAuditoriaEntreFechas.
constexpr Miembro kTipoReporteAuditoria[] = {
    {"ReporteAuditoriaGlobal", 84}, {"ReporteAuditoriaDiscriminado", 68},
};
// The set for the tipoReporteZ argument of PrimerBloqueCTD.
constexpr Miembro kTipoReporteZ[] = {
    {"ReporteZFecha", 70}, {"ReporteZNumero", 90},
};
constexpr Miembro kTiposDeAjustes[] = {
    {"AjusteNeg", 68}, {"AjustePos", 82}, {"BonificacionGeneral", 66},
};
// A second set for client documents, separate from kTipoDocReceptor with different values, so a
// value from one is not valid in the other.
constexpr Miembro kTiposDeDocumentoCliente[] = {
    {"TipoCUIT", 67}, {"TipoCUIL", 76}, {"TipoLE", 48}, {"TipoLC", 49}, {"TipoDNI", 50},
    {"TipoPasaporte", 51}, {"TipoCI", 52}, {"TipoNinguno", 32},
};
constexpr Miembro kTiposDeOperacionesGlobalesIVA[] = {
    {"BonificacionIVA", 66}, {"RecargoIVA", 82}, {"DevolucionEnvases", 69}, {"CobroAnticipo", 65},
    {"DescuentoAnticipo", 68},
};
constexpr Miembro kTiposDeRegistroInforme[] = {
    {"RegistroFinal", 48}, {"RegistroDetalladoDF", 49}, {"RegistroDetalladoDNFH", 50},
    {"RegistroDetalladoDNFHNoAcum", 51}, {"RegistroGlobal", 52},
};
constexpr Miembro kTiposDeResponsabilidadesCliente[] = {
    {"ResponsableInscripto", 73}, {"ResponsableExento", 69}, {"NoResponsable", 65}, {"ConsumidorFinal", 67},
    {"NoCategorizado", 84}, {"Monotributo", 77}, {"MonotributoSocial", 83}, {"Eventual", 86},
    {"EventualSocial", 87},
};
constexpr Miembro kTiposDeResponsabilidadesImpresor[] = {
    {"IFResponsableInscripto", 73}, {"IFResponsableExento", 69}, {"IFNoResponsable", 65},
    {"IFMonotributo", 77}, {"IFMonotributoSocial", 83},
};
constexpr Miembro kTiposInterlineado[] = {
    {"InterlineadoNoDefinido", 48}, {"InterlineadoMinimo", 49}, {"InterlineadoNormal", 50},
    {"InterlineadoMaximo", 51},
};
// The set for the xmls argument of both first-block downloads.
constexpr Miembro kXMLsPorBajada[] = {
    {"XMLUnico", 80}, {"VariosXMLs", 78},
};
constexpr Miembro kZonasDeLineasDeUsuario[] = {
    {"ZonaFantasia", 70}, {"ZonaDomicilioEmisor", 79}, {"Zona1Encabezado", 72}, {"Zona2Encabezado", 104},
    {"Zona1Cola", 84}, {"Zona2Cola", 116},
};

// Each row pairs an id with its name as text and its member array; the k##E paste means every set
// E in the macro needs an array named kE above, or this fails to compile.
constexpr Enumeracion kEnumeraciones[] = {
#define MORVANE_HASAR_FILA(E) {IdEnumeracion::E, #E, k##E},
    MORVANE_HASAR_ENUMERACIONES(MORVANE_HASAR_FILA)
#undef MORVANE_HASAR_FILA
};
}  // namespace

// Every row, in IdEnumeracion order.
std::span<const Enumeracion> enumeraciones() { return kEnumeraciones; }

const Enumeracion& enumeracion(IdEnumeracion id)
{
    // id must be one of the listed sets; its value is used directly as the row's index.
    return kEnumeraciones[static_cast<int>(id)];
}

std::optional<QString> nombreMiembro(IdEnumeracion id, long valor)
{
    // Linear scan in the array's order; the first member with the value wins, and no match gives
    // nullopt, which enumerado turns into ValorNoValido.
    for (const Miembro& m : enumeracion(id).miembros)
        if (m.valor == valor)
            return QString::fromLatin1(m.nombre);
    return std::nullopt;
}

std::optional<long> valorMiembro(IdEnumeracion id, const QString& nombre)
{
    // An exact, case-sensitive match on the name; no match gives nullopt, and enumeradoLeido then
    // reads the field as a number instead.
    for (const Miembro& m : enumeracion(id).miembros)
        if (nombre == QLatin1String(m.nombre))
            return m.valor;
    return std::nullopt;
}

}  // namespace HasarArgentina
