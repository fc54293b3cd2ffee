/*
 * Splits a column file's text into a grid in two passes. scan hands each line the platform's
 * reader cuts to addLine, which sorts the line by lineKind, counts its fields under its own kind
 * and keeps the separator of the last line that has one. gridColumns and tooManyColumns read the
 * Shape this builds. shownFields then cuts each line at that one file separator. Both field
 * walkers stop as soon as their callback returns false, which is how shownFields keeps to its
 * limit.
 */
#include "import/ColumnFile.h"

#include "platform/TextLines.h"

#include <algorithm>
#include <cstring>

namespace ColumnFile {

namespace {

bool holds(std::string_view line, char c)
{
    // The empty check comes first so that memchr is never given the data pointer of an empty view.
    return !line.empty() && std::memchr(line.data(), c, line.size()) != nullptr;
}

// The same four characters that the trimming of shown fields removes.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Calls f(field) for each non-empty run between spaces until f returns false.
template <class F>
void forEachSpaceField(std::string_view line, F f)
{
    std::size_t i = 0;
    while (i < line.size()) {
        // A run of spaces makes no field, so "a  b " gives two fields and a line of spaces alone
        // gives none.
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i == line.size())
            return;
        const std::size_t begin = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (!f(line.substr(begin, i - begin)))
            return;
    }
}

// Calls f(field) for each field between `separator`s, empty ones included, until f returns false.
template <class F>
void forEachField(std::string_view line, char separator, F f)
{
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = line.find(separator, begin);
        if (end == std::string_view::npos) {
            // The text after the last separator is always one field, even when empty: "a,b," gives
            // "a", "b" and "".
            f(line.substr(begin));
            return;
        }
        if (!f(line.substr(begin, end - begin)))
            return;
        begin = end + 1;
    }
}

} // namespace

LineKind lineKind(std::string_view line)
{
    if (holds(line, '\t'))
        return LineKind::Tab;
    if (holds(line, ','))
        return LineKind::Comma;
    if (holds(line, ' '))
        return LineKind::Space;
    return LineKind::NoSeparator;
}

char separatorOf(LineKind kind)
{
    switch (kind) {
    case LineKind::Tab:
        return '\t';
    case LineKind::Comma:
        return ',';
    case LineKind::Space:
        return ' ';
    case LineKind::NoSeparator:
        break;
    }
    return '\0';
}

std::int64_t fieldCount(std::string_view line, LineKind kind)
{
    if (kind == LineKind::NoSeparator)
        return 0;
    if (kind == LineKind::Space) {
        std::int64_t count = 0;
        forEachSpaceField(line, [&](std::string_view) {
            ++count;
            return true;
        });
        return count;
    }
    // The count is n separators plus one, so a comma line's empty fields count too. The width is
    // taken under each line's own kind, while shownFields cuts at the file separator, so a comma
    // line in a tab file adds its comma fields to the widest count.
    return static_cast<std::int64_t>(std::count(line.begin(), line.end(), separatorOf(kind))) + 1;
}

void addLine(Shape& shape, std::string_view line)
{
    ++shape.lines;
    const LineKind kind = lineKind(line);
    if (kind == LineKind::NoSeparator)
        return;
    shape.widest = std::max(shape.widest, fieldCount(line, kind));
    // Each later line with a separator overwrites this, which leaves the last such line's
    // separator in place.
    shape.separator = separatorOf(kind);
}

Shape scan(std::string_view text)
{
    Shape shape;
    platform::TextLines lines(text);
    std::string_view line;
    while (lines.Next(line))
        addLine(shape, line);
    return shape;
}

std::int64_t gridColumns(const Shape& shape)
{
    // An example: widest 0 gives 2 columns (one data column), widest 5 gives 6, and widest 75
    // gives 61.
    return 1 + std::clamp<std::int64_t>(shape.widest, 1, MaxDataColumns);
}

bool tooManyColumns(const Shape& shape) { return shape.widest > MaxDataColumns; }

void shownFields(std::string_view line, char separator, std::size_t limit, std::vector<std::string_view>& fields)
{
    fields.clear();
    if (limit == 0)
        return;
    const auto take = [&](std::string_view field) {
        fields.push_back(trimmedView(field));
        // Returning false once `limit` fields are held stops the walker, so no further field is
        // cut.
        return fields.size() < limit;
    };
    if (separator == '\0')
        take(line);
    else if (separator == ' ')
        forEachSpaceField(line, take);
    else
        forEachField(line, separator, take);
}

std::string_view trimmedView(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string columnWidths(std::int64_t columns)
{
    // An example: 3 columns give "80,80,80", and 0 or a negative count still gives "80".
    std::string widths = "80";
    for (std::int64_t column = 1; column < columns; ++column)
        widths += ",80";
    return widths;
}

} // namespace ColumnFile
