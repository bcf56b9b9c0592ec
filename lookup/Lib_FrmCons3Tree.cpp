/*
 * Builds a tree-shaped lookup window from one query. Each row becomes a node under a root, a
 * single search box selects the first matching node, and Accept returns the picked row's value or,
 * with check boxes, every checked code. Form_Load (run by Cargar when not yet loaded) clears the
 * tree and calls armar, which uses the family builder when the query names v_ta_familias and the
 * prefix builder otherwise. Nodes are kept in insertion order in m_nodos and by case-folded key in
 * m_porClave; each key is "A" plus the row's code, and the root's key is "A" alone. While
 * m_armando is raised, changes the code makes itself do not start mark propagation.
 */
#include "lookup/Lib_FrmCons3Tree.h"

#include "database/DB_Dll.h"
#include "lookup/PatronLike.h"
#include "lookup/SentenciaConsulta.h"
#include "platform/window/Aplicacion.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/ModErrores.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Protegido.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data role that holds a node's key ("A" + code), read back by ClaveDe.
constexpr int RolClave = Qt::UserRole + 1;
constexpr int ProfundidadMarcas = 6;   // levels below a clicked node that follow its mark

// Case-insensitive substring test, used to spot the family view in SQL.
bool Contiene(const QString& s, const char* t)
{
    return s.contains(QLatin1String(t), Qt::CaseInsensitive);
}
} // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
    setWindowTitle(QStringLiteral("Consulta..."));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    auto* campos = new QVBoxLayout(picFields);
    campos->setContentsMargins(0, 0, 0, 0);
    auto* caja = new QComboBox(picFields);
    caja->setObjectName(QStringLiteral("CmbSearch_0"));
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    caja->setProperty("DataField", QStringLiteral("Descripcion"));
    // Both the combo and its line edit are filtered, because key presses reach whichever of them
    // has focus; eventFilter checks for either.
    caja->installEventFilter(this);
    if (caja->lineEdit()) caja->lineEdit()->installEventFilter(this);
    CmbSearch.push_back(caja);
    lblFieldName = new QLabel(picFields);
    lblFieldName->setObjectName(QStringLiteral("lblFieldName"));
    lblFieldName->hide();
    TreeV = new QTreeWidget(picFields);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setHeaderHidden(true);
    TreeV->setRootIsDecorated(true);
    campos->addWidget(caja);
    campos->addWidget(TreeV, 1);
    raiz->addWidget(picFields, 1);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* abajo = new QHBoxLayout(Frame1);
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
    // No button is default or auto-default, so Enter is not swallowed by a default button;
    // EnterClicksFocusedButton and the key handlers decide what Enter does.
    for (QPushButton* b : {CmdAceptar, CmdCancelar, CmdNueva}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(CmdAceptar, &QPushButton::clicked, this, window::Protegido([this] { CmdAceptar_Click(); }));
    connect(CmdCancelar, &QPushButton::clicked, this, window::Protegido([this] { CmdCancelar_Click(); }));
    connect(CmdNueva, &QPushButton::clicked, this, window::Protegido([this] { CmdNueva_Click(); }));
    connect(TreeV, &QTreeWidget::itemDoubleClicked, this, window::Protegido([this] { TreeV_DblClick(); }));
    // Only column-0 changes made by the operator propagate marks. armar, limpiar, MarcarNodo and
    // TreeV_NodeCheck raise m_armando so their own check changes do not re-enter here.
    connect(TreeV, &QTreeWidget::itemChanged, this, window::Protegido([this](QTreeWidgetItem* n, int col) {
        if (!m_armando && col == 0) TreeV_NodeCheck(n);
    }));
    connect(caja, &QComboBox::editTextChanged, this, window::Protegido([this] { CmbSearch_Change(); }));
    connect(caja, &QComboBox::activated, this, window::Protegido([this] { CmbSearch_Change(); }));
    resize(420, 480);
    window::EnterClicksFocusedButton(*this);
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

// Third column [relative] is the greatest IdFamilia that sorts below the row's id and has a
// shorter trimmed length. armar uses it as the parent key, and NULL means the node hangs from the
// root.
QString Lib_FrmCons3Tree::SentenciaFamilias()
{
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ")
           + QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ")
           + QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) ")
           + QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia");
}

