/*
 * A dialog that lists the rows of a SELECT in a table view over ModeloConsulta, with one search
 * box per column held above the matching header section. The driver sets the public fields (SQL,
 * CampoDevuelto, CheckBoxes and the rest) and calls Cargar. Form_Load then opens the statement,
 * builds the columns with Encolumnar, loads the rows with Leer, sorts them, applies saved widths
 * and fits the window to the screen. Typing in a box selects the first matching row locally, and
 * F5 reruns the query on the server with a condition on that box's field. eventFilter and
 * keyPressEvent route keys to the handlers, CmdAceptar_Click fills ValorDevuelto or Valores, and
 * Form_Unload saves the column widths.
 */
#include "lookup/Lib_FrmCons3.h"

#include "database/DB_Dll.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/ModeloConsulta.h"
#include "lookup/PatronLike.h"
#include "lookup/SentenciaConsulta.h"
#include "lookup/ServiciosConsulta.h"
#include "lookup/VistaFilas.h"
#include "platform/window/Aplicacion.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/ModErrores.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"
#include "platform/window/TabOrder.h"
#include "platform/window/Protegido.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace window;

namespace {

bool Contiene(const QString& s, const QString& t)
{
    return s.contains(t, Qt::CaseInsensitive);
}

} // namespace

Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Lib_FrmCons3"));
    setWindowTitle(QStringLiteral("Consulta..."));
    // A tool window with only a title and a close box, and no minimise or maximise buttons.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(4);

    auto* arriba = new QHBoxLayout;
    CmdNuevo = new QPushButton(QStringLiteral("N&uevo"), this);
    CmdNuevo->setObjectName(QStringLiteral("CmdNuevo"));
    CmdTodos = new QPushButton(QStringLiteral("&Marcar"), this);
    CmdTodos->setObjectName(QStringLiteral("CmdTodos"));
    Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    arriba->addWidget(CmdNuevo);
    arriba->addWidget(CmdTodos);
    arriba->addWidget(Label1, 1);
    raiz->addLayout(arriba);

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    auto* campos = new QVBoxLayout(picFields);
    campos->setContentsMargins(0, 0, 0, 0);
    campos->setSpacing(1);
    tiraBusqueda = new QWidget(picFields);
    ListView1 = new VistaFilas(picFields);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    lblFieldName = new QLabel(picFields);
    lblFieldName->setObjectName(QStringLiteral("lblFieldName"));
    lblFieldName->setFont(QFont(QStringLiteral("Tahoma")));
    lblFieldName->hide();
    campos->addWidget(tiraBusqueda);
    campos->addWidget(ListView1, 1);
    raiz->addWidget(picFields, 1);

    m_modelo = new ModeloConsulta(this);
    ListView1->setModel(m_modelo);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);   // row texts are not edited
    ListView1->setWordWrap(false);
    ListView1->setShowGrid(false);
    ListView1->setTabKeyNavigation(false);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is fixed from the font's line height plus 6 px, so every row is the same
    // height.
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
    ListView1->horizontalHeader()->setStretchLastSection(false);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->horizontalHeader()->setHighlightSections(false);
    HScroll1 = ListView1->horizontalScrollBar();
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    {
        QFont f = ListView1->font();
        f.setBold(true);
        f.setPointSize(10);
        ListView1->setFont(f);
    }
    // The list's keys reach eventFilter before the view handles them, so typing can be redirected
    // to a search box.
    ListView1->installEventFilter(this);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* abajo = new QHBoxLayout(Frame1);
    abajo->setContentsMargins(6, 2, 6, 2);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
    CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
    abajo->addWidget(CmdAceptar);
    abajo->addStretch(1);
    abajo->addWidget(CmdCancelar);
    abajo->addStretch(1);
    abajo->addWidget(CmdNueva);
    raiz->addWidget(Frame1);

    // No button is default or auto-default, so Enter is never taken by a default button; the key
    // handlers decide what Enter does.
    for (QPushButton* b : {CmdNuevo, CmdTodos, CmdAceptar, CmdCancelar, CmdNueva}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(CmdAceptar, &QPushButton::clicked, this, window::Protegido([this] { CmdAceptar_Click(); }));
    connect(CmdCancelar, &QPushButton::clicked, this, window::Protegido([this] { CmdCancelar_Click(); }));
    connect(CmdNueva, &QPushButton::clicked, this, window::Protegido([this] { CmdNueva_Click(); }));
    connect(CmdNuevo, &QPushButton::clicked, this, window::Protegido([this] { CmdNuevo_Click(); }));
    connect(CmdTodos, &QPushButton::clicked, this, window::Protegido([this] { CmdTodos_Click(); }));
    connect(ListView1, &QTableView::doubleClicked, this, window::Protegido([this] { ListView1_DblClick(); }));
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            window::Protegido([this](int c) { ListView1_ColumnClick(c); }));
    // The search boxes follow the header whenever a section is resized or moved and whenever the
    // list scrolls sideways.
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionResized, this, window::Protegido([this] { alinearCajas(); }));
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionMoved, this, window::Protegido([this] { alinearCajas(); }));
    connect(HScroll1, &QScrollBar::valueChanged, this, window::Protegido([this] { alinearCajas(); }));

    // The first box exists from the start, so the strip's height and the tab chain can be based on
    // it.
    cajaBusqueda(0);
    tiraBusqueda->setFixedHeight(CmbSearch[0]->sizeHint().height());
    // Tab runs the search boxes, the list, then the buttons (the boxes of
    // further columns join after the first one as the query makes them).
    window::ChainTabOrder({CmbSearch[0], ListView1, CmdAceptar, CmdCancelar, CmdNueva, CmdNuevo, CmdTodos});
    resize(640, 420);
    EnterClicksFocusedButton(*this);
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

