// Rounded number texts: the lengths and areas the drawing and the tables show.
#pragma once

#include <string>

namespace orvik {

// Text of value with exactly `decimals` decimals ("." always, whatever the locale). The decision
// is taken on the value's 15-significant-digit decimal text, one digit beyond the kept decimals:
// mode 0 truncates, 1 rounds half up, 2 rounds up; any other mode truncates.
// Decimals are clamped to 0..15. A negative value is rounded by its magnitude (toward zero, half
// away, away) and signed unless the text is all zeros. NaN gives "nan", infinities "inf"/"-inf".
std::string FormatRounded(int decimals, int mode, double value);

}  // namespace orvik
