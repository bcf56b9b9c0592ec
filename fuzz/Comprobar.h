#pragma once
// The check of a fuzz target: a property that does not hold ends the run
// with the input's fault shown, under the fuzzer and in the replay alike.
//   COMPROBAR(a == b, "round trip changed the value");
#include <cstdio>
#include <cstdlib>

#define COMPROBAR(condicion, mensaje)                                                        \
    do {                                                                                     \
        if (!(condicion)) {                                                                  \
            std::fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, mensaje, #condicion); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)
