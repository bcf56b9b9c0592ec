#pragma once
// The lookup driver: the one entry point through which a window asks the
// operator to pick a row of a table or view.  The program holds one
// instance, gConsultas(), created on first use (after the main connection
// is open: the constructor reads configuration keys).
//
// Start-up, once the main connection is open:
//     Lib_ClsCons3& c = gConsultas();
//     c.gConnString = gDB().gConnString;
//     c.FijarMascaras(carpetaPrograma + "consultas.vlq");   // path + switch on
//
// A lookup:
//     Lib_ClsCons3& c = gConsultas();
//     c.CampoDevuelto = "CodigoOpcional";
//     c.CmpsDevueltos->append("Descripcion");          // optional
//     c.ConsultaSearch("MA_CUENTAS");                  // or a complete SELECT
//     QString codigo = c.ValorDevuelto.toString();     // "" when cancelled
//     Coleccion otros = c.Valores;                     // Nothing when cancelled
//
// A bare table name becomes a bounded SELECT (TOP "TopConsArt", default
// 1000) from its mask in the mask file or from the table's own columns; a
// complete SELECT is used as given (a Where goes before its ORDER BY / GROUP
// BY tail).  The list window (Lib_FrmCons3) or the tree window
// (Lib_FrmCons3Tree) is shown modally through ui::ShowModal.
#include "lookup/Coleccion.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class Lib_FrmCons3;
class Lib_FrmCons3Tree;

class Lib_ClsCons3 {
public:
    // Reads "MostrarStockenConsultas", "Stk_Nivel1".."Stk_Nivel4" and
    // "UsaConsultaLike" from the configuration table.
    Lib_ClsCons3();
    ~Lib_ClsCons3();
    Lib_ClsCons3(const Lib_ClsCons3&) = delete;
    Lib_ClsCons3& operator=(const Lib_ClsCons3&) = delete;

    // ---- public variables ------------------------------------------------
    QVariant StkNivel1 = 0, StkNivel2 = 0, StkNivel3 = 0, StkNivel4 = 0;
    QString MuestraStock;
    Coleccion CmpsDevueltos;
    Coleccion Valores;
    Coleccion Cantidades;
    bool Checks = false;
    QVariant ValorDevuelto;
    QString gConnString;
    QString gRutaMascaraConsultas;
    bool gUsarMascarasConsultas = false;
    bool UsaCantidades = false;
    QString CampoDevuelto;

    // The mask file and the switch that makes bare table names use it.
    void FijarMascaras(const QString& ruta, bool usar = true)
    {
        gRutaMascaraConsultas = ruta;
        gUsarMascarasConsultas = usar;
    }
    bool UsaBusquedaLike() const { return m_usaBusquedaLike; }

    // ---- lookups -------------------------------------------------------------
    // Every argument but SQL is by reference, as callers rely on: the driver
    // fills CampoBusqueda for a bare table name and rewrites Where; the
    // collection passed as CmpsDevueltos comes back emptied and the caller's
    // variable Nothing (the driver's own collection, passed through the
    // member, is emptied and kept).
    void ConsultaSearch(QString SQL, Coleccion& CmpsDevueltos, QString& Clave, QString& CampoBusqueda,
                        QString& Where, QString& SentenciaOpcional, bool& TreeView, QString& ValoresDefault);
    // The same with the driver's own CmpsDevueltos and empty options.
    void ConsultaSearch(const QString& SQL, bool TreeView = false);

    // The statement a lookup runs, without showing anything.  Where and
    // CampoBusqueda are changed as ConsultaSearch changes them.  Mensaje is
    // set when the table's mask cannot be used (no window is shown then).
    struct Armado {
        QString Sentencia;
        bool SinMascaraUtil = false;
    };
    Armado ArmarSentencia(const QString& SQL, QString& CampoBusqueda, QString& Where,
                          const QString& SentenciaOpcional);
    // The row limit of bare table names ("TopConsArt", 1000 when 0).
    qint64 LimiteFilas() const;

    // ---- option pickers ------------------------------------------------------
    // Options carry a flag in front: "1" starts ticked.  The ticked texts
    // (without the flag) come back in Valores; the result is always "".
    QString CheckOpciones(const QString& Titulo, const Coleccion& CmpsDevueltos, const QStringList& Opc);
    // The chosen option, "" when cancelled.
    QString MenuOpciones(const QString& Titulo, const QStringList& Opc);
    // The chosen line of a text file, "" when cancelled or missing.
    QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString& Separador = {});

private:
    QString mostrarOpciones(const QString& Titulo, const QStringList& filas, const QVector<bool>& marcas,
                            bool checks, bool devolverValores);
    bool m_usaBusquedaLike = false;
};

// The program's one lookup driver, created on first use.
Lib_ClsCons3& gConsultas();
