#pragma once
// The totals and payment window's public properties: what the totals engine
// writes before the window is used and reads back after it hides. They are
// plain members, so that an engine can set and read them (and a test can
// check them) without a window ever being built; the window's controls and
// behaviour stand on top of this part.
//
//   FrmMvVentasTotales& w = totales.FrmMvVTotales();   // created on first use, never loaded here
//   w.pCondicionIVA = CondivaCliente;
//   ...
//   if (w.pAcepto) mTotal = w.pTotal;
#include "platform/runtime/Currency.h"

#include <QString>

class FrmMvVentasTotales {
public:
    QString pCtaPercepcionesOtras;
    bool PEnControladorFiscal = false;
    bool pesModificacion = false;
    QString pIdPercepIVA;
    QString pIdPercepIB;
    bool pNoHabilitarMediosDePago = false;
    bool pEsProveedores = false;
    bool pEsFacturaContado = false;
    Currency pParcial;
    Currency pTotalCobrarComanda;
    Currency pCotizacion;
    QString MpNombreEfectivo;
    QString MpNombreTarjeta;
    QString apTC;
    QString apCpte;
    double pDescuento = 0;
    double pDescuento1 = 0;
    double pDescuento2 = 0;
    double pDescuento3 = 0;
    Currency pImporteFCAnticipo;
    Currency pImporteDescuento;
    Currency pImporteDescuento1;
    Currency pImporteDescuento2;
    Currency pImporteDescuento3;
    Currency pSubtotal;
    QString pAlicIVA;
    QString pAlicIVARec;
    QString pAlicIVA1;
    QString pAlicIVA2;
    QString pAlicIVA3;
    Currency pImporteIVA;
    Currency pImporteIVARec;
    Currency pImporteIVA2;
    Currency pImporteIVA3;
    Currency pPercepcionOTRAS;
    Currency pPercepcionIVA;
    Currency pPercepcionIBrutos;
    Currency pPercepcionGan;
    Currency pImpuestoInterno;
    Currency pimpuestoITC;
    Currency pNetoGravado;
    Currency pNetoGravado1;
    Currency pNetoGravado2;
    Currency pNetoGravado3;
    Currency pNetoNoGravado;
    Currency pTotal;
    Currency pNetoGravado1CDto;
    Currency pNetoGravado2CDto;
    Currency pNetoGravado3CDto;
    QString pCondicionIVA;
    bool pAcepto = false;
    Currency pServiciosSinIVA;
    Currency pRepuestosSinIVA;
    Currency pOtrosSinIVA;
    bool pCargoMediosDePago = false;
    bool pImprimirRecibo = false;
    double PorcMDescuento1 = 0;
    double PorcMDescuento2 = 0;
    double PorcMDescuento3 = 0;
    double PorcMDescuento4 = 0;
    double PorcMDescuento5 = 0;
    Currency ImpMDescuento1;
    Currency ImpMDescuento2;
    Currency ImpMDescuento3;
    Currency ImpMDescuento4;
    Currency ImpMDescuento5;
    Currency mTotalDebitos;
    Currency mTotalCobrado;
    Currency mTotalCreditos;
    Currency mTotalDescuentos;
    Currency mTotalRetGan;
    Currency mTotalRetIB;
    Currency mTotalRetIVA;
    Currency mTotalRetOTRAS;
    Currency mTotalAnticipo;
    Currency pImporteIvaServicios;
    Currency pImporteIvaInsumos;
    Currency pImporteIvaOtrosC;
    Currency pNetoGravadoServicios;
    Currency pNetoGravadoInsumos;
    Currency pNetoGravadoOtrosC;
    Currency pNetoNOGravadoServicios;
    Currency pNetoNOGravadoInsumos;
    Currency pNetoNOGravadoOtrosC;
    QString pFechaCpte;
    bool pTotalManual = false;
    bool pTieneTasaIVADiferencial = false;
    bool YaPaso = false;
    QString TcCtrol;
};
