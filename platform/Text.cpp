/*
 * Text and number helpers that work on plain bytes. Val reads a leading decimal number as
 * scanNumber finds it, and turns to orderOfMagnitude when from_chars reports the value out of
 * range. Str writes numbers. TextEquals, InStr and the field functions compare and split text; the
 * field functions all go through forEachField. Chr encodes a code point as UTF-8. InStr and
 * NthField count positions from 1, and a result of 0 or "" means none. Case is folded for ASCII
 * letters only.
 */
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace platform {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The span of a decimal number as Val accepts it, sign excluded.
struct NumberSpan {
    std::size_t begin = 0;
    std::size_t intEnd = 0;  // end of the integer digits
    std::size_t fracEnd = 0; // end of the fraction digits (== intEnd when there is no point)
    std::size_t end = 0;     // end of the number, exponent included
    bool negative = false;
    // When false, end stays 0 and Val gives 0.
    bool found = false;
};

// Skips leading blanks and tabs and at most one sign, then takes digits, an optional point with
// its digits, and an exponent. For example, "  -12.5e3x" gives negative true, begin 3, intEnd 5,
// fracEnd 7 and end 9.
NumberSpan scanNumber(std::string_view text)
{
    NumberSpan s;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        s.negative = text[i] == '-';
        ++i;
    }
    s.begin = i;
    s.intEnd = skipDigits(text, i);
    s.fracEnd = s.intEnd;
    if (s.intEnd < text.size() && text[s.intEnd] == '.')
        s.fracEnd = skipDigits(text, s.intEnd + 1);
    // A point counts only when a digit follows it or precedes it: ".5" and "5." are found, while
    // "." alone is not.
    const bool fractionDigits = s.fracEnd > s.intEnd + 1;
    s.found = s.intEnd > s.begin || fractionDigits;
    if (!s.found)
        return s;
    s.end = s.fracEnd;
    // An exponent counts only with at least one digit: "2e" and "2e+" read as 2.
    if (s.end < text.size() && (text[s.end] == 'e' || text[s.end] == 'E')) {
        std::size_t k = s.end + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        const std::size_t expEnd = skipDigits(text, k);
        if (expEnd > k)
            s.end = expEnd;
    }
    return s;
}

// Decimal exponent of the number's leading significant digit (its order of magnitude), with the
// written exponent saturated so that absurdly long exponents cannot overflow.
long long orderOfMagnitude(std::string_view text, const NumberSpan& s)
{
    // Capping the exponent at a billion keeps exponent * 10 + 9 well inside long long.
    constexpr long long saturation = 1'000'000'000;
    long long order = 0;
    bool significant = false;
    for (std::size_t i = s.begin; i < s.intEnd && !significant; ++i) {
        if (text[i] != '0') {
            order = static_cast<long long>(s.intEnd - i) - 1;
            significant = true;
        }
    }
    // Only reached when the integer digits are all zero. For "0.00123e-400", the digit 1 at index
    // 4 gives -3, and the exponent then brings the result to -403.
    for (std::size_t i = s.intEnd + 1; i < s.fracEnd && !significant; ++i) {
        if (text[i] != '0') {
            order = -static_cast<long long>(i - s.intEnd);
            significant = true;
        }
    }
    // The index just past 'e'; it is read only when the span really has an exponent.
    std::size_t k = s.fracEnd + 1;
    if (s.end > s.fracEnd) {
        const bool negativeExponent = text[k] == '-';
        if (text[k] == '+' || text[k] == '-')
            ++k;
        long long exponent = 0;
        for (; k < s.end; ++k)
            exponent = std::min(exponent * 10 + (text[k] - '0'), saturation);
        order += negativeExponent ? -exponent : exponent;
    }
    return order;
}

// Calls f(begin, end) for each field of text, in order; stops early when f returns false.
template <typename F>
void forEachField(std::string_view text, std::string_view separator, F f)
{
    if (separator.empty()) {
        f(std::size_t{0}, text.size());
        return;
    }
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            f(begin, text.size());
            return;
        }
        if (!f(begin, end))
            return;
        begin = end + separator.size();
    }
}

bool isTrimmed(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}


} // namespace

