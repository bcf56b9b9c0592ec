#pragma once
// The program's connection object: one data connection (`gCnn`) with the
// parameters it was opened with, the result of the last opening and the
// administrator flag of the logged-in user, plus every operation through
// which the suite reaches the company database: opening and reopening,
// existence tests and single-value reads, statements and recordsets (with the
// "@Admin_" prefix, restricted views and the Oracle dialect applied on the
// way), SQL literals, schema checks and the object's own error routine.
//
// Statement texts are passed by reference and come back rewritten, as the
// callers rely on: a caller that reuses its variable uses the rewritten text.
// A temporary or a const text goes to overloads that work on a copy.
//
// Values that come from outside reach SQL only through SQLValue (quotes
// doubled); every operation here that puts a caller's value into a statement
// quotes it that way.
//
//   DB_Dll& db = gDB();
//   db.gServidor = "SRV1"; db.gDBName = "EMPRESA"; db.gUsuario = "sa";
//   db.OpenServerADODB(false, 3, {}, true, true);
//   if (!db.gOpenFlag) ... ;
//   ADODB::RecordsetPtr rs;
//   QString sql = "SELECT * FROM ta_usuarios WHERE nombre = " + db.SQLValue(nombre, "'");
//   db.AbrirRecordset(sql, rs);
//   if (!rs->Eof()) ... rs->Fields()["Administrador"].Value() ...;
//   db.CierraRecordset(rs);
#include "platform/runtime/VBError.h"
#include "platform/ado/ado.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class clsDialogoArchivo;
class clsUtil;

class DB_Dll {
public:
    DB_Dll();
    ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // ---- state (public variables) ----------------------------------------
    // The open-file dialog of OpenLocalADODB, created on first use.
    clsDialogoArchivo& CmdDlg();
    // Result of the last opening.
    bool gOpenFlag = false;
    // Jet: use gUserPassWord as the database password instead of asking.
    QVariant gIgnoraPassWord;
    // The connection, created on first use and never replaced.
    const ADODB::ConnectionPtr& gCnn();
    ADODB::RecordsetPtr glrcs;          // unused by the program
    QVariant gCursorLocation;           // unused by the program
    QString gProveedor;                 // provider name ("SQLOLEDB" when empty at opening)
    QString gDsn;                       // unused by the program
    QString gServidor;                  // server as typed; "#" anywhere marks Oracle
    QString gDBName;                    // database; Oracle: service; Jet: file path
    QString gUsuario;
    bool gEsAdmin = false;              // administrator: restricted views not applied
    QString gUserPassWord;
    QString gConnString;                // connection string of the last opening
    QString gExtended;                  // appended to built SQL Server and Jet strings
    QString gLogErr;                    // error log path; empty: ZJERR.LOG in the program folder
    bool ParametrosSQL = false;         // unused by the program
    qint16 gZJTimeOut = 0;              // unused by the program

