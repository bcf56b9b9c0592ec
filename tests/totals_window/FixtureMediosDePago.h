#pragma once
// The payments tab on the offscreen platform: the totals window's fixture
// with payment-means accounts (cash, card, cheques held in the portfolio, a
// credit note, a foreign currency), two banks and cheques in the portfolio,
// the window shown and active with its payment grid laid out, and the keys
// sent to whichever control has the focus, as the operator types them.
#include "FixtureTotales.h"

#include "database/DB_Dll.h"
#include "platform/window/FlexGridView.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

class FixtureMediosDePago : public FixtureTotales {
protected:
    void SetUp() override
    {
        FixtureTotales::SetUp();
        for (const char* sql : {
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda) "
                 "VALUES ('T.1.01', 'Caja', 'CJ', 'EF', '1')",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda, NoPideDatosTarjeta) "
                 "VALUES ('T.1.02', 'Visa', 'VI', 'TJ', '1', 1)",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda) "
                 "VALUES ('T.1.03', 'Cheques de terceros', 'CT', 'CH', '1')",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda) "
                 "VALUES ('T.1.04', 'Dólares', 'US', 'EF', '2')",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda) "
                 "VALUES ('T.2.01', 'Nota de crédito', 'NC', 'NC', '1')",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda) "
                 "VALUES ('T.1.05', 'Caja larga', 'CAJA000001', 'EF', '1')",
                 "INSERT INTO TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('0011', 'Banco Nación')",
                 "INSERT INTO TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('0072', 'Santander')",
                 "INSERT INTO MV_CHEQUES (CUENTA, CuentaOrigen, IdBanco, NroComprobanteBancario, IMPORTE, VENCIMIENTO, "
                 "Clearing) VALUES ('T.1.03', NULL, '0011', '0001-00012345', 1500, '2026-12-20 00:00:00', 48)",
                 "INSERT INTO MV_CHEQUES (CUENTA, CuentaOrigen, IdBanco, NroComprobanteBancario, IMPORTE, VENCIMIENTO, "
                 "Clearing) VALUES ('T.1.03', 'T.9.99', '0072', '777', 250.5, '2026-12-28 00:00:00', 24)",
                 "INSERT INTO MV_CHEQUES (CUENTA, CuentaOrigen, IdBanco, NroComprobanteBancario, IMPORTE, VENCIMIENTO, "
                 "Clearing) VALUES ('T.1.03', NULL, '0072', '0002-0003-4', 10, '2026-12-29 00:00:00', 72)",
             })
            gDB().gCnn()->Execute(QString::fromUtf8(sql));
    }

    // The window loaded with a document of 121, its payment grid laid out,
    // shown, active and on the payments tab with the grid's cursor on the
    // first payment line, column 0.
    static void Muestra(FrmMvVentasTotales& w)
    {
        MuestraDocumento(w);
        w.SSTab1->setCurrentIndex(1);
        w.MSFlexGrid2->setRow(1);
        w.MSFlexGrid2->setCol(0);
    }

    // The grid focused on a cell.
    static void EnCelda(FrmMvVentasTotales& w, int fila, int col)
    {
        w.MSFlexGrid2->setFocus();
        w.MSFlexGrid2->setRow(fila);
        w.MSFlexGrid2->setCol(col);
    }

    // Characters typed one by one into the focused control.
    static void Teclea(const QString& texto)
    {
        for (QChar c : texto) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            QTest::keyClick(foco, c.toLatin1());
        }
    }
    static void Tecla(Qt::Key k)
    {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, k);
    }
    static QString Celda(const FrmMvVentasTotales& w, int fila, int col) { return w.MSFlexGrid2->TextMatrix(fila, col); }
    static void Linea(FrmMvVentasTotales& w, int fila, const QString& codigo, const QString& importe)
    {
        if (w.MSFlexGrid2->Rows() <= fila)
            w.MSFlexGrid2->setRows(fila + 1);
        w.MSFlexGrid2->setTextMatrix(fila, 0, codigo);
        w.MSFlexGrid2->setTextMatrix(fila, 7, importe);
    }
};
