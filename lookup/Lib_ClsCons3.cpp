/*
 * Builds the statement a lookup runs, shows it in the modal list or tree window, and copies the
 * operator's choice back into public members. The single instance comes from gConsultas(), and its
 * constructor reads the stock colour levels, the stock switch and the LIKE switch from
 * configuration. ConsultaSearch calls ArmarSentencia, which takes one of four paths: a complete
 * SELECT, a record from the fixed-length mask file, the caller's optional statement, or the
 * table's columns sampled with a one-row query. It then fills the window's fields, shows the
 * window, reads ValorDevuelto, Valores and Cantidades back, and clears the settings that belong to
 * one lookup. mostrarOpciones reuses the list window without SQL to pick among plain texts.
 */
#include "lookup/Lib_ClsCons3.h"

#include "database/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/ModeloConsulta.h"
#include "lookup/SentenciaConsulta.h"
#include "lookup/ServiciosConsulta.h"
#include "platform/runtime/AnsiText.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/window/ModalWindow.h"
#include "platform/window/Twips.h"
#include "lookup/RegMascaraConsulta.h"
#include "platform/runtime/paths.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <memory>

namespace {

// Case-insensitive substring test, so "select" in a caller's statement is found as SELECT.
bool Contiene(const QString& s, const QString& t)
{
    return s.contains(t, Qt::CaseInsensitive);
}

// Case-insensitive equality of the whole string against an ASCII literal.
bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// The first call constructs the driver and later calls return the same object, which the
// unique_ptr owns until the program exits.
Lib_ClsCons3& gConsultas()
{
    static std::unique_ptr<Lib_ClsCons3> instancia;
    if (!instancia)
        instancia = std::make_unique<Lib_ClsCons3>();
    return *instancia;
}

Lib_ClsCons3::Lib_ClsCons3()
{
    // Each member keeps its in-class default (0, empty, false) until its own step assigns it.
    OnError::Ignore({
        [&] { CmpsDevueltos = NuevaColeccion(); Valores = NuevaColeccion(); },
        [&] { MuestraStock = ServiciosConsulta::LeeCfg(QStringLiteral("MostrarStockenConsultas")); },
        [&] {
            // Pointers to the four level members let one loop fill them from the keys Stk_Nivel1
            // to Stk_Nivel4, where i + 1 gives the 1-based key number.
            QVariant* niveles[] = {&StkNivel1, &StkNivel2, &StkNivel3, &StkNivel4};
            for (int i = 0; i < 4; ++i) {
                const QString v = ServiciosConsulta::LeeCfg(QStringLiteral("Stk_Nivel%1").arg(i + 1));
                // Only an empty value becomes colour 0; the " " of a missing key
                // stays and leaves that level without colour.
                *niveles[i] = v.isEmpty() ? QVariant(0) : QVariant(v);
            }
        },
        [&] {
            // Only "SI", in any case, turns LIKE search on; any other text leaves it false.
            m_usaBusquedaLike = ServiciosConsulta::LeeCfg(QStringLiteral("UsaConsultaLike"))
                                    .compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
        },
    });
}

Lib_ClsCons3::~Lib_ClsCons3() = default;

// A value that is missing or rounds to 0 gives 1000 rows; "250" gives 250, and "249.6" rounds to
// 250.
qint64 Lib_ClsCons3::LimiteFilas() const
{
    double v = 0;
    OnError::Ignore({[&] { v = vb::Val(ServiciosConsulta::LeeCfg(QStringLiteral("TopConsArt"))); }});
    qint64 limite = qint64(vb::Round(v));
    return limite == 0 ? 1000 : limite;
}

// The cases are tried in order: a complete SELECT, the mask file, SentenciaOpcional, then the
// table's own columns. The first case that yields a statement returns it. CampoBusqueda and Where
// are rewritten in place, so the caller sees the search field and condition that were actually
// used.
Lib_ClsCons3::Armado Lib_ClsCons3::ArmarSentencia(const QString& SQL, QString& CampoBusqueda, QString& Where,
                                                   const QString& SentenciaOpcional)
{
    Armado a;
    clsUtil& util = gUtil();
    // 1. A condition of more than one character is put in parentheses.
    if (vb::Trim(Where).size() > 1 && !Where.startsWith(u'('))
        Where = QStringLiteral(" (") + Where + QStringLiteral(") ");
    const qint64 limite = LimiteFilas();
    // The "SELECT TOP n " prefix is shared by every generated statement; a complete SELECT never
    // gets it and runs unbounded.
    const QString top = QStringLiteral("SELECT TOP ") + QString::number(limite) + u' ';

    // Any SQL text that contains SELECT is treated as complete, and the caller's text is used
    // except for the view swap and the condition.
    if (Contiene(SQL, QStringLiteral("SELECT"))) {
        // 4. A complete statement.
        QString s = SQL;
        if (Contiene(s, QStringLiteral("V_MA_ARTICULOS")))
            s = util.ReemplazaEnSQL(s, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"));
        if (!vb::Trim(Where).isEmpty()) {
            // AgregarCondicion returns both the statement and the condition it inserted, and Where
            // is given back the inserted form.
            const SentenciaConCondicion c = AgregarCondicion(s, Where);
            s = c.sentencia;
            Where = c.condicion;
        }
        a.Sentencia = s;
        return a;
    }

    const QString tabla = vb::Trim(SQL);
    // The mask path is used only after FijarMascaras has switched it on.
    if (gUsarMascarasConsultas) {
        // 5. The table's mask.
        if (!ExisteArchivo(gRutaMascaraConsultas)) {
            // Without the mask file, the bare table name itself becomes the statement, untrimmed
            // and without TOP.
            a.Sentencia = SQL;
            return a;
        }
        std::optional<RegMascaraConsulta> mascara;
        {
            // The file is read as fixed records of RegMascaraConsulta::Largo bytes. A trailing
            // partial record ends the scan, and the first record whose table matches wins.
            QFile f(paths::MapPath(gRutaMascaraConsultas));
            if (f.open(QIODevice::ReadOnly)) {
                const QString basura = QString(QChar(0)) + QChar(255);
                while (true) {
                    const QByteArray b = f.read(RegMascaraConsulta::Largo);
                    if (b.size() < RegMascaraConsulta::Largo) break;
                    RegMascaraConsulta r = RegMascaraConsulta::DesdeBytes(b);
                    // The stored name is passed through LimpiaTexto with characters 0 and 255 and
                    // trimmed before the case-insensitive compare with the trimmed table name.
                    if (vb::Trim(util.LimpiaTexto(r.Tabla, basura)).compare(tabla, Qt::CaseInsensitive) == 0) {
                        mascara = r;
                        break;
                    }
                }
            }
        }
        // When no record matched, control falls through to the optional statement or the column
        // sample below.
        if (mascara) {
            const QString basura = QString(QChar(0)) + QChar(255);
            QString tablaM = vb::Trim(util.LimpiaTexto(mascara->Tabla, basura));
            // Fields are stored separated by '|'. For example "|Codigo|Nombre|" becomes
            // ",Codigo,Nombre," and then "Codigo,Nombre" once one leading and one trailing comma
            // are dropped.
            QString columnas = vb::Trim(util.ReemplazaTexto(mascara->Campos, QStringLiteral("|"), QStringLiteral(",")));
            if (columnas.startsWith(u',')) columnas.remove(0, 1);
            if (columnas.endsWith(u',')) columnas.chop(1);
            if (columnas.isEmpty()) columnas = QStringLiteral("*");
            // The search field defaults to the first mask column. A mask with a single column, or
            // with none (which gives "*"), sets SinMascaraUtil and returns no statement, and
            // ConsultaSearch reports that.
            if (CampoBusqueda.isEmpty()) {
                const qsizetype coma = columnas.indexOf(u',');
                if (coma < 0) {
                    a.SinMascaraUtil = true;
                    return a;
                }
                CampoBusqueda = columnas.left(coma);
            }
            // The mask's own filter takes precedence, and the caller's Where is used only when the
            // mask has none.
            QString filtro = vb::Trim(util.LimpiaTexto(mascara->Filtro, basura));
            if (filtro.isEmpty() && !vb::Trim(Where).isEmpty())
                filtro = Where;
            // Default filters apply only when neither the mask nor Where gave one: customers and
            // suppliers exclude rows with Dada_De_Baja set, and articles use SUSPENDIDO = 0.
            if (vb::Trim(filtro).isEmpty()) {
                if (Igual(tablaM, "VT_PROVEEDORES") || Igual(tablaM, "VT_CLIENTES"))
                    filtro = QStringLiteral("Dada_De_Baja = 0");
            }
            if (Igual(tablaM, "V_MA_ARTICULOS")) {
                tablaM = QStringLiteral("VT_MA_ARTICULOS");
                if (vb::Trim(filtro).isEmpty())
                    filtro = QStringLiteral("SUSPENDIDO = 0");
            }
            // " WHERE " is added only when some filter text remains, so an empty filter leaves a
            // plain FROM.
            const QString conWhere = vb::Trim(filtro).isEmpty() ? QString() : QStringLiteral(" WHERE ");
            if (!CampoBusqueda.isEmpty())
                a.Sentencia = top + columnas + QStringLiteral(" FROM ") + tablaM + QStringLiteral("  with(nolock) ")
                              + conWhere + filtro + QStringLiteral(" ORDER BY ") + CampoBusqueda;
            else
                a.Sentencia = top + columnas + QStringLiteral(" FROM ") + tablaM + QStringLiteral(" with(nolock) ")
                              + conWhere + filtro;
            return a;
        }
    }

    // 6. The table's own columns.
    if (!SentenciaOpcional.isEmpty()) {
        a.Sentencia = SentenciaOpcional;
        return a;
    }
    QString columnas;
    if (Igual(tabla, "V_TA_DEPOSITO")) {
        // The trailing comma matches the form of the sampled lists and is removed by the chop
        // below.
        columnas = QStringLiteral("Descripcion,IdDeposito,UnidadNegocio,");
        CampoBusqueda = QStringLiteral("IDDEPOSITO");
    } else {
        OnError::Ignore({[&] {
            DB_Dll& db = gDB();
            ADODB::RecordsetPtr rs;
            // One row is enough, because only the field names are read.
            QString muestra = QStringLiteral("select top 1 * from ") + tabla;
            db.AbrirRecordset(muestra, rs, {}, ADODB::adOpenForwardOnly,
                              ADODB::adLockReadOnly, ADODB::adCmdUnspecified, true);
            // A sample that failed to open leaves the column list empty, which then becomes " * ".
            if (!rs || rs->State() == ADODB::adStateClosed)
                return;
            // For these two views the ID and timestamp fields are kept and each one becomes the
            // search field.
            const bool especial = Igual(tabla, "v_mv_mutuales") || Igual(tabla, "V_MV_TROPA_STOCK");
            const ADODB::Fields campos = rs->Fields();
            // For example, fields ID, Codigo, Descripcion and Precio give the following: ID is
            // skipped; Codigo is taken while the list is empty and becomes the search field;
            // Descripcion replaces it; Precio is not a search field. The result is
            // "Precio,Descripcion,Codigo," searched by Descripcion. Names are prepended, so the
            // columns come out in reverse field order.
            for (long i = 0; i < campos.Count(); ++i) {
                const QString n = campos.Item(i).Name();
                bool tomado = true;
                bool esBusqueda = false;
                if (Igual(n, "ID") || Igual(n, "FECHAHORA_MODIFICACION") || Igual(n, "FECHAHORA_GRABACION")) {
                    tomado = especial;
                    esBusqueda = especial;
                } else if (Igual(n, "DESCRIPCION") || Igual(n, "NOMBRE") || Igual(n, "DETALLE")) {
                    esBusqueda = true;
                } else {
                    esBusqueda = columnas.isEmpty();
                }
                if (!tomado) continue;
                // The last field that qualifies is the one kept as the search field.
                if (esBusqueda) CampoBusqueda = n;
                columnas = n + u',' + columnas;
            }
            db.CierraRecordset(rs);
        }});
    }
    if (columnas.isEmpty())
        columnas = QStringLiteral(" * ");
    else
        columnas.chop(1);
    // The leading space separates the condition from WHERE, and the trim test decides whether
    // WHERE appears at all.
    const QString filtro = u' ' + Where;
    a.Sentencia = top + columnas + QStringLiteral(" FROM ") + tabla
                  + (vb::Trim(filtro).isEmpty() ? QString() : QStringLiteral(" WHERE ")) + filtro
                  + QStringLiteral(" ORDER BY ") + CampoBusqueda;
    return a;
}

void Lib_ClsCons3::ConsultaSearch(const QString& SQL, bool TreeView)
{
    QString clave, campo, where, opcional, defecto;
    // Empty locals serve as the by-reference parameters, so anything written to them is dropped.
    // Passing the member keeps the driver's own collection after it is emptied.
    ConsultaSearch(SQL, CmpsDevueltos, clave, campo, where, opcional, TreeView, defecto);
}

void Lib_ClsCons3::ConsultaSearch(QString SQL, Coleccion& CmpsDevueltosArg, QString& Clave, QString& CampoBusqueda,
                                  QString& Where, QString& SentenciaOpcional, bool& TreeView, QString& ValoresDefault)
{
    // Armado starts with an empty statement and SinMascaraUtil false. If building fails, the
    // window still opens with empty SQL, which Form_Load shows as an empty list.
    Armado armado;
    OnError::Ignore({[&] { armado = ArmarSentencia(SQL, CampoBusqueda, Where, SentenciaOpcional); }});
    if (armado.SinMascaraUtil) {
        ui::MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"), ui::vbInformation,
                   QStringLiteral("Aviso al operador"));
        // This early return skips the clean-up at the end, so CampoDevuelto, Checks and the
        // collections stay as they were set.
        return;
    }
    const QString sentencia = armado.Sentencia;

    if (TreeView) {
        window::ModalWindow<Lib_FrmCons3Tree> w;
        OnError::Ignore({
            [&] { w->SQL = sentencia; w->CampoDevuelto = CampoDevuelto; w->CheckBoxes = Checks; },
            [&] { Valores.reset(); },
            [&] { w->Cargar(); w.Show(); },
            [&] { ValorDevuelto = w->ValorDevuelto; Valores = w->Valores; },
            [&] { Checks = false; },
        });
        w.Discard();
    } else {
        window::ModalWindow<Lib_FrmCons3> w;
        OnError::Ignore({
            [&] {
                w->StkNivel1 = StkNivel1; w->StkNivel2 = StkNivel2;
                w->StkNivel3 = StkNivel3; w->StkNivel4 = StkNivel4;
                w->MuestraStock = MuestraStock;
                w->CfgUsaConsultaLIKE = m_usaBusquedaLike;
            },
            [&] { w->OrdenarPorLwv = !Contiene(sentencia, QStringLiteral("ORDER BY")); },
            [&] { w->FiltroInicial = Clave; w->CampoBusqueda = CampoBusqueda; },
            [&] {
                // The connection string is taken from the main database the first time it is
                // needed and kept for later lookups.
                if (gConnString.isEmpty()) gConnString = gDB().gConnString;
                w->SQL = sentencia;
                w->gConnString = gConnString;
            },
            [&] {
                w->CampoDevuelto = CampoDevuelto;
                w->CheckBoxes = Checks;
                w->UsaCantidades = UsaCantidades;
                w->ValoresDefault = ValoresDefault;
            },
            [&] {
                // New collections are created before showing the window, so the results of an
                // earlier lookup cannot remain in the members.
                Valores = NuevaColeccion();
                Cantidades = NuevaColeccion();
                w->CmpsDevueltos = CmpsDevueltosArg;
            },
            // Loading fills the list (and ticks the rows of ValoresDefault).
            [&] { w->Cargar(); },
            [&] { w.Show(); },
            [&] {
                // The results are copied only after Show returns, that is, after the modal run
                // ends.
                Checks = false;
                Valores = w->Valores;
                Cantidades = w->Cantidades;
                ValorDevuelto = w->ValorDevuelto;
                w->CampoDevuelto.clear();
            },
        });
        // The window's references to the collections are dropped once the driver holds its own
        // copies.
        w->Valores.reset();
        w->Cantidades.reset();
        w.Discard();
    }
    // 9. What every lookup that showed a window leaves behind.
    CampoDevuelto.clear();
    if (CmpsDevueltosArg)
        CmpsDevueltosArg->clear();
    // Only a caller's separate collection is released; the member passed through the one-argument
    // overload is emptied but kept.
    if (&CmpsDevueltosArg != &CmpsDevueltos)
        CmpsDevueltosArg.reset();
    Checks = false;
}

// ---- option pickers -------------------------------------------------------------

QString Lib_ClsCons3::mostrarOpciones(const QString& Titulo, const QStringList& filas, const QVector<bool>& marcas,
                                      bool checks, bool devolverValores)
{
    // The list window runs without SQL: Cargar's Form_Load sees an empty statement and ends early,
    // and the texts are then loaded straight into the model. CampoDevuelto is set to Titulo, the
    // same text given to CargarTextos, so accepting reads that column.
    window::ModalWindow<Lib_FrmCons3> w;
    QString resultado;
    OnError::Ignore({
        [&] { w->Cargar(); },
        [&] {
            w->setWindowTitle(Titulo);
            w->CmdNueva->hide();
            w->OrdenarPorLwv = true;
            w->SQL.clear();
            w->gConnString.clear();
            w->CampoDevuelto = Titulo;
            w->CheckBoxes = checks;
            w->Modelo()->setCheckable(checks);
        },
        [&] {
            w->Modelo()->CargarTextos(Titulo, filas);
            // Marks are applied only up to the shorter of the two lists, so an empty marcas leaves
            // every row unticked.
            for (int i = 0; i < marcas.size() && i < filas.size(); ++i)
                if (marcas[i]) w->Modelo()->setMarcada(i, true);
            w->SeleccionarFila(0);
        },
        [&] {
            // The list is as wide as its longest option and its header, as the
            // view draws them (font, check box, margins), within the screen.
            QTableView* lista = w->ListView1;
            // For example, a column hint of 300 px, a frame of 40 px, a minimum hint of 200 px and
            // a 1920 px screen give a width of 340 px. On a 320 px screen the window is 320 px
            // wide while the section stays 300 px, max(300, 280), so the list scrolls.
            int columna = lista->horizontalHeader()->sectionSizeHint(0);
            for (int f = 0; f < w->Modelo()->Filas(); ++f)
                columna = std::max(columna, lista->sizeHintForIndex(w->Modelo()->index(f, 0)).width());
            const QMargins m = w->layout() ? w->layout()->contentsMargins() : QMargins();
            const int marco = 2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width() + m.left()
                              + m.right();
            const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
            const int pantalla = s ? s->availableGeometry().width() : 1024;
            const int ancho = std::min(std::max(columna + marco, w->minimumSizeHint().width()), pantalla);
            w->resize(ancho, w->height());
            lista->horizontalHeader()->resizeSection(0, std::max(columna, ancho - marco));
            w->CmbSearch[0]->setVisible(true);
        },
        [&] { w.Show(); },
        [&] {
            // The ticked picker returns the ticked texts in Valores and an empty string; the
            // single picker returns the chosen text.
            if (devolverValores) Valores = w->Valores;
            else resultado = w->ValorDevuelto.toString();
        },
    });
    w.Discard();
    return resultado;
}

QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, const Coleccion& /*CmpsDevueltos*/, const QStringList& Opc)
{
    QStringList filas;
    QVector<bool> marcas;
    // The first character is the flag and the rest is the text: "1Uno" gives "Uno" ticked and
    // "0Dos" gives "Dos" unticked.
    for (const QString& o : Opc) {
        filas << o.mid(1);
        marcas << o.startsWith(u'1');
    }
    mostrarOpciones(Titulo, filas, marcas, true, true);
    return {};
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QStringList& Opc)
{
    return mostrarOpciones(Titulo, Opc, {}, false, false);
}

// The file's lines become the options, one per line, and a read that yields nothing shows an empty
// list.
QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString& /*Separador*/)
{
    if (!ExisteArchivo(QueArchivo)) {
        ui::MsgBox(QStringLiteral("No existe el archivo ") + QueArchivo + QStringLiteral(" que desea consultar consulta "),
                   ui::vbOKOnly);
        return {};
    }
    QString ruta = QueArchivo;
    // Quotes around the path are removed before it is mapped and read.
    ruta.remove(u'"');
    // The same mapped file the existence test found (a Windows path included).
    const auto lineas = AnsiText::readLines(paths::MapPath(ruta));
    return mostrarOpciones(Titulo, lineas ? *lineas : QStringList(), {}, false, false);
}