// Boxes are created on demand up to index i and never destroyed; Encolumnar hides the ones the
// current query does not use.
QComboBox* Lib_FrmCons3::cajaBusqueda(int i)
{
    while (CmbSearch.size() <= i) {
        const int n = int(CmbSearch.size());
        auto* c = new QComboBox(tiraBusqueda);
        c->setObjectName(QStringLiteral("CmbSearch_%1").arg(n));
        // Editable through a line edit given straight away: setEditable would
        // also build the drop-down list's frame and view at once, which these
        // boxes (never given items) build only if the list is ever opened.
        auto* texto = new QLineEdit(c);
        texto->setPalette(c->palette());
        c->setLineEdit(texto);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
        c->installEventFilter(this);
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
        // Each box captures its own index n, so typing or choosing in it searches the column with
        // that index.
        connect(c, &QComboBox::editTextChanged, this, window::Protegido([this, n] { CmbSearch_Change(n); }));
        connect(c, &QComboBox::activated, this, window::Protegido([this, n] { CmbSearch_Change(n); }));
        CmbSearch.push_back(c);
    }
    return CmbSearch[i];
}

DB_Dll& Lib_FrmCons3::conexion() const
{
    // UsarUDBC selects the lookup connection. Form_Unload sets it back to false, so each use of
    // the window must set it again.
    return UsarUDBC ? gDBConsultas() : gDB();
}

void Lib_FrmCons3::Cargar()
{
    // Only the first call loads. F5 and "Nueva Busqueda" reload by calling Form_Load directly.
    if (!m_cargado)
        Form_Load();
}

// The steps share the fin flag: an empty statement sets it, shows only the first box and skips
// every later step.
void Lib_FrmCons3::Form_Load()
{
    m_cargado = true;
    m_descargado = false;
    ADODB::RecordsetPtr rs;
    bool fin = false;
    auto abierto = [&] { return rs && rs->State() != ADODB::adStateClosed; };
    OnError::Run(QStringLiteral("FORM_LOAD"), ManejoDeErroresRutina, {
        [&] { m_esArticulos = Contiene(SQL, QStringLiteral("articulos")); },
        [&] { Valores = NuevaColeccion(); Cantidades = NuevaColeccion(); },
        [&] { m_modelo->Limpiar(); m_ordenada = false; m_itemActual = -1; },
        [&] {
            if (vb::Trim(SQL).isEmpty()) {
                for (int i = 0; i < CmbSearch.size(); ++i) CmbSearch[i]->setVisible(i == 0);
                gUtil().PreparaFormulario(this, 0);
                fin = true;
            }
        },
        [&] { if (!fin) SQL += u' '; },
        [&] {
            if (fin) return;
            m_tablaConsulta.clear();
            // For example, with "select * from Tabla where x ", p is 10 and q is the blank at 20.
            // Mid(14, 6) gives " Tabla", which trims to "Tabla". Without a blank after the name,
            // the whole rest of the statement would be taken.
            const int p = vb::InStr(SQL, QStringLiteral("from"));
            if (p > 0) {
                const int q = vb::InStr(p + 5, SQL, QStringLiteral(" "));
                m_tablaConsulta = vb::Trim(q > 0 ? vb::Mid(SQL, p + 4, q - (p + 4)) : vb::Mid(SQL, p + 4));
            }
        },
        [&] {
            if (fin) return;
            // The original statement is kept from the first load only, so "Nueva Busqueda" goes
            // back to it after any F5 filters. m_sqlBase follows the current statement.
            if (m_sqlOriginal.isEmpty()) m_sqlOriginal = SQL;
            m_sqlBase = SQL;
        },
        [&] {
            if (fin) return;
            conexion().AbrirRecordset(SQL, rs, {}, ADODB::adOpenForwardOnly, ADODB::adLockReadOnly,
                                      ADODB::adCmdUnspecified, true);
        },
        [&] { if (!fin) m_modelo->setCheckable(CheckBoxes); },
        [&] {
            // A query the database refused was reported by the connection
            // object already: the window stays empty without further boxes.
            if (fin || !abierto()) return;
            // Encolumnar runs first because Leer applies the headers and letter widths it
            // collects.
            Encolumnar(*rs);
            Leer(*rs);
        },
        [&] {
            if (fin || !OrdenarPorLwv) return;
            m_ordenada = true;
            // The sort column and order persist across reloads, so a column clicked before F5
            // keeps its sort afterwards.
            m_modelo->Ordenar(m_columnaOrden, m_ordenActual);
            ListView1->horizontalHeader()->setSortIndicatorShown(true);
            ListView1->horizontalHeader()->setSortIndicator(m_columnaOrden, m_ordenActual);
        },
        [&] {
            // The first row is the current one, selected: Enter returns it and
            // the first Down goes to the second.
            if (!fin) SeleccionarFila(0);
        },
        [&] {
            if (fin) return;
            if (!vb::Trim(FiltroInicial).isEmpty() && !CmbSearch.isEmpty())
                CmbSearch[0]->setEditText(FiltroInicial);
        },
        [&] {
            if (fin || !rs) return;
            conexion().CierraRecordset(rs);
            rs.reset();
        },
        [&] {
            if (fin) return;
            // The width order matters: header minimums first, then the saved widths, which
            // override them, then fitting the window to the screen.
            EncabezadosEnteros();
            LeerAnchos();
            CalcularAncho();
            gUtil().PreparaFormulario(this, 0);
        },
    });
}

