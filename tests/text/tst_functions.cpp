// Text and number functions. Every table runs twice: under the "C" locale and again under a
// comma-decimal locale, where the results must not change.

#include "text/Text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>

using platform::Str;

namespace {

// Expected values for the tables: `Val` must give these infinities and NaN, and `Str` must write
// them as its own words. NaN rows are checked through `same`, because NaN never equals itself with
// `==`.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// `Trunc` is expected to saturate to these two limits for infinities and out-of-range doubles.
// `int64Max` also serves as a start index far beyond any text in `inStr_data`.
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// Equal as values and in sign (so that -0 and 0 differ); NaN equals NaN.
bool same(double a, double b)
{
    // With `==` a NaN never matches, so the NaN case is decided here: both must be NaN. The sign
    // of a NaN is not looked at, so the "-NAN" row passes whatever sign bit `Val` gives it.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // `==` alone treats -0.0 and 0.0 as equal. `signbit` separates them, so the "minus zero" and
    // "negative underflow" rows need -0.0, while "empty", "letters" and "underflow" need +0.0.
    return a == b && std::signbit(a) == std::signbit(b);
}

// Copies by pointer and size rather than as a C string, so an embedded NUL survives. `Chr(0)` must
// compare as one byte, not as an empty array.
QByteArray bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The comma as the decimal separator everywhere a locale could reach: Qt's default locale, the
// C++ global locale, and the C locale when the machine has one with a comma.
struct CommaNumpunct : std::numpunct<char> {
    // With a comma here, code that reads or writes numbers through a stream on the global C++
    // locale would put a comma where the tables expect a point.
    char do_decimal_point() const override { return ','; }
    // Together with the grouping below, any integer formatted through the global C++ locale would
    // gain dots. For example, 1234567 would come out as "1.234.567", which the `strInteger` rows
    // would reject.
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits counted from the right, repeated for the whole number.
    std::string do_grouping() const override { return "\3"; }
};

// Returns the name of the C locale it installed, or `nullptr` after setting the C locale back to
// "C". The Qt and C++ locales stay on a comma in both cases.
const char* useCommaLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The locale takes ownership of the facet and deletes it, so this `new` has no matching
    // `delete`. The locale has no name, so `std::locale::global` leaves the C library's locale
    // untouched; that is why the loop below sets it on its own.
    std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    // Candidates are tried in order and the first one that both exists and has a comma decimal
    // point wins.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                             "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
        // A successful `setlocale` is not enough. Only a decimal point of "," from `localeconv`
        // shows that `printf`, `strtod` and the like will really see a comma. A failed call
        // returns null and changes nothing.
        if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0)
            return name;
    }
    // Reached only when no candidate had a comma. It also undoes a candidate that was set but had
    // a point.
    std::setlocale(LC_ALL, "C");
    return nullptr;
}

} // namespace

// Each slot ending in `_data` fills the table that QTest feeds, one row at a time, to the slot of
// the same name without the suffix. `strRoundTrip` has no table and runs once.
class TextTest : public QObject {
    Q_OBJECT

private slots:
    void val_data();
    void val();
    void strDouble_data();
    void strDouble();
    void strRoundTrip();
    void strInteger_data();
    void strInteger();
    void trunc_data();
    void trunc();
    void trim_data();
    void trim();
    void inStr_data();
    void inStr();
    void textEquals_data();
    void textEquals();
    void fields_data();
    void fields();
    void chr_data();
    void chr();
    void signAndAbs_data();
    void signAndAbs();
};

