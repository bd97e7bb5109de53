#pragma once

namespace jov::formats {

// The SDK's one rounding rule: `value` rounded to `decimals` places, ties to
// even. A fraction within 2^-51 of one half counts as a tie, so values that
// are a half only up to binary representation round like true halves.
// A result of zero is always +0. Negative `decimals` is a failed check and
// gives 0.
double RoundTo(double value, int decimals);

} // namespace jov::formats