// Each field's width in letters is DefinedSize, 12 for currency and numeric fields, or 10 when the
// size is unknown. The width is capped at 60 before the "@10" bonus, so a 100-character field
// gives 60, or 70 with the bonus.
void Lib_FrmCons3::Encolumnar(ADODB::Recordset& rs)
{
    m_anchosLetras.clear();
    m_encabezados.clear();
    try {
        const ADODB::Fields campos = rs.Fields();
        const bool consultaArticulos = Contiene(SQL, QStringLiteral("V_MA_ARTICULOS"))
                                       || Contiene(SQL, QStringLiteral("STK_MA_ARTICULOS"));
        const long n = campos.Count();
        for (long k = 0; k < n; ++k) {
            const ADODB::Field f = campos.Item(k);
            long w = f.DefinedSize();
            if (f.Type() == ADODB::adCurrency || f.Type() == ADODB::adNumeric)
                w = 12;
            if (w <= 0)
                w = 10;     // a size the engine does not know: a readable column
            QComboBox* caja = cajaBusqueda(int(k));
            clsUtilControles::AsignaCampo(caja, f.Name());
            caja->setVisible(true);
            // Each new box is chained after the previous one, so Tab follows the columns from left
            // to right.
            if (k > 0)
                QWidget::setTabOrder(CmbSearch[int(k) - 1], caja);
            if (w >= 60)
                w = 60;
            QString encabezado = f.Name();
            if (consultaArticulos) {
                // In article queries, for example PRECIO3 is headed by the configured value of
                // NOM_PCLASE3.
                for (int c = 1; c <= 8; ++c) {
                    if (f.Name().compare(QStringLiteral("PRECIO%1").arg(c), Qt::CaseInsensitive) == 0) {
                        encabezado = ServiciosConsulta::LeeCfg(QStringLiteral("NOM_PCLASE%1").arg(c));
                        break;
                    }
                }
            } else if (ValoresDefault.compare(QStringLiteral("@10"), Qt::CaseInsensitive) == 0) {
                w += 10;
            }
            m_anchosLetras << int(w);
            m_encabezados << encabezado;
        }
        // Boxes left over from a wider earlier query are hidden, not deleted.
        for (int i = int(n); i < CmbSearch.size(); ++i)
            CmbSearch[i]->setVisible(false);
        m_cajasVisibles = int(n);
    } catch (const VBError& e) {
        // A failure while building the columns is shown, and the columns built so far stay.
        ui::MsgBox(e.Description);
    }
}

void Lib_FrmCons3::Leer(ADODB::Recordset& rs)
{
    OnError::Run(QStringLiteral("Leer"), ManejoDeErroresRutina, {
        [&] { m_modelo->CargarRecordset(rs); },
        [&] {
            for (int k = 0; k < m_encabezados.size() && k < m_modelo->Columnas(); ++k)
                m_modelo->setEncabezado(k, m_encabezados[k]);
            const QFontMetrics fm(font());
            QHeaderView* h = ListView1->horizontalHeader();
            for (int k = 0; k < m_anchosLetras.size() && k < m_modelo->Columnas(); ++k)
                h->resizeSection(k, fm.horizontalAdvance(QString(m_anchosLetras[k], u'X')));
        },
        [&] {
            // Stock colours apply only to article queries with MuestraStock "SI"; otherwise any
            // colours from an earlier load are cleared.
            if (m_esArticulos && vb::Trim(MuestraStock).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0) {
                ModeloConsulta::ColoresStock c;
                c.colPuntoPedido = m_modelo->IndiceCampo(QStringLiteral("PUNTOPEDIDO"));
                c.colStock = m_modelo->IndiceCampo(QStringLiteral("Stock"));
                c.niveles[0] = StkNivel1;
                c.niveles[1] = StkNivel2;
                c.niveles[2] = StkNivel3;
                c.niveles[3] = StkNivel4;
                m_modelo->setColoresStock(c);
            } else {
                m_modelo->setColoresStock(std::nullopt);
            }
        },
        [&] {
            if (!CheckBoxes || vb::Trim(ValoresDefault).isEmpty()) return;
            // Defaults are matched in the CampoDevuelto column, and when that column is missing
            // nothing is ticked.
            const int col = m_modelo->IndiceCampo(vb::Trim(CampoDevuelto));
            if (col < 0) return;
            // Whole items of the list: "10|11" checks 10 and 11, not 1 or 0.
            QSet<QString> items;
            for (const QString& s : ValoresDefault.split(u'|'))
                if (!vb::Trim(s).isEmpty()) items.insert(vb::Trim(s).toCaseFolded());
            m_modelo->MarcarSi([&](int fd) {
                return items.contains(vb::Trim(m_modelo->TextoDatos(fd, col)).toCaseFolded());
            });
        },
    });
}

