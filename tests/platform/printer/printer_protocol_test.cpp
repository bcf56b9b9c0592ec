// The shared protocol tables and framing.
#include "EntornoDePrueba.h"
#include "platform/printer/PrinterProtocol.h"
#include "platform/runtime/VBError.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace PrinterProtocol;

namespace {

TEST(PrinterProtocol, FrameCarriesSequenceCommandFieldsAndUpperCaseSum)
{
    // Frame layout: STX, sequence, command, FS before each field, ETX, then the four-digit hex sum
    // of those bytes.
    QByteArray t = armarTrama(0x21, 0x39, {"Z"});
    QByteArray cuerpo = QByteArray("\x02\x21\x39\x1cZ\x03");
    EXPECT_EQ(t, cuerpo + hex4(sumaControl(cuerpo)));
    // 2 + 0x21 + 0x39 + 0x1C + 0x5A + 3 = 213 = 0xD5, written "00D5" in upper case.
    EXPECT_EQ(hex4(sumaControl(cuerpo)), QByteArray::number(2 + 0x21 + 0x39 + 0x1c + 'Z' + 3, 16).rightJustified(4, '0').toUpper());
    // No fields, no FS.
    EXPECT_EQ(armarTrama(0x20, 0x2A, {}).left(4), QByteArray("\x02\x20\x2A\x03"));
    // Control characters inside a field would break the framing.
    EXPECT_EQ(extraerTrama(armarTrama(0x22, 0x49, {QByteArray("a\x03\x1c" "b")})).trama.campos,
              QList<QByteArray>{"a  b"});
}

TEST(PrinterProtocol, ExtractionChecksTheSumInEitherCase)
{
    // The printer word 0x0080 and fiscal word 0x0600 are written as the first two fields, in
    // four-digit hex.
    QByteArray r = armarRespuesta(0x30, 0x2A, 0x0080, 0x0600, {"12", ""});
    Extraccion e = extraerTrama(r + "\x06");
    ASSERT_EQ(e.estado, EstadoTrama::Completa);
    // The trailing ACK byte is left unconsumed: only the frame is counted.
    EXPECT_EQ(e.consumidos, r.size());
    EXPECT_EQ(e.trama.seq, 0x30);
    EXPECT_EQ(e.trama.cmd, 0x2A);
    EXPECT_EQ(e.trama.campos, (QList<QByteArray>{"0080", "0600", "12", ""}));

    QByteArray minusculas = r.left(r.size() - 4) + r.right(4).toLower();
    EXPECT_EQ(extraerTrama(minusculas).estado, EstadoTrama::Completa);
    QByteArray mala = r;
    // Changing the last digit breaks the sum without changing the length.
    mala[mala.size() - 1] = mala.back() == '0' ? '1' : '0';
    EXPECT_EQ(extraerTrama(mala).estado, EstadoTrama::SumaErronea);
    // Cutting off two sum digits leaves a frame still waiting for bytes.
    EXPECT_EQ(extraerTrama(r.left(r.size() - 2)).estado, EstadoTrama::Incompleta);
    // Bytes ahead of the frame that open another frame and never close it make the input malformed
    // rather than incomplete.
    EXPECT_EQ(extraerTrama(QByteArray("\x02\x20\x2A") + r).estado, EstadoTrama::Malformada);

    // Exactly four hexadecimal digits: no sign, prefix or blanks.
    EXPECT_EQ(leerHex4("0a1F"), std::optional<quint16>(0x0A1F));
    for (const char* malo : {"0x1F", " 1F2", "1F2 ", "+1F2", "-001", "1F2G", "12"})
        EXPECT_EQ(leerHex4(malo), std::nullopt) << malo;
}

TEST(PrinterProtocol, SequenceStaysInRangeAndWraps)
{
    // Sequences run from 0x20 to 0x7F; past 0x7F, or below 0x20 as with 0x05, the next one is
    // 0x20.
    EXPECT_EQ(siguienteSecuencia(0x20), 0x21);
    EXPECT_EQ(siguienteSecuencia(0x7E), 0x7F);
    EXPECT_EQ(siguienteSecuencia(0x7F), 0x20);
    EXPECT_EQ(siguienteSecuencia(0x05), 0x20);
}

TEST(PrinterProtocol, StatusWordsBecomeErrorsWithNumberAndDescription)
{
    EXPECT_FALSE(fallaDeEstado(kImpresoraEnReposo, kFiscalEnReposo));
    // Warnings and information are not errors.
    EXPECT_FALSE(fallaDeEstado(0x0080 | 0x4000, 0x0600 | (1 << BitFiscal::MemoriaFiscalCasiLlena) | (1 << 13)));

    // Error number is kBaseEstado plus the bit for the printer word, and kBaseEstado + 16 plus the
    // bit for the fiscal word.
    struct Caso {
        quint16 impresora, fiscal;
        long numero;
        const char* texto;
    } casos[] = {
        {0x0080 | (1 << 8), 0x0600, kBaseEstado + 8, "Tapa de la impresora abierta"},
        {0x0080 | (1 << 5), 0x0600, kBaseEstado + 5, "Falta papel"},
        {0x0080 | (1 << 3), 0x0600, kBaseEstado + 3, "Impresora fuera de línea"},
        {0x0080, 0x0600 | 1, kBaseEstado + 16, "Error en la memoria fiscal"},
        {0x0080, 0x0600 | (1 << 7), kBaseEstado + 16 + 7, "Memoria fiscal llena"},
        {0x0080, 0x0600 | (1 << 5), kBaseEstado + 16 + 5, "Comando no válido para el estado fiscal"},
        {0x0080, 0x0600 | (1 << 5) | (1 << 11), kBaseEstado + 16 + 11, "Es necesario un cierre de jornada fiscal"},
        {0x0080, 0x0600 | (1 << 5) | (1 << 13), kBaseEstado + 16 + 13, "Hay un documento abierto"},
        {0x0080 | (1 << 8), 0x0600 | (1 << 7), kBaseEstado + 8, "Tapa de la impresora abierta - Memoria fiscal llena"},
    };
    for (const Caso& c : casos) {
        auto f = fallaDeEstado(c.impresora, c.fiscal);
        ASSERT_TRUE(f) << c.texto;
        EXPECT_EQ(f->numero, c.numero) << c.texto;
        EXPECT_EQ(f->descripcion, QString::fromUtf8(c.texto));
    }
}

TEST(PrinterProtocol, FlagsAndWordsConvertBothWays)
{
    quint16 fiscal = conResumen(Palabra::Fiscal, 0x0600 | (1 << 7) | (1 << 12));
    EXPECT_EQ(fiscal & 0x8000, 0x8000);
    QStringList b = banderas(Palabra::Fiscal, fiscal);
    EXPECT_TRUE(b.contains(QStringLiteral("MemoriaFiscalInicializada")));
    EXPECT_TRUE(b.contains(QStringLiteral("MemoriaFiscalLlena")));
    EXPECT_EQ(palabraDeBanderas(Palabra::Fiscal, b), fiscal);
    // A name with no bit, such as "Otra", adds nothing to the word.
    EXPECT_EQ(palabraDeBanderas(Palabra::Impresora, {QStringLiteral("TapaAbierta"), QStringLiteral("Otra")}), 1 << 8);
    EXPECT_EQ(conResumen(Palabra::Impresora, 0x8080), 0x0080);
}

TEST(PrinterProtocol, PortNumberMapsToSettingOrTtyS)
{
    EntornoDePrueba entorno;
    // An MORVANE_COMn variable names the device for port n; without it, port n maps to
    // /dev/ttyS(n-1).
    entorno.Fija("MORVANE_COM3", "/tmp/mi-puerto");
    entorno.Quita("MORVANE_COM5");
    EXPECT_EQ(dispositivoDePuerto(3), QStringLiteral("/tmp/mi-puerto"));
    EXPECT_EQ(dispositivoDePuerto(5), QStringLiteral("/dev/ttyS4"));
    EXPECT_EQ(dispositivoDePuerto(1), QStringLiteral("/dev/ttyS0"));
}

TEST(PrinterProtocol, HttpMessagesAreFramedByContentLength)
{
    QByteArray p = armarPedidoHttp(QStringLiteral("127.0.0.1"), 6000, "{\"Cancelar\":{}}");
    // The trailing "POST" starts a next message: extraction stops at the end of the Content-Length
    // body and does not consume it.
    ExtraccionHttp e = extraerMensajeHttp(p + "POST");
    ASSERT_EQ(e.estado, EstadoHttp::Completo);
    EXPECT_EQ(e.consumidos, p.size());
    EXPECT_EQ(e.mensaje.primeraLinea, QByteArray("POST /fiscal.json HTTP/1.1"));
    // The header is found under a lower-case name.
    EXPECT_EQ(e.mensaje.cabecera("content-type"), QByteArray("application/json"));
    EXPECT_EQ(e.mensaje.cuerpo, QByteArray("{\"Cancelar\":{}}"));
    EXPECT_EQ(extraerMensajeHttp(p.left(p.size() - 1)).estado, EstadoHttp::Incompleto);

    // The last argument asks for a connection-close header, which cerrarConexion then reports.
    QByteArray r = armarRespuestaHttp(200, "OK", "{}", true);
    e = extraerMensajeHttp(r);
    ASSERT_EQ(e.estado, EstadoHttp::Completo);
    EXPECT_TRUE(e.mensaje.cerrarConexion());
    // Both a non-numeric length and chunked encoding leave no way to find the end of the body, so
    // both are malformed.
    EXPECT_EQ(extraerMensajeHttp("HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n").estado, EstadoHttp::Malformado);
    EXPECT_EQ(extraerMensajeHttp("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n").estado, EstadoHttp::Malformado);
}

TEST(PrinterProtocol, ControlErrorsCarryTheirNumberAndDetail)
{
    try {
        lanzar(ErrorControl::SinRespuesta, QStringLiteral("X"), QStringLiteral("detalle"));
        FAIL();
    } catch (const VBError& e) {
        // SinRespuesta is control error 4; the description is its fixed text, a colon and the
        // detail.
        EXPECT_EQ(e.Number, kBaseControl + 4);
        EXPECT_EQ(e.Description, QStringLiteral("La impresora fiscal no responde: detalle"));
        EXPECT_EQ(e.Source, QStringLiteral("X"));
    }
}

}  // namespace

