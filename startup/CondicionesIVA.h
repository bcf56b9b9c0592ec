#pragma once
// The two rules on VAT conditions that the totals engine and the totals
// window both take, each written once.
#include <QStringView>

// The customer pays the VAT surcharge: not registered for VAT, its
// condition code (blanks around it aside) "2" or "6".
bool PagaRecargoIVA(QStringView condicionCliente);

// The company charges no VAT on its sales: its condition 5 or 7.
bool EmpresaSinIVA(int condicionEmpresa);