void Lib_FrmCons3::alinearCajas()
{
    QHeaderView* h = ListView1->horizontalHeader();
    const int desplazamiento = ListView1->frameWidth();
    for (int i = 0; i < CmbSearch.size(); ++i) {
        // Boxes beyond the model's columns are hidden except the first, which stays for typing
        // even on an empty list.
        if (i >= m_modelo->Columnas()) {
            if (i > 0) CmbSearch[i]->setVisible(false);
            continue;
        }
        // sectionViewportPosition already accounts for horizontal scrolling, so the boxes move
        // with the columns; the frame width offsets the list's border.
        const int x = h->sectionViewportPosition(i) + desplazamiento;
        // Each box is 50 twips narrower than its column, to leave a gap, and never narrower than 8
        // px.
        const int w = std::max(8, h->sectionSize(i) - TwipsToPixels(50));
        CmbSearch[i]->setGeometry(x, 0, w, tiraBusqueda->height());
    }
}

int Lib_FrmCons3::AnchoEncabezado(int columna) const
{
    // Its text in the header's font, its margins and the sort mark's room.
    return std::max(0, ListView1->horizontalHeader()->sectionSizeHint(columna));
}

void Lib_FrmCons3::EncabezadosEnteros()
{
    // A column sized by its field is never narrower than its header: a short
    // field under a long name ("ChPropio", "NroComprobanteBancario") would
    // show the header cut.  Saved widths, applied afterwards, are the
    // operator's own and stay as they were saved.
    QHeaderView* h = ListView1->horizontalHeader();
    for (int i = 0; i < m_modelo->Columnas(); ++i)
        h->resizeSection(i, std::max(h->sectionSize(i), AnchoEncabezado(i)));
}

void Lib_FrmCons3::CalcularAncho()
{
    QHeaderView* h = ListView1->horizontalHeader();
    int total = 0;
    for (int i = 0; i < m_modelo->Columnas(); ++i)
        total += h->sectionSize(i);
    alinearCajas();
    // The list's width is the sum of the sections plus 360 twips. The list counts as too wide when
    // that plus another 360 twips reaches the screen width.
    const int anchoLista = total + TwipsToPixels(360);
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const int anchoPantalla = pantalla ? pantalla->availableGeometry().width() : 1024;
    if (anchoLista + TwipsToPixels(360) >= anchoPantalla) {
        resize(anchoPantalla - TwipsToPixels(480), height());
        // Wider than the screen: the widest columns narrow to one common
        // width, the narrow ones (codes, amounts) kept whole, so that every
        // column, with its search box above it, stays in view.  No column
        // narrows below its header while the headers fit; only when even
        // they do not are the headers given up to keep every column in view.
        const int bordes = layout() ? layout()->contentsMargins().left() + layout()->contentsMargins().right() : 0;
        const int disponible = width() - bordes - 2 * ListView1->frameWidth()
                               - ListView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView1);
        const int n = m_modelo->Columnas();
        // The check disponible >= n guarantees that a floor of 1 px per column always fits.
        if (n > 0 && disponible >= n) {
            std::vector<int> anchos, pisos;
            long long sumaPisos = 0;
            for (int i = 0; i < n; ++i) {
                anchos.push_back(h->sectionSize(i));
                pisos.push_back(std::min(anchos.back(), AnchoEncabezado(i)));
                sumaPisos += pisos.back();
            }
            // When even the header floors do not fit, each floor drops to 1, so total(1) equals n
            // and still fits.
            if (sumaPisos > disponible)
                std::fill(pisos.begin(), pisos.end(), 1);
            // Each column's width under a common cap C: its own width up to
            // C, never below its floor.
            const auto ancho = [&](int i, int tope) {
                return std::max(pisos[std::size_t(i)], std::min(anchos[std::size_t(i)], tope));
            };
            const auto total = [&](int tope) {
                long long t = 0;
                for (int i = 0; i < n; ++i)
                    t += ancho(i, tope);
                return t;
            };
            // The largest cap C with total(C) <= disponible (total grows with C).
            int bajo = 1, alto = *std::max_element(anchos.begin(), anchos.end());
            while (bajo < alto) {
                const int medio = bajo + (alto - bajo + 1) / 2;
                if (total(medio) <= disponible)
                    bajo = medio;
                else
                    alto = medio - 1;
            }
            // Only sections whose width changes are resized, which avoids needless sectionResized
            // signals.
            for (int i = 0; i < n; ++i)
                if (ancho(i, bajo) != anchos[std::size_t(i)])
                    h->resizeSection(i, ancho(i, bajo));
        }
        alinearCajas();
    } else {
        // A list that fits gets a window 280 twips wider than the list, but never narrower than
        // the layout's minimum.
        resize(std::max(anchoLista + TwipsToPixels(280), minimumSizeHint().width()), height());
    }
}