namespace {

TEST(PrinterProtocol, ABlockTextIsFoundInTheAnswerAndCutOutCleanly)
{
    struct Caso {
        const char* json;
        // Not found covers a "Texto" that is only a value, a member nested one level deeper, a
        // non-string value, an unterminated string and input that is not an object.
        const char* texto;  // nullptr: not found
        const char* resto;
        bool escapes;
    } casos[] = {
        {R"({"C":{"Estado":{"F":["a","b]"]},"Id":"1","Texto":"abc"}})", "abc", R"({"C":{"Estado":{"F":["a","b]"]},"Id":"1"}})", false},
        {R"({ "C" : { "Texto" : "x\"y" , "Id" : 2 } })", "x\\\"y", R"({ "C" : {  "Id" : 2 } })", true},
        {R"({"C":{"Texto":""}})", "", R"({"C":{}})", false},
        {R"({"C":{"Otro":"Texto","N":{"Texto":"no"}}})", nullptr, "", false},
        {R"({"C":{"Texto":12}})", nullptr, "", false},
        {R"({"C":{"Texto":"sin cierre)", nullptr, "", false},
        {R"([1])", nullptr, "", false},
        // Texts longer than one stride of the decoder, ending at odd places,
        // and letters beyond ASCII before and after such a stride.
        {R"({"C":{"Texto":"0123456789abcdef0123456789abcdefXYZ"}})", "0123456789abcdef0123456789abcdefXYZ", R"({"C":{}})", false},
        {R"({"C":{"Texto":"0123456789abcde","Id":1}})", "0123456789abcde", R"({"C":{"Id":1}})", false},
        {"{\"C\":{\"Texto\":\"0123456789abcdef0123456789 a\xc3\xb1o \xc3\x91" "and\xc3\xba\"}}",
         "0123456789abcdef0123456789 a\xc3\xb1o \xc3\x91" "and\xc3\xba", R"({"C":{}})", false},
        {"{\"C\":{\"Texto\":\"\xc3\xb1\"}}", "\xc3\xb1", R"({"C":{}})", false},
        {R"({"C":{"Texto":"0123456789abcdef0123\"456789abcdef"}})", "0123456789abcdef0123\\\"456789abcdef", R"({"C":{}})", true},
    };
    for (const Caso& c : casos) {
        QByteArray json(c.json);
        // Found alone, and found with its text decoded on the way: the same place.
        QString texto;
        // Passing a QString also asks for the decoded text; the span found must be the same either
        // way.
        const TramoJson d = buscarCadenaJson(json, "Texto", &texto);
        TramoJson t = buscarCadenaJson(json, "Texto");
        EXPECT_EQ(std::tie(d.inicio, d.fin, d.desde, d.hasta, d.escapes),
                  std::tie(t.inicio, t.fin, t.desde, t.hasta, t.escapes)) << c.json;
        if (!c.texto) {
            EXPECT_LT(t.inicio, 0) << c.json;
            continue;
        }
        ASSERT_GE(t.inicio, 0) << c.json;
        // inicio and fin cover the raw text between the quotes, escapes included.
        EXPECT_EQ(json.mid(t.inicio, t.fin - t.inicio), QByteArray(c.texto));
        EXPECT_EQ(t.escapes, c.escapes);
        if (!c.escapes) {
            // The decoded text is compared only when the raw text has no escapes.
            EXPECT_EQ(texto, QString::fromUtf8(c.texto)) << c.json;
        }
        // desde and hasta cover the whole member and one neighbouring comma, so removing them
        // leaves the rest of the object as it was.
        EXPECT_EQ(json.remove(t.desde, t.hasta - t.desde), QByteArray(c.resto)) << c.json;
    }
}

}  // namespace