double Val(std::string_view text)
{
    const NumberSpan s = scanNumber(text);
    if (!s.found)
        return 0.0;
    double value = 0.0;
    // The span starts after the sign because from_chars does not take a leading '+'; the sign is
    // applied at the end.
    const auto [ptr, ec] = std::from_chars(text.data() + s.begin, text.data() + s.end, value,
                                           std::chars_format::general);
    (void)ptr;
    // from_chars reports out of range both for overflow and for underflow; the order of magnitude
    // tells them apart. "1e400" has order 400 and gives infinity, while "1e-400" has order -400
    // and gives 0.
    if (ec == std::errc::result_out_of_range)
        value = orderOfMagnitude(text, s) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (ec != std::errc())
        value = 0.0;
    // "-1e-400" gives -0.0 here, since the sign is applied after the value is settled.
    return s.negative ? -value : value;
}

std::string Str(double x)
{
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x > 0 ? "INF" : "-INF";
    // This also catches -0.0, which gives "0".
    if (x == 0)
        return "0";
    char buffer[64];
    const double magnitude = std::fabs(x);
    // Both forms are the shortest text that reads back to x; 64 characters hold any double.
    const auto format = magnitude >= 1e-5 && magnitude < 1e15 ? std::chars_format::fixed : std::chars_format::scientific;
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, format);
    (void)ec;
    return std::string(buffer, end);
}

std::string Str(std::int64_t n)
{
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    (void)ec;
    return std::string(buffer, end);
}

// Truncates toward zero and saturates: NaN gives 0, and values beyond the int64 range give its
// nearest end. 2^63 is already out of range, while -2^63 is exactly the minimum, hence >= on one
// side and < on the other.
std::int64_t Trunc(double x)
{
    constexpr double twoTo63 = 9223372036854775808.0;
    if (std::isnan(x))
        return 0;
    if (x >= twoTo63)
        return std::numeric_limits<std::int64_t>::max();
    if (x < -twoTo63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

std::string Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool TextEquals(std::string_view a, std::string_view b)
{
    // Bytes outside A to Z, including every byte of a multi-byte UTF-8 character, must match
    // exactly.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::int64_t InStr(std::string_view source, std::string_view find)
{
    return InStr(1, source, find);
}

// A start below 1 reads as 1. An empty find matches at the start: on "abc", start 4 gives 4 and
// start 5 gives 0.
std::int64_t InStr(std::int64_t start, std::string_view source, std::string_view find)
{
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
    if (from > source.size())
        return 0;
    // Since i never passes source.size(), the subtraction cannot wrap; the loop ends once fewer
    // than find.size() bytes remain.
    for (std::size_t i = from; find.size() <= source.size() - i; ++i) {
        if (TextEquals(source.substr(i, find.size()), find))
            return static_cast<std::int64_t>(i) + 1;
    }
    return 0;
}

// Empty fields count, so "a,,b" with "," gives 3. Empty text, or an empty separator, gives 1.
std::int64_t CountFields(std::string_view text, std::string_view separator)
{
    std::int64_t count = 0;
    forEachField(text, separator, [&](std::size_t, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

// n counts from 1. For example, ("a,b,c", ",", 2) gives "b", while n below 1 or beyond the last
// field gives "".
std::string NthField(std::string_view text, std::string_view separator, std::int64_t n)
{
    std::string field;
    std::int64_t index = 0;
    forEachField(text, separator, [&](std::size_t begin, std::size_t end) {
        if (++index < n)
            return true;
        if (index == n)
            field.assign(text.substr(begin, end - begin));
        return false;
    });
    return field;
}

// Keeps empty fields: "a,b," gives "a", "b" and "".
std::vector<std::string> Split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> fields;
    forEachField(text, separator, [&](std::size_t begin, std::size_t end) {
        fields.emplace_back(text.substr(begin, end - begin));
        return true;
    });
    return fields;
}

std::string Chr(std::uint32_t code)
{
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Surrogates and values past U+10FFFF cannot be encoded, so they become U+FFFD.
    if (surrogate || code > 0x10FFFF)
        code = 0xFFFD;
    std::string out;
    auto byte = [&](std::uint32_t b) { out += static_cast<char>(b); };
    // For example, 0xE9 takes the two-byte branch: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9.
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
    return out;
}

int Sign(double x)
{
    // NaN gives 0, since both comparisons are false.
    return (x > 0) - (x < 0);
}

double Abs(double x)
{
    return std::fabs(x);
}

} // namespace platform