// Rows pin how `Val` reads the longest number at the start of the text. It skips only leading
// spaces and tabs, stops at the first byte that cannot continue the number, and gives 0 when no
// digit was read.
void TextTest::val_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("easting") << QByteArray("584482.352097853") << 584482.352097853;
    QTest::newRow("spaces and tabs skipped, rest ignored") << QByteArray(" \t -12.5xyz") << -12.5;
    QTest::newRow("plus sign") << QByteArray("+7") << 7.0;
    QTest::newRow("no integer digits") << QByteArray("-.25") << -0.25;
    QTest::newRow("no fraction digits") << QByteArray("5.") << 5.0;
    QTest::newRow("exponent") << QByteArray("2.5e-3") << 0.0025;
    QTest::newRow("capital exponent with sign") << QByteArray("1E+3") << 1000.0;
    QTest::newRow("point before exponent") << QByteArray("5.e2") << 500.0;
    QTest::newRow("exponent without digits") << QByteArray("2e+") << 2.0;
    QTest::newRow("exponent followed by text") << QByteArray("2ex") << 2.0;
    QTest::newRow("second point ends the number") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("fraction in the exponent ignored") << QByteArray("1e5.5") << 1e5;
    // Under the comma locale this row catches any reading that follows the C locale: "1,5" would
    // then become 1.5 instead of 1.
    QTest::newRow("comma is no decimal separator") << QByteArray("1,5") << 1.0;
    // Thirty digits are more than a double holds, so the text must be rounded once, correctly, to
    // the nearest double rather than digit by digit.
    QTest::newRow("long digit string") << QByteArray("123456789012345678901234567890") << 1.2345678901234568e29;
    QTest::newRow("minus zero") << QByteArray("-0") << -0.0;
    // The smallest positive subnormal must come back exactly, not flushed to zero.
    QTest::newRow("smallest subnormal") << QByteArray("4.9406564584124654e-324") << 4.9406564584124654e-324;

    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("letters") << QByteArray("abc") << 0.0;
    QTest::newRow("point alone") << QByteArray(".") << 0.0;
    QTest::newRow("sign alone") << QByteArray("-") << 0.0;
    QTest::newRow("space after sign") << QByteArray("- 5") << 0.0;
    QTest::newRow("exponent without mantissa") << QByteArray("e5") << 0.0;
    // `strtod` would skip a line feed as white space. Here only spaces and tabs are skipped, so
    // "\n5" reads nothing.
    QTest::newRow("line feed is not skipped") << QByteArray("\n5") << 0.0;
    // The leading 0 is read and the x ends the number. C's `strtod` would take "0x1A" as
    // hexadecimal 26.
    QTest::newRow("hex stops at x") << QByteArray("0x1A") << 0.0;

    // The words Str writes for what is no number, and the C library's spellings of them.
    QTest::newRow("NaN as Str writes it") << QByteArray("NaN") << notANumber;
    QTest::newRow("nan after spaces and tabs") << QByteArray(" \t nan") << notANumber;
    // `same` ignores the sign of a NaN, so this row only asks that a minus sign before NAN still
    // gives NaN.
    QTest::newRow("signed NaN is NaN") << QByteArray("-NAN") << notANumber;
    QTest::newRow("INF as Str writes it") << QByteArray("INF") << inf;
    QTest::newRow("-INF as Str writes it") << QByteArray("-INF") << -inf;
    QTest::newRow("plus sign and lower case") << QByteArray("+inf") << inf;
    QTest::newRow("spelt out") << QByteArray("-Infinity") << -inf;
    QTest::newRow("word followed by a tab") << QByteArray("INF\t12") << inf;
    QTest::newRow("nan with a payload") << QByteArray("nan(1)") << notANumber;
    // A word counts only when no letter or digit runs on from it. "Info", "Nancy", "INF1" and
    // "infinit" read as 0, while a tab or "(" after it ends the word.
    QTest::newRow("word running on is no number") << QByteArray("Info") << 0.0;
    QTest::newRow("name starting with nan") << QByteArray("Nancy") << 0.0;
    QTest::newRow("word followed by a digit") << QByteArray("INF1") << 0.0;
    QTest::newRow("infinity cut short") << QByteArray("infinit") << 0.0;
    QTest::newRow("space after the sign") << QByteArray("- INF") << 0.0;
    QTest::newRow("line feed before the word") << QByteArray("\nNaN") << 0.0;

    // Too large a number becomes an infinity of its sign rather than 0 or the largest double.
    QTest::newRow("overflow") << QByteArray("1e400") << inf;
    QTest::newRow("negative overflow") << QByteArray("-1e400") << -inf;
    QTest::newRow("overflow by digits") << QByteArray("1" + QByteArray(400, '0')) << inf;
    // An exponent with more digits than any integer type holds must still give infinity, not wrap
    // round to a small or negative exponent.
    QTest::newRow("huge exponent") << QByteArray("1e99999999999999999999999") << inf;
    QTest::newRow("underflow") << QByteArray("1e-400") << 0.0;
    // Underflow keeps the sign: a negative number too small for a double becomes -0.0, which
    // `same` tells apart from 0.0.
    QTest::newRow("negative underflow") << QByteArray("-1e-400") << -0.0;
    QTest::newRow("underflow with large mantissa") << QByteArray("123e-400") << 0.0;
    QTest::newRow("huge negative exponent") << QByteArray("1e-99999999999999999999999") << 0.0;
    // A zero mantissa stays zero whatever the exponent, rather than becoming infinity or NaN.
    QTest::newRow("zero with huge exponent") << QByteArray("0e99999") << 0.0;
}

