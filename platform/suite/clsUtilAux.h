#pragma once
// The utility library's auxiliary object. Its price-list operation is a hook
// of the suite with nothing to do in this program.
class clsUtilAux {
public:
    void OperacionListaPrecios() {}
};