    // ---- opening ---------------------------------------------------------
    // Opens a SQL Server (or, with "#" in gServidor, Oracle) connection;
    // the outcome is gOpenFlag.  With PideParametrosSQL the connection
    // dialog asks for the parameters first.
    void OpenServerADODB(bool PideParametrosSQL, long lCursor = ADODB::adUseClient,
                         const QString& ConnString = {}, bool ValidaAdmin = true,
                         bool MuestraError = true);
    // Closes and reopens the connection after it was lost; outcome gOpenFlag.
    // The command timeout, isolation level and default database in force
    // before are restored after a successful reopening.
    void ReintentaConectar();
    // Opens a Jet database file (gDBName, or chosen through CmdDlg).
    void OpenLocalADODB(const QString& ConnString = {}, const QString& CadenaID = {},
                        const QString& CadenaPWD = {});
    QString pJETOLEDB40() const { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    QString pJETOLEDB35() const { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    QString pSQLOLEDB() const { return QStringLiteral("SQLOLEDB"); }

    // The connection string OpenServerADODB builds from the parameters
    // (values quoted by the OLE DB rules when they need it).
    QString CadenaConexionServidor() const;

    // ---- existence tests and single-value reads --------------------------
    // Tipodato: ADO type number (8 text, 7 date, 3/4/5 number, other as is).
    // With Lrcs the caller's recordset is left open on the first row.
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                       ADODB::RecordsetPtr* Lrcs = nullptr, const QVariant& Tipodato = 8,
                       const QString& Condicion = {}, bool SoloLectura = true);
    // The same on the shared instance's connection, without rewrites.
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                         ADODB::RecordsetPtr* Lrcs = nullptr, const QVariant& Tipodato = 8,
                         const QString& Condicion = {}, bool SoloLectura = true);
    // Text of CampoDevuelto of the first matching row; "" when none matches;
    // an invalid QVariant when the connection could not be reopened.
    QVariant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                        const QString& Campo, const QVariant& Tipodato = 8, const QString& Condicion = {},
                        bool UsaTrim = true, bool IgnoraError = false);
    // Largest value (double; text when tipo is 7); invalid when no row.
    // Condicion == nullptr: omitted.  The article rule may append to it.
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& tipo = {},
                         QString* Condicion = nullptr);
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& tipo,
                         const QString& Condicion);
    QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& tipo = {},
                         const QString* Condicion = nullptr);
    QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& tipo,
                         const QString& Condicion);
    double BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant& tipo = {},
                             const QString& Condicion = {});

    // ---- field types, closing, object names ------------------------------
    static bool adodate(const QVariant& Qtype);
    static bool ADOText(const QVariant& Qtype);
    static bool ADONumeric(const QVariant& Qtype);
    static bool ADOCurrency(const QVariant& Qtype);
    static bool ADOBoolean(const QVariant& Qtype);
    static QString ADOComilla(const QVariant& Qtype);
    // Closes the recordset when open (an unfinished edit is cancelled, never saved).
    void CierraRecordset(ADODB::RecordsetPtr& LrcsTemp);
    void CierraRecordset(const ADODB::RecordsetPtr& LrcsTemp);
    // Empty operations.
    void QConsulta(const QVariant& TB = {}, const QVariant& Rsp = {}, const QVariant& Cl1 = {},
                   const QVariant& Cl2 = {}, const QVariant& CmpDisplay = {}, const QVariant& SQLWHERE = {});
    void QGridConsulta(const QVariant& Sentencia = {}, const QVariant& CampoDevuelto1 = {},
                       const QVariant& gCnnString = {}, const QVariant& CampoDevuelto2 = {},
                       const QVariant& CampoDevuelto3 = {});
    // rsName may be changed (see StripOwner).
    static QString stSTF(QString& rsName, qint16 rnPart);
    static QString AddBrackets(const QString& rObjName);
    static QString StripConnect(const QString& rsTblName);
    static QString StripBrackets(const QString& rsObjName);
    // Removes the owner part in place and returns the result.
    static QString StripOwner(QString& rsTblName);
    static QString StripFileName(const QString& rsFileName);

    // ---- statements and recordsets ---------------------------------------
    // Runs a statement; every failure is silent.  RecordsAffected / Lrcs may
    // be null; when Lrcs is given it receives the returned recordset.  When
    // Fallo is given it receives the failure (number 0 when none), for a
    // caller that must tell a statement that never ran (a closed connection
    // leaves nothing in the error list) from one that did.
    void EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr,
                            ADODB::RecordsetPtr* Lrcs = nullptr, VBError* Fallo = nullptr);
    void EjecutaConsultaSQL(QString&& SentenciaSQL, long* RecordsAffected = nullptr,
                            ADODB::RecordsetPtr* Lrcs = nullptr, VBError* Fallo = nullptr);
    void EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected = nullptr,
                            ADODB::RecordsetPtr* Lrcs = nullptr, VBError* Fallo = nullptr);
    // The same; unexpected failures are shown ("Aviso al operador!!!").
    void EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr,
                             ADODB::RecordsetPtr* Lrcs = nullptr);
    void EjecutaConsultaRSQL(QString&& SentenciaSQL, long* RecordsAffected = nullptr,
                             ADODB::RecordsetPtr* Lrcs = nullptr);
    void EjecutaConsultaRSQL(const QString& SentenciaSQL, long* RecordsAffected = nullptr,
                             ADODB::RecordsetPtr* Lrcs = nullptr);
    // Opens Lrcs (created when null) on the query; a lost connection (its
    // link gone: SQLSTATE class 08) is reopened and the opening run again;
    // the operator may end the program.  Inside a transaction the connection
    // is never reopened: the failure is raised to the caller.  Any other
    // failure (a lock time-out, a damaged file) goes to the error routine.
    void AbrirRecordset(QString& SentenciaSQL, ADODB::RecordsetPtr& Lrcs,
                        const ADODB::ConnectionPtr& Conexionactiva = {},
                        long CursorType = ADODB::adOpenForwardOnly, long LockType = ADODB::adLockReadOnly,
                        long Options = ADODB::adCmdUnspecified, bool ConvOracle = true);
    void AbrirRecordset(QString&& SentenciaSQL, ADODB::RecordsetPtr& Lrcs,
                        const ADODB::ConnectionPtr& Conexionactiva = {},
                        long CursorType = ADODB::adOpenForwardOnly, long LockType = ADODB::adLockReadOnly,
                        long Options = ADODB::adCmdUnspecified, bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, ADODB::RecordsetPtr& Lrcs,
                        const ADODB::ConnectionPtr& Conexionactiva = {},
                        long CursorType = ADODB::adOpenForwardOnly, long LockType = ADODB::adLockReadOnly,
                        long Options = ADODB::adCmdUnspecified, bool ConvOracle = true);

    // ---- dialects ----------------------------------------------------------
    // The statement in the Oracle dialect (unchanged on other connections).
    QString ORACLE_Dicc(const QString& texto);
    // Restricted views for users who are not administrators; "@Admin_" removed.
    QString SS_TSinonimos(const QString& texto);

    // ---- literals and schema ----------------------------------------------
    // tipo "@": number with "." ("0" for null); "'": quoted text, quotes
    // doubled, dates as an unambiguous literal ("NULL" for null); other: as is.
    QString SQLValue(const QVariant& Valor, const QString& tipo);
    void AddField(const QString& Tabla, const QString& Campo, const QString& tipo, bool PermiteNulos,
                  const QVariant& ValorDefault = {});
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar = false,
                    const QString& tipo = {}, bool PermiteNulos = true, const QVariant& ValorDefault = {});

    // ---- error routine ----------------------------------------------------
    QString ArchivoErrores() const { return gLogErr; }
    void setArchivoErrores(const QVariant& v) { gLogErr = v.toString(); }
    // Shows the error (style Botones, default 18), appends the answered error
    // to the log and returns the answer; 0 without a box for error number 0.
    // A null Rutina means "not given".
    int TratamientoErrores(const VBError& CodErr, int Botones = 18, const QString& Rutina = QString());

    // How the run ends when the connection cannot be opened or is lost and
    // the operator gives up (the default ends the process at once with exit
    // status kSalidaSinConexion; tests replace it with one that throws).
    static std::function<void()>& FinPrograma();
    static constexpr int kSalidaSinConexion = 1;

    // Whether the login restricts non-administrators to the confidential
    // views ("SS_CONFIDENCIALIDAD"). The start-up installs the login's flag;
    // until then no view is restricted.
    static std::function<bool()>& Confidencialidad();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    clsUtil& util();
};

// Closes a read-only recordset when the scope ends, however it ends; a
// failure to close it is not reported (closing what was only read changes
// nothing).
//
//   ADODB::RecordsetPtr rs;
//   const RecordsetCerradoAlSalir cierra{db, rs};
//   db.AbrirRecordset(sql, rs);
struct RecordsetCerradoAlSalir {
    DB_Dll& db;
    ADODB::RecordsetPtr& rs;
    ~RecordsetCerradoAlSalir()
    {
        try {
            if (rs) db.CierraRecordset(rs);
        } catch (...) {
        }
    }
};

// The three connection objects of the run, each created on first use and
// kept to the end: the main connection, the statistics connection and the
// lookup window's alternative connection.
DB_Dll& gDB();
DB_Dll& gDBEstadisticas();
DB_Dll& gDBConsultas();