void TextTest::val()
{
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    const double actual = platform::Val(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    // On failure the actual value is shown with 17 significant digits, enough to tell apart two
    // doubles one unit in the last place apart.
    QVERIFY2(same(actual, expected), qPrintable(QString::number(actual, 'g', 17)));
}

void TextTest::strDouble_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QByteArray>("expected");

    // Expected texts are C's printf("%.12g") of the value, written in plain notation from 1e-5 up
    // to below 1e15.
    QTest::newRow("easting, rounded up") << 584482.352097853 << QByteArray("584482.352098");
    QTest::newRow("northing, trailing zero dropped") << 4505935.86960492 << QByteArray("4505935.8696");
    // The 13th significant digit is dropped, so the small error left by an inverse conversion
    // disappears from the cell.
    QTest::newRow("inverse noise beyond 12 digits") << -74.00000000001 << QByteArray("-74");
    QTest::newRow("12 digits kept") << -33.8999999999 << QByteArray("-33.8999999999");
    QTest::newRow("fraction") << 2.0 / 3 << QByteArray("0.666666666667");
    QTest::newRow("whole number") << 10000000.0 << QByteArray("10000000");
    QTest::newRow("small") << 1e-7 << QByteArray("1e-07");
    // Unlike printf, which writes "-0", minus zero is written as "0". The NaN and infinity words
    // below also differ from printf's lower-case spellings.
    QTest::newRow("minus zero") << -0.0 << QByteArray("0");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("NaN") << notANumber << QByteArray("NaN");
    QTest::newRow("infinity") << inf << QByteArray("INF");
    QTest::newRow("minus infinity") << -inf << QByteArray("-INF");
    QTest::newRow("negative fraction") << -2.5 << QByteArray("-2.5");
    QTest::newRow("shortest") << 0.1 << QByteArray("0.1");
    QTest::newRow("sum off in the 17th digit") << 0.1 + 0.2 << QByteArray("0.3");
    // 123456789012.5 is exactly representable, so this is a true tie at the 12th digit. It rounds
    // to the even 2; the next row's odd 3 rounds up to 4.
    QTest::newRow("tie goes to the even digit") << 123456789012.5 << QByteArray("123456789012");
    QTest::newRow("tie, odd digit rounds up") << 123456789013.5 << QByteArray("123456789014");
    // Significant digits are counted from the first non-zero digit, so the three zeros after the
    // point are kept on top of 12 digits.
    QTest::newRow("leading zeros not counted") << 0.000123456789012345 << QByteArray("0.000123456789012");
    QTest::newRow("lower end of plain") << 1e-5 << QByteArray("0.00001");
    // Rounding to 12 digits gives 1.00000000000e-5. The exponent after rounding, -5, decides the
    // notation, so the text is plain "0.00001" rather than "1e-05".
    QTest::newRow("rounds up to the lower end of plain") << 9.999999999999e-6 << QByteArray("0.00001");
    QTest::newRow("just below plain") << 9.99e-6 << QByteArray("9.99e-06");
    QTest::newRow("15 digits, zeros after the twelfth") << 123456789012345.0 << QByteArray("123456789012000");
    // 99999999999999.99 rounds to 1e14, still below 1e15, so it is written plainly with all its
    // zeros.
    QTest::newRow("rounds up to a power of ten") << 99999999999999.99 << QByteArray("100000000000000");
    // This value rounds up to 1e15, the first power written with an exponent.
    QTest::newRow("rounds up past plain") << 999999999999999.9 << QByteArray("1e+15");
    QTest::newRow("first with exponent") << 1e15 << QByteArray("1e+15");
    QTest::newRow("exponent with a fraction") << 1.5e15 << QByteArray("1.5e+15");
    QTest::newRow("negative with exponent") << -1.5e-10 << QByteArray("-1.5e-10");
    // The exponent has at least two digits and grows to three when needed.
    QTest::newRow("three-digit exponent") << 1e100 << QByteArray("1e+100");
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << QByteArray("1.79769313486e+308");
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min()
                                        << QByteArray("4.94065645841e-324");
}

