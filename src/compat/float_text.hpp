#pragma once

#include <system_error>

namespace conquest {

// Conversions between floating-point values and decimal text, as the standard's floating-point
// std::from_chars and std::to_chars give them. Where the standard library has those (the native
// builds), they are used; otherwise (the browser build's standard library) the portable versions
// below give the same results from the C library's correctly rounded strtof, strtod and snprintf.
// Both versions are always compiled, so that the native tests can hold one against the other;
// CONQUEST_PORTABLE_CONVERSIONS makes a native build use the portable ones too.

// Reads the decimal number in [first, last) (an optional '-', digits with an optional point, an
// optional exponent: the decimal text std::from_chars reads in its general format; the program
// never reads "inf" or "nan", and the portable version does not) to the nearest single value. On
// success returns std::errc{} and sets `value`. When the result overflows, or rounds to zero from a
// number that is not zero, returns std::errc::result_out_of_range and leaves `value` alone; when
// the text is not a number, std::errc::invalid_argument.
std::errc readFloat(const char* first, const char* last, float& value);

// Writes `value` as std::to_chars with std::chars_format::scientific and `precision` digits after
// the point writes it ("d.ddde+XX"). Returns one past the last character written, or nullptr when
// the text does not fit.
char* writeScientific(char* first, char* last, double value, int precision);

// The double nearest to the shortest decimal text that reads back as `value` (among several
// shortest texts, the one nearest to `value`), as std::to_chars(float) chooses it. `value` must be
// finite.
double shortestDecimal(float value);

namespace portable {
std::errc readFloat(const char* first, const char* last, float& value);
char* writeScientific(char* first, char* last, double value, int precision);
double shortestDecimal(float value);
}  // namespace portable

}  // namespace conquest
