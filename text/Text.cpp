#include "text/Text.h"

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
    bool found = false;
};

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
    constexpr long long saturation = 1'000'000'000;
    long long order = 0;
    bool significant = false;
    for (std::size_t i = s.begin; i < s.intEnd && !significant; ++i) {
        if (text[i] != '0') {
            order = static_cast<long long>(s.intEnd - i) - 1;
            significant = true;
        }
    }
    for (std::size_t i = s.intEnd + 1; i < s.fracEnd && !significant; ++i) {
        if (text[i] != '0') {
            order = -static_cast<long long>(i - s.intEnd);
            significant = true;
        }
    }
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

// "NaN", "INF" and "INFINITY" in any letter case, as Str writes the first two and the C library
// the others; the word must not run on into further letters or digits ("Info" is no number).
double readWord(std::string_view text, bool negative)
{
    auto startsWithWord = [&](std::string_view word) {
        if (text.size() < word.size() || !TextEquals(text.substr(0, word.size()), word))
            return false;
        if (text.size() == word.size())
            return true;
        const char next = lowerAscii(text[word.size()]);
        return !((next >= 'a' && next <= 'z') || isDigit(next));
    };
    if (startsWithWord("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (startsWithWord("inf") || startsWithWord("infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return 0.0;
}

// Str's rounding: a magnitude rounded to this many significant digits, held as an integer of
// that many digits and the decimal exponent of its first digit. Plain notation for exponents
// plainFrom up to plainBelow - 1 of the rounded value, an exponent outside.
constexpr int significantDigits = 12;
constexpr int plainFrom = -5;
constexpr int plainBelow = 15;

struct Rounded {
    std::uint64_t digits; // 10^11 <= digits < 10^12
    int exponent;
};

constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Fast rounding for magnitudes of plain notation: one multiplication or division by an exactly
// representable power of ten brings the digits to the units, off by at most 2^-13 there; the
// rounding is therefore exact unless the value lies that close to a half, which is left to the
// library (false).
bool roundNearby(double magnitude, Rounded& r)
{
    if (!(magnitude >= 1e-5 && magnitude < 1e15))
        return false;
    // Decimal exponent from the binary one, corrected by one step where the estimate misses.
    int exponent = static_cast<int>(std::floor(std::ilogb(magnitude) * 0.30102999566398120));
    constexpr double low = 1e11;
    constexpr double high = 1e12;
    double scaled = 0.0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int shift = significantDigits - 1 - exponent; // -3 .. 16 in the plain range
        if (shift > 22 || shift < -22)
            return false;
        scaled = shift >= 0 ? magnitude * exactPowersOfTen[shift] : magnitude / exactPowersOfTen[-shift];
        if (scaled < low)
            --exponent;
        else if (scaled >= high)
            ++exponent;
        else
            break;
    }
    if (!(scaled >= low && scaled < high))
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-3)
        return false;
    auto digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    if (digits == static_cast<std::uint64_t>(high)) {
        digits /= 10;
        ++exponent;
    }
    r = {digits, exponent};
    return true;
}

// Rounding by the C++ library's correctly rounded scientific notation, for every magnitude.
Rounded roundByLibrary(double x)
{
    char buffer[40];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific,
                                         significantDigits - 1);
    (void)ec;
    // -d.ddddddddddde+XXX
    Rounded r{0, 0};
    const char* p = buffer;
    if (*p == '-')
        ++p;
    for (; p < end && *p != 'e'; ++p) {
        if (isDigit(*p))
            r.digits = r.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    ++p; // 'e'
    const bool negativeExponent = *p == '-';
    ++p;
    for (; p < end; ++p)
        r.exponent = r.exponent * 10 + (*p - '0');
    if (negativeExponent)
        r.exponent = -r.exponent;
    return r;
}

} // namespace

double Val(std::string_view text)
{
    const NumberSpan s = scanNumber(text);
    if (!s.found)
        return readWord(text.substr(s.begin), s.negative);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data() + s.begin, text.data() + s.end, value,
                                           std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
        value = orderOfMagnitude(text, s) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (ec != std::errc())
        value = 0.0;
    return s.negative ? -value : value;
}

std::string Str(double x)
{
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x > 0 ? "INF" : "-INF";
    if (x == 0)
        return "0";
    Rounded r{};
    if (!roundNearby(std::fabs(x), r))
        r = roundByLibrary(x);

    // Significant digits without the trailing zeros; two halves, so that the divisions of one
    // need not wait for the other's.
    static_assert(significantDigits == 12);
    char digits[significantDigits];
    auto high = static_cast<std::uint32_t>(r.digits / 1000000);
    auto low = static_cast<std::uint32_t>(r.digits % 1000000);
    for (int i = 5; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + high % 10);
        digits[i + 6] = static_cast<char>('0' + low % 10);
        high /= 10;
        low /= 10;
    }
    int count = significantDigits;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    char buffer[32];
    char* out = buffer;
    if (x < 0)
        *out++ = '-';
    if (r.exponent >= plainFrom && r.exponent < plainBelow) {
        if (r.exponent < 0) {
            *out++ = '0';
            *out++ = '.';
            for (int i = -1; i > r.exponent; --i)
                *out++ = '0';
            for (int i = 0; i < count; ++i)
                *out++ = digits[i];
        } else {
            for (int i = 0; i <= r.exponent; ++i)
                *out++ = i < count ? digits[i] : '0';
            if (count > r.exponent + 1) {
                *out++ = '.';
                for (int i = r.exponent + 1; i < count; ++i)
                    *out++ = digits[i];
            }
        }
    } else {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            for (int i = 1; i < count; ++i)
                *out++ = digits[i];
        }
        *out++ = 'e';
        *out++ = r.exponent < 0 ? '-' : '+';
        const int e = std::abs(r.exponent);
        if (e >= 100)
            *out++ = static_cast<char>('0' + e / 100);
        *out++ = static_cast<char>('0' + e / 10 % 10);
        *out++ = static_cast<char>('0' + e % 10);
    }
    return std::string(buffer, out);
}

std::string Str(std::int64_t n)
{
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    (void)ec;
    return std::string(buffer, end);
}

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

std::string_view TrimmedView(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) { return std::string(TrimmedView(text)); }

bool TextEquals(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::int64_t InStr(std::string_view source, std::string_view find)
{
    return InStr(1, source, find);
}

std::int64_t InStr(std::int64_t start, std::string_view source, std::string_view find)
{
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
    if (from > source.size())
        return 0;
    for (std::size_t i = from; find.size() <= source.size() - i; ++i) {
        if (TextEquals(source.substr(i, find.size()), find))
            return static_cast<std::int64_t>(i) + 1;
    }
    return 0;
}

std::int64_t CountFields(std::string_view text, std::string_view separator)
{
    std::int64_t count = 0;
    forEachField(text, separator, [&](std::size_t, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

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
    if (surrogate || code > 0x10FFFF)
        code = 0xFFFD;
    std::string out;
    auto byte = [&](std::uint32_t b) { out += static_cast<char>(b); };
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
    return (x > 0) - (x < 0);
}

double Abs(double x)
{
    return std::fabs(x);
}

} // namespace platform