void TextTest::strDouble()
{
    QFETCH(double, x);
    QFETCH(QByteArray, expected);
    // Compared byte for byte, so under the comma locale a "," in `Str`'s text fails the row.
    QCOMPARE(bytes(Str(x)), expected);
}

// Over doubles of every magnitude: Str's text is the same number as C's printf("%.12e") of x
// (the same double once read), carries no trailing zero, and reads back to a value whose text
// is the same again, so that a cell read and rewritten does not drift.
void TextTest::strRoundTrip()
{
    // A fixed seed gives the same 200000 draws on every run, so a failing value can be reproduced.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 200000; ++i) {
        // Any 64-bit pattern taken as a double reaches subnormals, the largest exponents, NaNs and
        // infinities alike.
        const std::uint64_t bits = random();
        double x = 0;
        // `memcpy` reinterprets the bits without breaking aliasing rules, as a pointer cast would.
        std::memcpy(&x, &bits, sizeof x);
        // Half the draws near the magnitudes the tables hold, so that the plain notation is
        // well covered.
        if (i % 2 == 0)
            x = std::ldexp(std::fmod(std::abs(x), 1.0) + 1.0, static_cast<int>(bits % 90) - 20) * (x < 0 ? -1 : 1);
        // Zero, NaN and the infinities have fixed words and are covered by the tables, so only
        // finite non-zero values go on.
        if (std::isnan(x) || x == 0 || std::isinf(x))
            continue;
        const std::string text = Str(x);

        char reference[64];
        // "%.11e" writes one digit before the point and 11 after, that is 12 significant digits,
        // the precision `Str` keeps.
        std::snprintf(reference, sizeof reference, "%.11e", x);
        // Under the comma locale snprintf writes a comma. `Val` would stop there, so
        // "5,84482352098e+05" would read as 5 without the replacement.
        for (char& c : reference) // the C library writes the locale's decimal separator
            if (c == ',')
                c = '.';
        const double value = platform::Val(text);
        // Values are compared, not texts, since `Str` uses plain notation where printf always
        // writes an exponent.
        if (!same(value, platform::Val(reference)))
            QFAIL(qPrintable(QStringLiteral("%1 is not %2").arg(QString::fromStdString(text), reference)));
        // `find` gives npos when there is no 'e', and `min` turns that into the text's length. For
        // "1.5e+15" the mantissa ends at index 3, whose previous byte is '5'.
        const std::size_t mantissaEnd = std::min(text.find('e'), text.size());
        // Only texts with a point are checked, so whole numbers such as "10000000" may end in
        // zeros.
        if (text.find('.') != std::string::npos && text[mantissaEnd - 1] == '0')
            QFAIL(qPrintable(QStringLiteral("%1 has a trailing zero").arg(QString::fromStdString(text))));
        // Writing the read-back value must give the very same text, so reading and rewriting a
        // cell is stable after the first write.
        if (Str(value) != text)
            QFAIL(qPrintable(QStringLiteral("%1 reads back as a value written %2")
                                 .arg(QString::fromStdString(text), QString::fromStdString(Str(value)))));
    }
}

void TextTest::strInteger_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("zero") << qint64(0) << QByteArray("0");
    QTest::newRow("negative zone") << qint64(-19) << QByteArray("-19");
    QTest::newRow("largest") << qint64(int64Max) << QByteArray("9223372036854775807");
    // No positive `int64` has the magnitude of this value, so conversion that negated it first
    // would overflow; the row pins its full digits.
    QTest::newRow("smallest") << qint64(int64Min) << QByteArray("-9223372036854775808");
}