QString Lib_FrmCons3Tree::ClaveDe(const QTreeWidgetItem* n)
{
    return n ? n->data(0, RolClave).toString() : QString();
}

// Drops the leading "A" of the key, so the root node yields an empty code.
QString Lib_FrmCons3Tree::CodigoDe(const QTreeWidgetItem* n)
{
    return ClaveDe(n).mid(1);
}

QTreeWidgetItem* Lib_FrmCons3Tree::Nodo(const QString& clave) const
{
    return m_porClave.value(clave.toCaseFolded(), nullptr);
}

// Falls back to the current item when nothing is selected; may return null.
QTreeWidgetItem* Lib_FrmCons3Tree::NodoSeleccionado() const
{
    const auto sel = TreeV->selectedItems();
    return sel.isEmpty() ? TreeV->currentItem() : sel.first();
}

// m_armando guards the clear, but limpiar lowers it on exit, so callers that need it raised must
// set it again afterwards.
void Lib_FrmCons3Tree::limpiar()
{
    m_armando = true;
    TreeV->clear();
    m_nodos.clear();
    m_porClave.clear();
    m_armando = false;
}

// Keys are unique regardless of case: a second "a01" after "A01" raises error 35602, which the
// caller's OnError::Run handles.
QTreeWidgetItem* Lib_FrmCons3Tree::agregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto)
{
    const QString k = clave.toCaseFolded();
    if (m_porClave.contains(k))
        throw VBError(35602);
    QTreeWidgetItem* n = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(TreeV);
    n->setText(0, texto);
    n->setData(0, RolClave, clave);
    if (CheckBoxes) {
        n->setFlags(n->flags() | Qt::ItemIsUserCheckable);
        n->setCheckState(0, Qt::Unchecked);
    }
    m_nodos.push_back(n);
    m_porClave.insert(k, n);
    return n;
}

DB_Dll& Lib_FrmCons3Tree::conexion() const
{
    return gDB();
}

void Lib_FrmCons3Tree::Cargar()
{
    if (!m_cargado)
        Form_Load();
}

