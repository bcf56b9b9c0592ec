/*
 * Storage for the voucher-numbering switch, false when the program starts.
 */
#include "payments/Stuff10.h"

bool gSinAliasNumeracion = false;