void TextTest::strInteger()
{
    QFETCH(qint64, n);
    QFETCH(QByteArray, expected);
    // The braces convert to `std::int64_t` so that overload is chosen even where `qint64` and
    // `std::int64_t` are distinct types.
    QCOMPARE(bytes(Str(std::int64_t{n})), expected);
    // The `int` overload is checked only for rows whose value fits in an `int`.
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        QCOMPARE(bytes(Str(static_cast<int>(n))), expected);
}

void TextTest::trunc_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("positive") << 2.9 << qint64(2);
    QTest::newRow("negative toward zero") << -2.9 << qint64(-2);
    // Truncation goes toward zero, and the integer result has no negative zero.
    QTest::newRow("negative fraction") << -0.5 << qint64(0);
    // NaN has no integer value and gives 0.
    QTest::newRow("NaN") << notANumber << qint64(0);
    QTest::newRow("infinity") << inf << qint64(int64Max);
    QTest::newRow("minus infinity") << -inf << qint64(int64Min);
    QTest::newRow("1e300") << 1e300 << qint64(int64Max);
    QTest::newRow("-1e300") << -1e300 << qint64(int64Min);
    QTest::newRow("9.3e18, just past the end") << 9.3e18 << qint64(int64Max);
    QTest::newRow("-9.3e18") << -9.3e18 << qint64(int64Min);
    // 2^63 is one more than the largest `int64` and saturates. Below 2^63 doubles are 1024 apart,
    // so the next row's 2^63 - 1024 is the largest double that fits and must convert exactly.
    QTest::newRow("2^63 itself") << 9223372036854775808.0 << qint64(int64Max);
    QTest::newRow("largest double below 2^63") << 9223372036854774784.0 << qint64(9223372036854774784);
    // -2^63 is exactly the smallest `int64` and needs no saturation.
    QTest::newRow("-2^63 fits") << -9223372036854775808.0 << qint64(int64Min);
}

void TextTest::trunc()
{
    QFETCH(double, x);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(platform::Trunc(x)), expected);
}

void TextTest::trim_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    // Space, tab, carriage return and line feed are removed at both ends only; the same bytes
    // between words stay.
    QTest::newRow("all four kinds, inner kept") << QByteArray(" \t\r\n a \t b \r\n\t ") << QByteArray("a \t b");
    QTest::newRow("header ending in a tab") << QByteArray("Zone\tEastings\tNorthings\t") << QByteArray("Zone\tEastings\tNorthings");
    QTest::newRow("only white space") << QByteArray(" \t\r\n") << QByteArray("");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    // Bytes other than those four are kept, the vertical tab and bytes above 0x7F included.
    QTest::newRow("other bytes kept") << QByteArray("\vx\xC2\xA0") << QByteArray("\vx\xC2\xA0");
}

void TextTest::trim()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(platform::Trim(std::string_view(text.constData(), static_cast<std::size_t>(text.size())))), expected);
}

void TextTest::inStr_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("find");
    QTest::addColumn<qint64>("expected");

    // `InStr` returns a 1-based position, or 0 when not found, comparing ASCII letters without
    // case. "zone" is found at the "Z" of "UTM Zone", position 5.
    QTest::newRow("header word in other case") << qint64(1) << QByteArray("UTM Zone") << QByteArray("zone") << qint64(5);
    QTest::newRow("upper-case search") << qint64(1) << QByteArray("Longitude\tLatitude") << QByteArray("LATITUDE") << qint64(11);
    QTest::newRow("absent") << qint64(1) << QByteArray("Longitude") << QByteArray("Eastings") << qint64(0);
    QTest::newRow("longer than the source") << qint64(1) << QByteArray("abc") << QByteArray("abcd") << qint64(0);
    // An empty search text is found at the start position itself.
    QTest::newRow("empty find") << qint64(1) << QByteArray("abc") << QByteArray("") << qint64(1);
    QTest::newRow("both empty") << qint64(1) << QByteArray("") << QByteArray("") << qint64(1);
    QTest::newRow("empty source") << qint64(1) << QByteArray("") << QByteArray("a") << qint64(0);
    // Only ASCII letters fold; the differing bytes of a multi-byte letter make this row a miss.
    QTest::newRow("only ASCII letters fold") << qint64(1) << QByteArray("\xC3\x84" "b") << QByteArray("\xC3\xA4" "b") << qint64(0);
    QTest::newRow("start skips a match") << qint64(2) << QByteArray("abcabc") << QByteArray("ABC") << qint64(4);
    QTest::newRow("start at the match") << qint64(4) << QByteArray("abcabc") << QByteArray("abc") << qint64(4);
    // A start below 1 is treated as 1.
    QTest::newRow("start below 1") << qint64(-5) << QByteArray("abc") << QByteArray("b") << qint64(2);
    // Start 7 on a six-byte text is one past the end: a non-empty search fails there, while an
    // empty one is still found at 7.
    QTest::newRow("start one past the end") << qint64(7) << QByteArray("abcabc") << QByteArray("c") << qint64(0);
    QTest::newRow("empty find one past the end") << qint64(7) << QByteArray("abcabc") << QByteArray("") << qint64(7);
    // A start far past the end gives 0 even for an empty search, and `int64Max` must not overflow
    // when turned into an index.
    QTest::newRow("start far past the end") << qint64(int64Max) << QByteArray("abc") << QByteArray("") << qint64(0);
}

