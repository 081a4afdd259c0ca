// Angle constants in the widest real, shared by the geometry sources.
#pragma once

#include <numbers>

#include "geom/Records.h"

namespace orvik::angles {

inline constexpr Real kPi = std::numbers::pi_v<Real>;
inline constexpr Real kHalfPi = kPi / 2;
inline constexpr Real kThreeHalfPi = 3 * kPi / 2;
inline constexpr Real kTwoPi = 2 * kPi;

}  // namespace orvik::angles