void Lib_FrmCons3::LeerAnchos()
{
    // Without the file nothing is read and the key stays as the query gave it
    // (the save at unload and "N&uevo" use it as well).
    const QString ruta = AnchosConsulta::RutaArchivo();
    if (!QFileInfo(ruta).isFile())
        return;
    // Stk_ma_articulos shares the widths of VT_MA_ARTICULOS, and because the key is changed, it is
    // also saved under that name.
    if (m_tablaConsulta.compare(QStringLiteral("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
        m_tablaConsulta = QStringLiteral("VT_MA_ARTICULOS");
    const auto registros = AnchosConsulta::LeerRegistros(ruta);
    if (!registros)
        return;
    QHeaderView* h = ListView1->horizontalHeader();
    // Every matching record is applied in file order, so a later record for the same table
    // overrides an earlier one.
    for (const AnchosConsulta::Registro& r : *registros) {
        if (r.Tabla.compare(m_tablaConsulta, Qt::CaseInsensitive) != 0)
            continue;
        QString anchos = r.Anchos;
        for (int i = 0; i < m_modelo->Columnas(); ++i) {
            const auto a = AnchosConsulta::TomarAncho(anchos);
            if (!a)
                return;     // a short record: the widths applied so far stay
            // Widths are stored in twips and converted to pixels here. Each resize also realigns
            // the boxes through sectionResized, even when a short record returns early.
            h->resizeSection(i, TwipsToPixels(*a));
        }
    }
    alinearCajas();
}

void Lib_FrmCons3::GrabarAnchos()
{
    // Nothing is saved unless GrabarCfg is set.
    if (!GrabarCfg)
        return;
    QVector<double> anchos;
    for (int i = 0; i < m_modelo->Columnas(); ++i)
        anchos << double(PixelsToTwips(ListView1->horizontalHeader()->sectionSize(i)));
    QString error;
    if (!AnchosConsulta::GrabarAnchos(AnchosConsulta::RutaArchivo(), m_tablaConsulta, anchos, &error))
        throw VBError(75, error.isEmpty() ? QStringLiteral("Error de acceso a ruta o archivo") : error);
}

void Lib_FrmCons3::Form_Unload()
{
    // The unload runs once, and widths are saved only if a load happened, so a window never loaded
    // does not write zero widths.
    if (m_descargado)
        return;
    m_descargado = true;
    UsarUDBC = false;
    try {
        if (m_cargado)
            GrabarAnchos();
    } catch (const VBError& e) {
        ui::MsgBox(e.Description, ui::vbCritical, QStringLiteral("Aviso al Operador"));
    }
    m_modelo->Limpiar();
}

int Lib_FrmCons3::Busqueda(int Clave, const QString& QueValor)
{
    // Clave is the column index, and any value of 0 or less searches column 0.
    const int col = Clave <= 0 ? 0 : Clave;
    const int r = m_modelo->Buscar(col, QueValor);
    if (r < 0)
        return 0;
    m_itemActual = r;
    // The return value is 1-based, with 0 for no match; a match at row 4 returns 5.
    return r + 1;
}

int Lib_FrmCons3::IndiceColumna(const QString& Columna) const
{
    const QString buscada = vb::Trim(Columna);
    // The search is a trimmed, case-insensitive compare against the headers. It returns the first
    // match 1-based, or 0 when no header matches.
    for (int i = 0; i < m_modelo->Columnas(); ++i)
        if (vb::Trim(m_modelo->Encabezado(i)).compare(buscada, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

int Lib_FrmCons3::FilaSeleccionada() const
{
    const auto* sel = ListView1->selectionModel();
    if (!sel)
        return -1;
    const QModelIndexList filas = sel->selectedRows();
    return filas.isEmpty() ? -1 : filas.first().row();
}

void Lib_FrmCons3::SeleccionarFila(int fila)
{
    // An out-of-range row, including any row of an empty list, leaves the selection as it is.
    if (fila < 0 || fila >= m_modelo->Filas())
        return;
    const QModelIndex i = m_modelo->index(fila, 0);
    ListView1->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(i);
}

void Lib_FrmCons3::CmbSearch_Change(int Index)
{
    // Changes before the first load are ignored, because the boxes already emit signals while they
    // are being set up.
    if (Index < 0 || Index >= CmbSearch.size() || !m_cargado)
        return;
    const int r = Busqueda(Index, vb::Trim(CmbSearch[Index]->currentText()));
    if (r != 0)
        SeleccionarFila(r - 1);
}

void Lib_FrmCons3::CmbSearch_KeyDown(int Index, int KeyCode, int /*Shift*/)
{
    if (Index < 0 || Index >= CmbSearch.size())
        return;
    QComboBox* caja = CmbSearch[Index];
    switch (KeyCode) {
    // Arrow and page keys hand the focus to the list, where the next key moves the selection.
    case vbKeyDown:
    case vbKeyUp:
    case vbKeyPageDown:
    case vbKeyPageUp:
        ListView1->setFocus();
        return;
    case vbKeyF5:
        break;
    default:
        return;
    }
    // F5: the same query on the server with a condition on this box's field.
    OnError::Ignore({[&] {
        const QString campo = clsUtilControles::CampoDe(caja);
        const QString tecleado = caja->currentText();
        PatronLike::Patron patron;
        if (CfgUsaConsultaLIKE) {
            // With LIKE on, the typed words form the pattern; otherwise the text is matched from
            // its start. In both cases the pattern comes from the text as typed.
            patron = PatronLike::Armar(tecleado, PatronLike::Modo::Palabras);
        } else {
            // The box shows the wildcard as the server reads it.
            caja->setEditText(gUtil().ReemplazaTexto(tecleado, QStringLiteral("*"), QStringLiteral("%")));
            patron = PatronLike::Armar(tecleado, PatronLike::Modo::Comienzo);
        }
        // The new condition is built from m_sqlBase. The box is cleared so the reload does not
        // search locally again with the same text. m_sqlOriginal is left alone, so "Nueva
        // Busqueda" undoes every F5.
        SQL = FiltroF5Lista(SQL, m_sqlBase, campo, PatronLike::Literal(patron, conexion()));
        caja->setEditText(QString());
        m_sqlBase = SQL;
        Form_Load();
    }});
}

void Lib_FrmCons3::cambiarCantidad(int fila, int col, const QString& texto, bool marcar)
{
    m_modelo->setTexto(fila, col, texto);
    m_modelo->setMarcada(fila, marcar);
}

void Lib_FrmCons3::ListView1_KeyDown(int KeyCode, int Shift, const QString& texto)
{
    const bool mayus = (Shift & vbShiftMask) != 0;
    OnError::Run(QStringLiteral("ListView1_KeyDown"), ManejoDeErroresRutina, {[&] {
        const int fila = FilaSeleccionada();
        // The quantity column is the one headed "**Cantidad**", as a 0-based index, or -1 when
        // there is none.
        const int colCantidad = IndiceColumna(QStringLiteral("**Cantidad**")) - 1;
        // Quantities need a selected row and a quantity column after the first.
        const bool hayCantidad = UsaCantidades && fila >= 0 && colCantidad > 0;
        if (KeyCode == vbKeySpace && CheckBoxes) {
            if (fila >= 0) m_modelo->setMarcada(fila, !m_modelo->Marcada(fila));
        } else if (KeyCode == vbKeyReturn) {
            CmdAceptar_Click();
        } else if (KeyCode == vbKeyInsert && mayus && UsaCantidades) {
            if (!hayCantidad) return;
            const QString r = ui::InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                           QStringLiteral("Carga de Datos"), m_modelo->Texto(fila, colCantidad));
            const double v = gUtil().ValorDoble(r);
            // For example, Shift+Insert with "3" stores "3.00" and ticks the row; an entry that
            // reads as 0 stores "0.00" but still ticks it.
            cambiarCantidad(fila, colCantidad,
                            v == 0 ? QStringLiteral("0.00")
                                   : vb::Format(v, QStringLiteral("########0.00")), true);
        } else if (KeyCode == vbKeyInsert && !mayus && UsaCantidades) {
            if (!hayCantidad) return;
            // Insert adds 1 and ticks the row, so "2.0" becomes "3.0".
            const double v = gUtil().ValorDoble(m_modelo->Texto(fila, colCantidad)) + 1;
            cambiarCantidad(fila, colCantidad, vb::Format(v, QStringLiteral("########0.0")), true);
        } else if (KeyCode == vbKeyDelete && !mayus && UsaCantidades) {
            if (!hayCantidad) return;
            const double v = gUtil().ValorDoble(m_modelo->Texto(fila, colCantidad)) - 1;
            // Delete subtracts 1. Reaching 0 or less stores "0.00" and unticks the row, so "1.0"
            // becomes "0.00" unticked and "3.0" becomes "2.0" still ticked.
            if (v <= 0)
                cambiarCantidad(fila, colCantidad, QStringLiteral("0.00"), false);
            else
                m_modelo->setTexto(fila, colCantidad, vb::Format(v, QStringLiteral("########0.0")));
        } else if ((KeyCode >= 47 && KeyCode <= 93) || (KeyCode == vbKeySpace && !CheckBoxes)
                   || KeyCode == vbKeyBack) {
            // Typing goes to the box that last had the focus, clamped to an existing box, so
            // typing in the list continues that box's search.
            QComboBox* caja = cajaBusqueda(std::clamp(m_indiceBusqueda, 0, int(CmbSearch.size()) - 1));
            QString actual = caja->currentText();
            if (KeyCode == vbKeyBack)
                actual.chop(1);
            else if (KeyCode == vbKeySpace)
                actual += u' ';
            else if (!texto.isEmpty() && texto.at(0).isPrint())
                actual += texto.toUpper();
            else
                actual += QChar(KeyCode);
            caja->setFocus();
            caja->setEditText(actual);
        } else if (!texto.isEmpty() && texto.at(0).isPrint() && KeyCode != vbKeySpace) {
            // Keypad and other printable keys go to the search box too.
            QComboBox* caja = cajaBusqueda(std::clamp(m_indiceBusqueda, 0, int(CmbSearch.size()) - 1));
            caja->setFocus();
            caja->setEditText(caja->currentText() + texto);
        }
    }});
}

void Lib_FrmCons3::ListView1_ColumnClick(int columna)
{
    if (columna < 0 || columna >= m_modelo->Columnas())
        return;
    m_ordenada = true;
    m_columnaOrden = columna;
    // The order flips on every click, even when a different column is clicked: ascending on column
    // 0 followed by a click on column 2 sorts column 2 descending.
    m_ordenActual = m_ordenActual == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_modelo->Ordenar(columna, m_ordenActual);
    ListView1->horizontalHeader()->setSortIndicatorShown(true);
    ListView1->horizontalHeader()->setSortIndicator(columna, m_ordenActual);
}

void Lib_FrmCons3::ListView1_DblClick()
{
    CmdAceptar_Click();
}

void Lib_FrmCons3::Form_KeyDown(int KeyCode, int /*Shift*/, bool* consumida)
{
    if (consumida) *consumida = false;
    // F12 is used only by article queries, and there it is consumed even when no row is selected.
    if (KeyCode != vbKeyF12 || !m_esArticulos)
        return;
    if (consumida) *consumida = true;
    const int fila = FilaSeleccionada();
    if (fila < 0)
        return;
    const int cCodigo = IndiceColumna(QStringLiteral("idarticulo"));
    const int cDesc = IndiceColumna(QStringLiteral("Descripcion"));
    const QString codigo = cCodigo > 0 ? m_modelo->Texto(fila, cCodigo - 1) : QString();
    const QString descripcion = cDesc > 0 ? m_modelo->Texto(fila, cDesc - 1) : QString();
    const int r = ui::MsgBox(QStringLiteral("Desea informar el articulo ") + vb::Trim(codigo) + u' '
                                 + vb::Trim(descripcion) + QStringLiteral("\r\ncomo un faltante de stock?"),
                             ui::vbQuestion + ui::vbYesNo, QStringLiteral("Atención!"));
    if (r != ui::vbYes)
        return;
    DB_Dll& db = gDB();
    const QString comilla = QStringLiteral("'");
    // Each value goes through SQLValue with a quote, and the code is fitted to 25 characters by
    // AjustaTexto before insertion.
    QString sql = QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values(")
                  + db.SQLValue(vb::Now(), comilla) + u',' + db.SQLValue(gUtil().AjustaTexto(codigo, 25), comilla)
                  + u',' + db.SQLValue(vb::Trim(descripcion), comilla) + u',' + db.SQLValue(db.gUsuario, comilla)
                  + u')';
    long afectadas = -1;
    db.EjecutaConsultaSQL(sql, &afectadas);
    // No affected row, including the initial -1 left unchanged, is reported to the operator as a
    // failure.
    if (afectadas < 1)
        ui::MsgBox(QStringLiteral("No se pudo informar el faltante de stock del articulo ") + vb::Trim(codigo)
                       + QStringLiteral(".\r\nIntente nuevamente."),
                   ui::vbExclamation, QStringLiteral("Atención!"));
}

QString Lib_FrmCons3::valorColumna(int fila, const QString& nombre, const QString& /*anterior*/) const
{
    // A name that is no column gives an empty value.
    const int c = IndiceColumna(nombre);
    return c > 0 ? m_modelo->Texto(fila, c - 1) : QString();
}

void Lib_FrmCons3::CmdAceptar_Click()
{
    OnError::Run(QStringLiteral("CmdAceptar_Click"), ManejoDeErroresRutina, {[&] {
        if (!Valores) Valores = NuevaColeccion();
        if (!CheckBoxes) {
            const int fila = FilaSeleccionada();
            // Accepting with no selected row closes the window and leaves ValorDevuelto and
            // Valores unchanged.
            if (fila < 0) {
                done(QDialog::Accepted);
                return;
            }
            QString valor;
            if (CmpsDevueltos) {
                for (const QString& nombre : *CmpsDevueltos) {
                    // Each requested column of the row is appended to Valores in the order given.
                    valor = valorColumna(fila, nombre, valor);
                    Valores->append(valor);
                }
            }
            // ValorDevuelto is the CampoDevuelto column, or, when that is blank, the last value of
            // CmpsDevueltos.
            if (!vb::Trim(CampoDevuelto).isEmpty())
                valor = valorColumna(fila, CampoDevuelto, valor);
            ValorDevuelto = valor;
        } else {
            // In the ticked mode a blank CampoDevuelto means the first column, and Valores gets
            // that column from each ticked row in the model's row order.
            if (vb::Trim(CampoDevuelto).isEmpty())
                CampoDevuelto = m_modelo->Encabezado(0);
            for (int f = 0; f < m_modelo->Filas(); ++f)
                if (m_modelo->Marcada(f))
                    Valores->append(valorColumna(f, CampoDevuelto, {}));
        }
        done(QDialog::Accepted);
    }});
}

void Lib_FrmCons3::CmdCancelar_Click()
{
    DescartaRespuesta();
    done(QDialog::Rejected);
}

void Lib_FrmCons3::CmdNueva_Click()
{
    OnError::Ignore({
        [&] { SQL = m_sqlOriginal; },
        [&] { Form_Load(); },
        [&] { if (!CmbSearch.isEmpty()) CmbSearch[0]->setFocus(); },
    });
}

QPair<QString, QString> Lib_FrmCons3::ProgramaMantenimiento(const QString& tabla)
{
    // Maps the queried table to the maintenance program to launch and its parameter. Any table not
    // listed goes to the general tables program with the table name as parameter.
    const QString t = vb::Trim(tabla);
    auto es = [&](const char* n) { return t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    const QString tablas = QStringLiteral("SHELL:MTablas.exe");
    const QString clientes = QStringLiteral("SHELL:MClientesProveedores.exe");
    if (es("V_TA_RUBROS") || es("V_TA_UNIDAD"))
        return {tablas, t};
    if (es("VT_CLIENTES"))
        return {clientes, QStringLiteral("1")};
    if (es("VT_PROVEEDORES"))
        return {clientes, QStringLiteral("0")};
    if (es("V_TA_Tecnicos"))
        return {QStringLiteral("SHELL:MTecnicos.exe"), QString()};
    if (es("V_TA_VENDEDORES"))
        return {QStringLiteral("SHELL:MVendedores.exe"), QString()};
    if (es("V_MA_ARTICULOS") || es("VT_MA_ARTICULOS"))
        return {QStringLiteral("SHELL:MArticulos.exe"), QString()};
    return {tablas, t};
}

void Lib_FrmCons3::CmdNuevo_Click()
{
    OnError::Ignore({[&] {
        // m_tablaConsulta is the name Form_Load took from the FROM clause, or the name LeerAnchos
        // replaced it with.
        const auto [programa, parametro] = ProgramaMantenimiento(m_tablaConsulta);
        ServiciosConsulta::IniciaPrograma(programa, parametro);
    }});
}

void Lib_FrmCons3::CmdTodos_Click()
{
    // Every row's tick is inverted rather than set, so a second press restores the earlier ticks.
    for (int f = 0; f < m_modelo->Filas(); ++f)
        m_modelo->setMarcada(f, !m_modelo->Marcada(f));
}

void Lib_FrmCons3::colorCaja(int i, bool foco)
{
    if (i < 0 || i >= CmbSearch.size())
        return;
    // &HFFFF00 (cyan) with the focus, &HFFFFFF (white) without.
    PaintFocus(*CmbSearch[i], foco, 0xFFFF00, 0xFFFFFF);
}

bool Lib_FrmCons3::eventFilter(QObject* o, QEvent* e)
{
    // Run as a slot is: an error its handlers raise is shown, and the key is spent.
    return window::Aplicacion::Protegido([&]() -> bool {
        // A key can come from the combo box or from its line edit, and both count as the same box.
        int caja = -1;
        for (int i = 0; i < CmbSearch.size(); ++i)
            if (o == CmbSearch[i] || o == CmbSearch[i]->lineEdit())
                caja = i;
        if (caja >= 0 && e->type() == QEvent::FocusIn) {
            // The index of the focused box is remembered, so keys typed in the list later go to
            // it.
            m_indiceBusqueda = caja;
            colorCaja(caja, true);
        } else if (caja >= 0 && e->type() == QEvent::FocusOut) {
            colorCaja(caja, false);
        }
        if (e->type() != QEvent::KeyPress || (caja < 0 && o != ListView1))
            return QDialog::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        // Focus-moving keys such as Tab keep their normal handling.
        if (MovesFocus(*k))
            return QDialog::eventFilter(o, e);
        const Key tecla = TranslateKey(*k);
        // The window sees every key first.
        bool consumida = false;
        // Form_KeyDown sees every key first, so F12 works from the boxes as well as from the list.
        Form_KeyDown(tecla.code, tecla.shift, &consumida);
        if (consumida)
            return true;
        if (tecla.code == vbKeyEscape) {
            CmdCancelar_Click();
            return true;
        }
        if (caja >= 0) {
            if (tecla.code == vbKeyReturn) {
                CmdAceptar_Click();
                return true;
            }
            // In a box, F5 reruns the query and the arrow and page keys move to the list; every
            // other key edits the box normally.
            if (tecla.code == vbKeyF5 || tecla.code == vbKeyDown || tecla.code == vbKeyUp || tecla.code == vbKeyPageDown
                || tecla.code == vbKeyPageUp) {
                CmbSearch_KeyDown(caja, tecla.code, tecla.shift);
                return true;
            }
            return QDialog::eventFilter(o, e);
        }
        // The list: arrows and page keys move in it as usual.
        switch (tecla.code) {
        case vbKeyUp: case vbKeyDown: case vbKeyPageUp: case vbKeyPageDown:
        case vbKeyHome: case vbKeyEnd: case vbKeyLeft: case vbKeyRight: case vbKeyTab:
            return QDialog::eventFilter(o, e);
        default:
            break;
        }
        // Every other list key is consumed here, so typing, Space, Insert and Delete never reach
        // the view's own handling.
        ListView1_KeyDown(tecla.code, tecla.shift, k->text());
        return true;
    });
}

void Lib_FrmCons3::keyPressEvent(QKeyEvent* e)
{
    // Run as a slot is: an error its handlers raise is shown, and the key is spent.
    window::Aplicacion::Maneja([&] {
        const Key tecla = TranslateKey(*e);
        bool consumida = false;
        Form_KeyDown(tecla.code, tecla.shift, &consumida);
        if (consumida)
            return;
        if (tecla.code == vbKeyEscape) {
            CmdCancelar_Click();
            return;
        }
        if (tecla.code == vbKeyReturn) {
            CmdAceptar_Click();
            return;
        }
        QDialog::keyPressEvent(e);
    });
}

void Lib_FrmCons3::showEvent(QShowEvent* e)
{
    // The operator types at once: the first search box has the focus.
    if (!CmbSearch.isEmpty())
        CmbSearch[0]->setFocus();
    QDialog::showEvent(e);
    // Wholly on the screen it opens on, whoever placed it.
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect zona = pantalla->availableGeometry();
        const QRect marco = frameGeometry();
        // For example, on a 1920 px wide area a 700 px frame at x 1500 moves to min(1500, 1220) =
        // 1220; a frame that starts left of the area moves to its left edge.
        const int x = std::max(zona.left(), std::min(marco.left(), zona.right() + 1 - marco.width()));
        const int y = std::max(zona.top(), std::min(marco.top(), zona.bottom() + 1 - marco.height()));
        if (x != marco.left() || y != marco.top())
            move(x, y);
    }
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // After a resize the boxes are realigned with the header sections.
    OnError::Ignore({[&] { alinearCajas(); }});
}

void Lib_FrmCons3::closeEvent(QCloseEvent* e)
{
    // The close box leaves the results as they are.
    QDialog::closeEvent(e);
}