void TextTest::inStr()
{
    QFETCH(qint64, start);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, find);
    QFETCH(qint64, expected);
    const std::string_view s(source.constData(), static_cast<std::size_t>(source.size()));
    const std::string_view f(find.constData(), static_cast<std::size_t>(find.size()));
    // With start 1 the two-argument form must agree, so it behaves as a search from position 1.
    QCOMPARE(qint64(platform::InStr(start, s, f)), expected);
    if (start == 1)
        QCOMPARE(qint64(platform::InStr(s, f)), expected);
}

void TextTest::textEquals_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");

    // `TextEquals` compares whole texts with ASCII case ignored; containment or a shared prefix is
    // not enough.
    QTest::newRow("header field as Save UTM writes it") << QByteArray("UTM Zone") << QByteArray("utm zone") << true;
    QTest::newRow("mixed case") << QByteArray("LaTiTuDe") << QByteArray("Latitude") << true;
    QTest::newRow("contained is not equal") << QByteArray("UTM Zone") << QByteArray("zone") << false;
    QTest::newRow("prefix") << QByteArray("zone") << QByteArray("zone ") << false;
    QTest::newRow("both empty") << QByteArray("") << QByteArray("") << true;
    // '@' and '`' differ only in bit 0x20, as 'A' and 'a' do, so only real letters may fold.
    QTest::newRow("@ and ` are not letters") << QByteArray("@") << QByteArray("`") << false;
}

void TextTest::textEquals()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QCOMPARE(platform::TextEquals(a.toStdString(), b.toStdString()), equal);
    // Both orders are checked, so the comparison must be symmetric.
    QCOMPARE(platform::TextEquals(b.toStdString(), a.toStdString()), equal);
}

void TextTest::fields_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("tab-separated") << QByteArray("-122.5\t37.8\t10") << QByteArray("\t")
                                   << QByteArrayList{"-122.5", "37.8", "10"};
    QTest::newRow("empty field inside") << QByteArray("a\t\tc") << QByteArray("\t") << QByteArrayList{"a", "", "c"};
    QTest::newRow("trailing separator") << QByteArray("Zone\tEastings\tNorthings\t") << QByteArray("\t")
                                        << QByteArrayList{"Zone", "Eastings", "Northings", ""};
    // Each separator adds a field, so one separator alone gives two empty fields.
    QTest::newRow("separator alone") << QByteArray("\t") << QByteArray("\t") << QByteArrayList{"", ""};
    // Empty text is one empty field, not zero fields.
    QTest::newRow("empty text") << QByteArray("") << QByteArray("\t") << QByteArrayList{""};
    QTest::newRow("no separator in text") << QByteArray("abc") << QByteArray(",") << QByteArrayList{"abc"};
    // An empty separator never splits: the whole text is one field.
    QTest::newRow("empty separator") << QByteArray("a,b") << QByteArray("") << QByteArrayList{"a,b"};
    // The separator is matched as a whole, so the single ':' stays inside "b:c".
    QTest::newRow("longer separator") << QByteArray("a::b:c") << QByteArray("::") << QByteArrayList{"a", "b:c"};
    // Separators are matched with case kept, unlike `InStr` and `TextEquals`.
    QTest::newRow("separator case kept") << QByteArray("aXbxc") << QByteArray("x") << QByteArrayList{"aXb", "c"};
}

