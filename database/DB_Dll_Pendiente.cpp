// Operations not yet written: they do nothing.
#include "database/DB_Dll.h"

// Leaves gOpenFlag false whatever the arguments, so any caller that tests it after opening sees no
// connection.
void DB_Dll::OpenServerADODB(bool, long, const QString&, bool, bool) { gOpenFlag = false; }
// Only clears gOpenFlag, so a caller that loops until the flag is set leaves only through its own
// way out.
void DB_Dll::ReintentaConectar() { gOpenFlag = false; }
void DB_Dll::OpenLocalADODB(const QString&, const QString&, const QString&) {}
QString DB_Dll::CadenaConexionServidor() const { return {}; }
// Both existence tests answer false and leave the caller's recordset pointer untouched.
bool DB_Dll::ExisteEnTabla(const QString&, const QString&, const QString&, ADODB::RecordsetPtr*, const QVariant&,
                           const QString&, bool) { return false; }
bool DB_Dll::ExisteEnTablaST(const QString&, const QString&, const QString&, ADODB::RecordsetPtr*, const QVariant&,
                             const QString&, bool) { return false; }
// Returns an invalid QVariant, the same answer the reading version gives when the connection is
// not open.
QVariant DB_Dll::DatosTabla(const QString&, const QString&, const QString&, const QString&, const QVariant&,
                            const QString&, bool, bool) { return {}; }
QVariant DB_Dll::BuscaMaximo(const QString&, const QString&, const QVariant&, QString*) { return {}; }
// The overloads taking a const reference copy or point to the condition and forward it, so they
// give the pointer form's answer.
QVariant DB_Dll::BuscaMaximo(const QString& t, const QString& c, const QVariant& tipo, const QString& cond)
{ QString k = cond; return BuscaMaximo(t, c, tipo, &k); }
QVariant DB_Dll::BuscaMinimo(const QString&, const QString&, const QVariant&, const QString*) { return {}; }
QVariant DB_Dll::BuscaMinimo(const QString& t, const QString& c, const QVariant& tipo, const QString& cond)
{ return BuscaMinimo(t, c, tipo, &cond); }
double DB_Dll::BuscaUltimoCodigo(const QString&, const QString&, const QVariant&, const QString&) { return 0; }
// Each of these type tests answers false for every value, and ADOComilla returns empty text.
bool DB_Dll::adodate(const QVariant&) { return false; }
bool DB_Dll::ADOText(const QVariant&) { return false; }
bool DB_Dll::ADONumeric(const QVariant&) { return false; }
bool DB_Dll::ADOCurrency(const QVariant&) { return false; }
bool DB_Dll::ADOBoolean(const QVariant&) { return false; }
QString DB_Dll::ADOComilla(const QVariant&) { return {}; }
// Both overloads leave the recordset as it is, open or closed.
void DB_Dll::CierraRecordset(ADODB::RecordsetPtr&) {}
void DB_Dll::CierraRecordset(const ADODB::RecordsetPtr&) {}
void DB_Dll::QConsulta(const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                       const QVariant&) {}
void DB_Dll::QGridConsulta(const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&) {}
// The name helpers return their input unchanged; StripFileName returns empty text.
QString DB_Dll::stSTF(QString& n, qint16) { return n; }
QString DB_Dll::AddBrackets(const QString& n) { return n; }
QString DB_Dll::StripConnect(const QString& n) { return n; }
QString DB_Dll::StripBrackets(const QString& n) { return n; }
QString DB_Dll::StripOwner(QString& n) { return n; }
QString DB_Dll::StripFileName(const QString&) { return {}; }
// The statement runners do nothing, so counts and recordset pointers keep whatever the caller set.
void DB_Dll::EjecutaConsultaSQL(QString&, long*, ADODB::RecordsetPtr*) {}
void DB_Dll::EjecutaConsultaSQL(QString&& s, long* r, ADODB::RecordsetPtr* l) { EjecutaConsultaSQL(s, r, l); }
void DB_Dll::EjecutaConsultaRSQL(QString&, long*, ADODB::RecordsetPtr*) {}
void DB_Dll::EjecutaConsultaRSQL(QString&& s, long* r, ADODB::RecordsetPtr* l) { EjecutaConsultaRSQL(s, r, l); }
void DB_Dll::AbrirRecordset(QString&, ADODB::RecordsetPtr&, const ADODB::ConnectionPtr&, long, long, long, bool) {}
void DB_Dll::AbrirRecordset(QString&& s, ADODB::RecordsetPtr& r, const ADODB::ConnectionPtr& c, long a, long b,
                            long o, bool v) { AbrirRecordset(s, r, c, a, b, o, v); }
// Both rewrites return the text unchanged, so statements built with them run as written.
QString DB_Dll::ORACLE_Dicc(const QString& t) { return t; }
QString DB_Dll::SS_TSinonimos(const QString& t) { return t; }
QString DB_Dll::SQLValue(const QVariant&, const QString&) { return {}; }
void DB_Dll::AddField(const QString&, const QString&, const QString&, bool, const QVariant&) {}
bool DB_Dll::ExisteTablaDB(const QString&) { return false; }
bool DB_Dll::ExisteCampoDB(const QString&, const QString&) { return false; }
// VerCampoDB answers true without looking at the schema, and TratamientoErrores answers 0 to every
// error.
bool DB_Dll::VerCampoDB(const QString&, const QString&, bool, const QString&, bool, const QVariant&) { return true; }
int DB_Dll::TratamientoErrores(const VBError&, int, const QString&) { return 0; }