// m_sqlBase keeps the first query, and F5 updates it. Later reloads through F5 or CmdNueva do not
// overwrite it here.
void Lib_FrmCons3Tree::Form_Load()
{
    m_cargado = true;
    if (m_sqlBase.isEmpty())
        m_sqlBase = SQL;
    OnError::Run(QStringLiteral("FORM_LOAD"), ManejoDeErroresRutina, {
        [&] { Valores = NuevaColeccion(); },
        [&] { limpiar(); },
        [&] { armar(Contiene(SQL, "v_ta_familias") ? Constructor::Familias : Constructor::Automatico); },
    });
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias()
{
    armar(Constructor::Familias);
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico()
{
    armar(Constructor::Automatico);
}

// The query is read whole into memory, then nodes are added row by row. A failing row is handled
// by ManejoDeErroresRutina, and when OnError::Run reports the step incomplete, the remaining rows
// are skipped.
void Lib_FrmCons3Tree::armar(Constructor c)
{
    const QString rutina = c == Constructor::Familias ? QStringLiteral("ArmarTreeVFamilias")
                                                      : QStringLiteral("ArmarTreeVAutomatico");
    // The family builder always replaces SQL with its own query. That query still contains
    // V_TA_FAMILIAS, so a later CmdNueva picks this builder again.
    if (c == Constructor::Familias)
        SQL = SentenciaFamilias();
    ADODB::RecordsetPtr rs;
    QVector<QVector<QVariant>> filas;
    bool vacio = false;
    m_armando = true;
    // The first step calls limpiar, which lowers m_armando, so it is raised again; otherwise the
    // root's insertion could fire itemChanged handling.
    const bool completo = OnError::Run(rutina, ManejoDeErroresRutina, {
        [&] { limpiar(); m_armando = true; },
        [&] {
            QTreeWidgetItem* raiz = agregarNodo(nullptr, QStringLiteral("A"), QStringLiteral("Consulta..."));
            raiz->setExpanded(true);
        },
        [&] {
            DB_Dll& db = conexion();
            db.AbrirRecordset(SQL, rs, db.gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly,
                              ADODB::adCmdUnspecified, true);
        },
        [&] {
            // A missing, closed or empty recordset counts as an empty result: the tree keeps only
            // the root.
            vacio = !rs || rs->State() == ADODB::adStateClosed || (rs->Bof() && rs->Eof());
            if (vacio) return;
            // Moving to the last row and back before RecordCount appears meant to make the count
            // available. GetRows then returns column-major data: filas[col][row].
            rs->MoveFirst();
            rs->MoveLast();
            rs->MoveFirst();
            filas = rs->GetRows(rs->RecordCount());
        },
    });
    // The recordset is closed whether or not the steps above succeeded.
    if (rs) {
        conexion().CierraRecordset(rs);
        rs.reset();
    }
    if (!completo || vacio || filas.isEmpty()) {
        m_armando = false;
        return;
    }
    // Row count comes from the first column's length, because filas is indexed by column first.
    const int cantidad = int(filas[0].size());
    for (int r = 0; r < cantidad; ++r) {
        const bool sigue = OnError::Run(rutina, ManejoDeErroresRutina, {[&] {
            const QVariant vc = filas[0][r];
            // A NULL code raises error 94 for that row instead of making a node with an empty key.
            if (!vc.isValid() || vc.isNull())
                throw VBError(94);
            const QString codigo = gUtil().TextoCampo(vc);
            const QString desc = filas.size() > 1 ? gUtil().TextoCampo(filas[1][r]) : QString();
            const QString clave = u'A' + codigo;
            QTreeWidgetItem* padre = nullptr;
            if (c == Constructor::Familias) {
                const QVariant rel = filas.size() > 2 ? filas[2][r] : QVariant();
                // A NULL relative means a top-level family under the root (m_nodos.first()). A
                // relative not yet in the tree raises 35601, so parents must come before children
                // in the row order (the query orders by IdFamilia).
                if (!rel.isValid() || rel.isNull()) {
                    padre = m_nodos.first();
                } else {
                    padre = Nodo(u'A' + gUtil().TextoCampo(rel));
                    if (!padre) throw VBError(35601);
                }
            } else {
                // The longest key already in the tree that begins the new key;
                // the root "A" always does.
                const QString k = clave.toCaseFolded();
                // Example: with "A01" in the tree, key "A0102" tries "a010", then "a01", and hangs
                // under A01. Trying a length of one character last guarantees a match on the root.
                for (qsizetype len = k.size() - 1; len >= 1 && !padre; --len)
                    padre = m_porClave.value(k.left(len), nullptr);
            }
            agregarNodo(padre, clave, codigo + QStringLiteral(" - ") + desc);
        }});
        if (!sigue)
            break;
    }
    m_armando = false;
}

// Scans nodes in insertion order and selects only the first match. Text with a hyphen is split at
// the first '-' and either trimmed side may match, so "01 - Tornillos" matches "01" and "torn".
// Empty search text matches the root "Consulta...".
void Lib_FrmCons3Tree::CmbSearch_Change()
{
    const QString buscado = CmbSearch[0]->currentText();
    for (QTreeWidgetItem* n : m_nodos) {
        const QString t = n->text(0);
        const qsizetype guion = t.indexOf(u'-');
        bool coincide;
        if (guion < 0) {
            coincide = t.startsWith(buscado, Qt::CaseInsensitive);
        } else {
            coincide = vb::Trim(t.left(guion)).startsWith(buscado, Qt::CaseInsensitive)
                       || vb::Trim(t.mid(guion + 1)).startsWith(buscado, Qt::CaseInsensitive);
        }
        if (coincide) {
            TreeV->setCurrentItem(n);
            n->setSelected(true);
            TreeV->scrollToItem(n);
            return;
        }
    }
}

// Arrow and page keys hand focus to the tree. F5 rebuilds the query with a "contains" filter on
// the typed text and reloads; any error in that F5 path is ignored.
void Lib_FrmCons3Tree::CmbSearch_KeyDown(int KeyCode, int /*Shift*/)
{
    switch (KeyCode) {
    case window::vbKeyDown: case window::vbKeyUp: case window::vbKeyPageDown: case window::vbKeyPageUp:
        TreeV->setFocus();
        return;
    case window::vbKeyF5:
        break;
    default:
        return;
    }
    OnError::Ignore({[&] {
        CmbSearch[0]->setProperty("DataField", QStringLiteral("Descripcion"));
        const auto patron = PatronLike::Armar(CmbSearch[0]->currentText(), PatronLike::Modo::Contiene);
        SQL = FiltroF5Arbol(SQL, m_sqlBase, PatronLike::Literal(patron, conexion()));
        CmbSearch[0]->setEditText(QString());
        // The filtered query becomes the new base, so a second F5 filters on top of it through
        // FiltroF5Arbol.
        m_sqlBase = SQL;
        Form_Load();
    }});
}

void Lib_FrmCons3Tree::CmdNueva_Click()
{
    armar(Contiene(SQL, "v_ta_familias") ? Constructor::Familias : Constructor::Automatico);
}

// Looks the code up in tabla by campo and returns the CampoDevuelto column of the found row.
// *hallado reports whether it exists, and the value is empty when not found.
QString Lib_FrmCons3Tree::buscarValor(const QString& codigo, const QString& tabla, const QString& campo,
                                      bool* hallado)
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    *hallado = db.ExisteEnTabla(tabla, codigo, campo, &rs, 8, {}, true);
    QString valor;
    if (*hallado && rs && rs->State() != ADODB::adStateClosed && !rs->Eof())
        valor = gUtil().TextoCampo(rs->Fields()[vb::Trim(CampoDevuelto)]);
    if (rs)
        db.CierraRecordset(rs);
    return valor;
}

// Dispatch depends on the trimmed CampoDevuelto, compared without case: IDFAMILIA, IDPOSICION,
// CODIGO, or anything else.
void Lib_FrmCons3Tree::CmdAceptar_Click()
{
    const QString campo = vb::Trim(CampoDevuelto);
    auto es = [&](const char* n) { return campo.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    OnError::Run(QStringLiteral("CmdAceptar_Click"), ManejoDeErroresRutina, {[&] {
        if (!Valores) Valores = NuevaColeccion();
        // In check-box mode every checked node is collected and the window always closes as
        // accepted, even with nothing checked. For a field outside the three names, nothing is
        // appended.
        if (CheckBoxes) {
            for (QTreeWidgetItem* n : m_nodos) {
                if (n->checkState(0) != Qt::Checked)
                    continue;
                const QString codigo = CodigoDe(n);
                // Family and code lookups return the node's code as is. Positions are checked in
                // MA_POSICIONES and added only when found.
                if (es("IDFAMILIA") || es("CODIGO")) {
                    Valores->append(vb::Trim(codigo));
                } else if (es("IDPOSICION")) {
                    bool hallado = false;
                    const QString v = buscarValor(codigo, QStringLiteral("MA_POSICIONES"),
                                                  QStringLiteral("IDPOSICION"), &hallado);
                    if (hallado) Valores->append(v);
                }
            }
            done(QDialog::Accepted);
            return;
        }
        QTreeWidgetItem* n = NodoSeleccionado();
        if (!n)
            return;     // nothing picked yet: the window stays open
        const QString codigo = CodigoDe(n);
        bool hallado = false;
        QString valor;
        if (es("IDFAMILIA")) {
            valor = buscarValor(codigo, QStringLiteral("@admin_V_TA_FAMILIAS"), QStringLiteral("IDFAMILIA"), &hallado);
        } else if (es("IDPOSICION")) {
            valor = buscarValor(codigo, QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"), &hallado);
        } else if (es("CODIGO")) {
            // A code is first sought as a cost centre (TA_CCOSTO), then as an account
            // (MA_CUENTAS).
            valor = buscarValor(codigo, QStringLiteral("TA_CCOSTO"), QStringLiteral("CODIGO"), &hallado);
            if (!hallado)
                valor = buscarValor(codigo, QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO"), &hallado);
        } else {
            // For any other return field, the window closes as accepted without touching
            // ValorDevuelto.
            done(QDialog::Accepted);
            return;
        }
        // A code that is not found still accepts the window, with an empty ValorDevuelto.
        ValorDevuelto = hallado ? valor : QString();
        done(QDialog::Accepted);
    }});
}

void Lib_FrmCons3Tree::CmdCancelar_Click()
{
    DescartaRespuesta();
    done(QDialog::Rejected);
}

void Lib_FrmCons3Tree::TreeV_DblClick()
{
    CmdAceptar_Click();
}

// Sets the mark silently, then propagates it once by calling TreeV_NodeCheck directly, since the
// guard suppressed the itemChanged path.
void Lib_FrmCons3Tree::MarcarNodo(QTreeWidgetItem* n, bool marcado)
{
    if (!n) return;
    m_armando = true;
    n->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    m_armando = false;
    TreeV_NodeCheck(n);
}

// Propagation is breadth-first and limited by ProfundidadMarcas. Example: a node at depth 1 passes
// its mark down to depth 7, and nodes deeper than that keep their own marks. Parents are never
// updated.
void Lib_FrmCons3Tree::TreeV_NodeCheck(QTreeWidgetItem* n)
{
    if (!n) return;
    m_armando = true;
    // Level by level, each descendant takes its parent's mark, down to six
    // levels below the clicked node.
    QVector<QTreeWidgetItem*> nivel{n};
    // Each level copies from p after p was set in the previous pass, so the clicked node's state
    // flows down unchanged.
    for (int profundidad = 0; profundidad < ProfundidadMarcas && !nivel.isEmpty(); ++profundidad) {
        QVector<QTreeWidgetItem*> siguiente;
        for (QTreeWidgetItem* p : nivel) {
            for (int i = 0; i < p->childCount(); ++i) {
                QTreeWidgetItem* h = p->child(i);
                h->setCheckState(0, p->checkState(0));
                siguiente.push_back(h);
            }
        }
        nivel = std::move(siguiente);
    }
    m_armando = false;
}

// Only a VBError from clearing is caught and shown; the tree is emptied without saving anything.
void Lib_FrmCons3Tree::Form_Unload()
{
    try {
        limpiar();
    } catch (const VBError& e) {
        ui::MsgBox(e.Description, ui::vbCritical, QStringLiteral("Aviso al Operador"));
    }
}

bool Lib_FrmCons3Tree::eventFilter(QObject* o, QEvent* e)
{
    // Run as a slot is: an error its handlers raise is shown, and the key is spent.
    return window::Aplicacion::Protegido([&]() -> bool {
        // Only key presses in the search box are handled here; everything else follows normal
        // dispatch.
        const bool caja = o == CmbSearch[0] || o == CmbSearch[0]->lineEdit();
        if (!caja || e->type() != QEvent::KeyPress)
            return QDialog::eventFilter(o, e);
        const auto& k = static_cast<const QKeyEvent&>(*e);
        // Tab and other focus keys keep their normal meaning, so Enter and Esc below do not steal
        // them.
        if (window::MovesFocus(k))
            return QDialog::eventFilter(o, e);
        const window::Key tecla = window::TranslateKey(k);
        // Returning true spends the key, so the combo never sees Enter, Esc, the arrows or F5.
        switch (tecla.code) {
        case window::vbKeyReturn: CmdAceptar_Click(); return true;
        case window::vbKeyEscape: CmdCancelar_Click(); return true;
        case window::vbKeyDown:
        case window::vbKeyUp:
        case window::vbKeyPageDown:
        case window::vbKeyPageUp:
        case window::vbKeyF5: CmbSearch_KeyDown(tecla.code, tecla.shift); return true;
        default: return QDialog::eventFilter(o, e);
        }
    });
}

// Handles Enter and Esc when focus is outside the search box, for example in the tree; other keys
// go to QDialog.
void Lib_FrmCons3Tree::keyPressEvent(QKeyEvent* e)
{
    // Run as a slot is: an error its handlers raise is shown, and the key is spent.
    window::Aplicacion::Maneja([&] {
        const int codigo = window::TranslateKey(*e).code;
        if (codigo == window::vbKeyEscape) {
            CmdCancelar_Click();
            return;
        }
        if (codigo == window::vbKeyReturn) {
            CmdAceptar_Click();
            return;
        }
        QDialog::keyPressEvent(e);
    });
}
