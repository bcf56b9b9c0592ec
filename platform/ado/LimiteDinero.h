#pragma once
// The largest amount with a fraction that the embedded store keeps, either
// side, in ten-thousandths (10^11): beyond it only whole amounts are kept.
// A box that takes an amount refuses one beyond it where it is typed.
#include <cstdint>

namespace ADODB {

inline constexpr std::int64_t kLimiteConFraccion = 100'000'000'000'0000LL;

} // namespace ADODB
