#pragma once
// Text and number functions of the platform. The program's text is std::string holding UTF-8.
// None of these depends on the locale: the point is always the decimal separator.
//
// They are the platform's own functions and keep its namespace (platform::Val, platform::Str,
// ...), as the program's code calls them; they live in a folder of their own because they need
// no Qt, so that the conversion module's tests, the point library and the fuzz targets use them
// without the windowing layer.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

// Reads the longest leading decimal number after leading spaces and tabs: optional sign, digits
// with at most one point, optional exponent; the rest of the text is ignored. No number gives 0.
// Beyond the Double range: +/-infinity; below its smallest magnitude: zero. Hex is not a decimal
// number and gives 0.
// What Str writes for the values that are no numbers reads back: in place of the number, the
// words "NaN", "INF" or "INFINITY" in any letter case, with the same optional sign, give NaN
// (whatever its sign, as "-nan" from C's printf) and +/-infinity. The word must end there or be
// followed by a character other than a letter or digit ("INF\t", "nan(1)"); "Info", "Nancy" or
// "INF1" are no numbers and give 0.
double Val(std::string_view text);

// x rounded to 12 significant digits, written with as few digits as that value needs (trailing
// zeros dropped): plain decimal notation when the rounded value lies in 1e-5 <= |x| < 1e15, with
// an exponent of at least two digits outside that range ("1e-07", "1.5e+15"). Zero and minus zero
// give "0", NaN "NaN", infinities "INF" and "-INF". Twelve digits are 0.01 mm for a northing and
// 1e-9 degree for a longitude; Val reads the text back to within half a unit of the twelfth digit,
// and Str of what it reads gives the same text again.
std::string Str(double x);
// Plain digits, with a leading minus when negative.
std::string Str(std::int64_t n);
// (<type_traits> rather than <concepts>: CMake 3.25 hands moc C++17 predefines, with which moc
// cannot parse <concepts>, and this header is included by files with Q_OBJECT classes.)
template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, std::int64_t> && !std::is_same_v<I, bool>)
std::string Str(I n)
{
    return Str(static_cast<std::int64_t>(n));
}

// Double to 64-bit Integer, toward zero. NaN gives 0; values beyond the Integer range give its
// nearest end. Never undefined behaviour.
std::int64_t Trunc(double x);

// Removes leading and trailing spaces, tabs, CR and LF.
std::string Trim(std::string_view text);
// The same without a copy: the part of `text` that Trim keeps.
std::string_view TrimmedView(std::string_view text);

// 1-based position (in bytes of the UTF-8 text) of the first occurrence of `find` in `source`,
// ignoring ASCII letter case; 0 when absent. An empty `find` gives 1 for any source.
std::int64_t InStr(std::string_view source, std::string_view find);
// The same, starting the search at 1-based position `start` (below 1 counts as 1). An empty
// `find` gives `start`; a start past the end of `source` + 1 gives 0.
std::int64_t InStr(std::int64_t start, std::string_view source, std::string_view find);

// Text equality ignoring ASCII letter case.
bool TextEquals(std::string_view a, std::string_view b);

// Fields of `text` separated by `separator`, counted from 1; empty fields count. An empty text
// has 1 field. An empty separator makes the whole text one field. The separator is matched
// exactly (letter case included).
std::int64_t CountFields(std::string_view text, std::string_view separator);
// Field n (from 1) of `text`; a field past the last, or n < 1, gives "".
std::string NthField(std::string_view text, std::string_view separator, std::int64_t n);
// All fields, as CountFields counts them.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

// The UTF-8 text of one Unicode code point (Chr(9) is a tab, Chr(13) a carriage return).
// A surrogate or a code beyond U+10FFFF gives the replacement character U+FFFD.
std::string Chr(std::uint32_t code);

// -1, 0 or 1; NaN gives 0.
int Sign(double x);
double Abs(double x);

} // namespace platform