void TextTest::fields()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArrayList, expected);
    const std::string t = text.toStdString();
    const std::string s = separator.toStdString();

    // `CountFields`, `Split` and `NthField` must agree on the same rows.
    QCOMPARE(qint64(platform::CountFields(t, s)), qint64(expected.size()));
    QByteArrayList split;
    for (const std::string& field : platform::Split(t, s))
        split << bytes(field);
    QCOMPARE(split, expected);
    // `NthField` counts from 1, so field n is `expected[n - 1]`.
    for (qsizetype n = 1; n <= expected.size(); ++n)
        QCOMPARE(bytes(platform::NthField(t, s, n)), expected[n - 1]);
    // Indexes past the last field, zero or negative all give an empty text.
    QCOMPARE(bytes(platform::NthField(t, s, expected.size() + 1)), QByteArray());
    QCOMPARE(bytes(platform::NthField(t, s, 0)), QByteArray());
    QCOMPARE(bytes(platform::NthField(t, s, -1)), QByteArray());
}

void TextTest::chr_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("tab") << 9u << QByteArray("\t");
    QTest::newRow("carriage return") << 13u << QByteArray("\r");
    // Built with a count, since the literal "" would be empty; `bytes` then keeps the single NUL.
    QTest::newRow("NUL") << 0u << QByteArray(1, '\0');
    QTest::newRow("two bytes") << 0xE9u << QByteArray("\xC3\xA9");
    QTest::newRow("three bytes") << 0x20ACu << QByteArray("\xE2\x82\xAC");
    QTest::newRow("four bytes") << 0x1F600u << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("last code point") << 0x10FFFFu << QByteArray("\xF4\x8F\xBF\xBF");
    // Surrogates and codes past the last code point give a fixed three-byte sequence rather than
    // an encoding of the code.
    QTest::newRow("surrogate") << 0xD800u << QByteArray("\xEF\xBF\xBD");
    QTest::newRow("beyond Unicode") << 0x110000u << QByteArray("\xEF\xBF\xBD");
}

void TextTest::chr()
{
    QFETCH(uint, code);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(platform::Chr(code)), expected);
}

void TextTest::signAndAbs_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("sign");
    QTest::addColumn<double>("abs");

    QTest::newRow("positive") << 3.5 << 1 << 3.5;
    QTest::newRow("negative") << -0.1 << -1 << 0.1;
    QTest::newRow("zero") << 0.0 << 0 << 0.0;
    // Minus zero has sign 0, and `Abs` must give +0.0, which `same` checks.
    QTest::newRow("minus zero") << -0.0 << 0 << 0.0;
    QTest::newRow("minus infinity") << -inf << -1 << inf;
    // NaN has sign 0 and its absolute value stays NaN.
    QTest::newRow("NaN") << notANumber << 0 << notANumber;
}

void TextTest::signAndAbs()
{
    QFETCH(double, x);
    QFETCH(int, sign);
    QFETCH(double, abs);
    QCOMPARE(platform::Sign(x), sign);
    QVERIFY(same(platform::Abs(x), abs));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TextTest test;
    // `QCoreApplication` may set the C locale from the environment, so the first run is put back
    // on "C" explicitly.
    std::setlocale(LC_ALL, "C");
    // `qExec` returns the number of failed tests; both runs are added up in the exit status.
    int failures = QTest::qExec(&test, argc, argv);

    // make test installs de_DE.UTF-8; without a comma locale the run below would prove nothing
    // about the C library's number functions.
    const char* cLocale = useCommaLocale();
    // Without a comma locale the second run cannot happen, so one more failure is counted and the
    // program exits non-zero.
    if (!cLocale) {
        qCritical("No locale with a comma as decimal separator is installed (tools/install-deps.sh makes one)");
        return failures + 1;
    }
    qInfo("Again with a comma as decimal separator (Qt: German; C++: comma numpunct; C: %s)", cLocale);
    // The same object runs every slot and every row again, now with a comma decimal separator in
    // Qt, C++ and C.
    failures += QTest::qExec(&test, argc, argv);
    return failures;
}

#include "tst_functions.moc"
