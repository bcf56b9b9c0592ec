/*
 * Both VAT rules compare fixed codes: the customer's trimmed text code and the company's integer
 * condition.
 */
#include "startup/CondicionesIVA.h"

bool PagaRecargoIVA(QStringView condicionCliente)
{
    const QStringView c = condicionCliente.trimmed();
    return c == u"2" || c == u"6";
}

bool EmpresaSinIVA(int condicionEmpresa) { return condicionEmpresa == 5 || condicionEmpresa == 7; }
