#include "points/ColumnFile.h"

#include "text/Text.h"
#include "text/TextLines.h"

#include <algorithm>
#include <cstring>

namespace ColumnFile {

namespace {

constexpr std::array<LineKind, 3> kSeparatorKinds{LineKind::Tab, LineKind::Comma, LineKind::Space};

bool holds(std::string_view line, char c)
{
    return !line.empty() && std::memchr(line.data(), c, line.size()) != nullptr;
}

// Blanks that may stand before a field's opening quote: spaces and tabs, the separator excepted.
bool leadsField(char c, char separator) { return (c == ' ' || c == '\t') && c != separator; }

// The quote that closes a quoted field whose text starts at `at`: its position, or text.size()
// when the field is never closed. A doubled quote inside the field closes nothing; `doubled`
// tells whether there was one.
std::size_t closingQuote(std::string_view text, std::size_t at, bool& doubled)
{
    for (;;) {
        const std::size_t quote = text.find('"', at);
        if (quote == std::string_view::npos)
            return text.size();
        if (quote + 1 < text.size() && text[quote + 1] == '"') {
            doubled = true;
            at = quote + 2;
            continue;
        }
        return quote;
    }
}

// The next `separator` from `at`, or the end of the line.
std::size_t nextSeparator(std::string_view line, std::size_t at, char separator)
{
    const std::size_t end = line.find(separator, at);
    return end == std::string_view::npos ? line.size() : end;
}

// fieldEnd for a field that starts with a blank or a quote.
std::size_t blankOrQuotedFieldEnd(std::string_view line, std::size_t begin, char separator)
{
    std::size_t at = begin;
    while (at < line.size() && leadsField(line[at], separator))
        ++at;
    if (at == line.size() || line[at] != '"')
        return nextSeparator(line, begin, separator);
    bool doubled = false;
    at = closingQuote(line, at + 1, doubled);
    return at == line.size() ? at : nextSeparator(line, at + 1, separator);
}

// The end of the field that starts at `begin`: the next separator outside its quotes, or the end
// of the line.
inline std::size_t fieldEnd(std::string_view line, std::size_t begin, char separator)
{
    // Most fields start with neither: then the next separator ends them, and a quote costs no look.
    if (begin < line.size() && line[begin] != '"' && !leadsField(line[begin], separator))
        return nextSeparator(line, begin, separator);
    return blankOrQuotedFieldEnd(line, begin, separator);
}

// Calls f(field) for each field of `line` cut at `separator` (not '\0') outside quotes, until f
// returns false: for a space every non-empty run between spaces, otherwise every field, empty
// ones included. The fields are the line's text as it stands, quotes and blanks included.
template <class F>
void forEachField(std::string_view line, char separator, F f)
{
    if (separator == ' ') {
        std::size_t at = 0;
        for (;;) {
            while (at < line.size() && line[at] == ' ')
                ++at;
            if (at == line.size())
                return;
            const std::size_t end = fieldEnd(line, at, separator);
            if (!f(line.substr(at, end - at)))
                return;
            at = end;
        }
    }
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = fieldEnd(line, begin, separator);
        if (!f(line.substr(begin, end - begin)) || end == line.size())
            return;
        begin = end + 1;
    }
}

// The text of a quoted field (trimmed, its first character a quote) without its quotes. Texts
// that are not a part of the line as it stands are put together in `fields.unquoted`, which has
// room for the whole line before the first goes in: each is shorter than its part of the line, so
// no later one moves the texts that earlier views point at.
std::string_view unquotedText(std::string_view field, std::size_t lineSize, Fields& fields)
{
    bool doubled = false;
    const std::size_t close = closingQuote(field, 1, doubled);
    const std::string_view inside = field.substr(1, close - 1);
    const std::string_view after = close < field.size() ? field.substr(close + 1) : std::string_view();
    if (!doubled && after.empty())
        return inside;
    std::string& text = fields.unquoted;
    if (text.capacity() < lineSize)
        text.reserve(lineSize);
    const std::size_t start = text.size();
    // Every quote inside is the first of a doubled one: keep it, drop the second.
    std::size_t from = 0;
    for (std::size_t quote = inside.find('"'); quote != std::string_view::npos; quote = inside.find('"', from)) {
        text.append(inside.substr(from, quote + 1 - from));
        from = std::min(quote + 2, inside.size());
    }
    text.append(inside.substr(from));
    text += after;
    return std::string_view(text).substr(start);
}

std::size_t kindIndex(LineKind kind) { return static_cast<std::size_t>(kind); }

// The kind of a line that holds a quote. Which separator cuts it is not known yet, so a quote
// opens a quoted field wherever a field of any kind could start: at the line's start and after
// any separator. A tab in a quoted field of a comma line then makes no tab line.
LineKind quotedLineKind(std::string_view line)
{
    bool tab = false;
    bool comma = false;
    bool space = false;
    bool fieldStart = true;
    std::size_t at = 0;
    while (at < line.size()) {
        switch (line[at]) {
        case '"':
            if (fieldStart) {
                bool doubled = false;
                at = closingQuote(line, at + 1, doubled) + 1;
                fieldStart = false;
                continue;
            }
            break;
        case '\t':
            tab = fieldStart = true;
            ++at;
            continue;
        case ',':
            comma = fieldStart = true;
            ++at;
            continue;
        case ' ':
            space = fieldStart = true;
            ++at;
            continue;
        default:
            break;
        }
        fieldStart = false;
        ++at;
    }
    return tab ? LineKind::Tab : comma ? LineKind::Comma : space ? LineKind::Space : LineKind::NoSeparator;
}

std::int64_t fieldCount(std::string_view line, LineKind kind, bool quoted)
{
    if (kind == LineKind::NoSeparator)
        return 0;
    const char separator = separatorOf(kind);
    if (!quoted && separator != ' ')
        return static_cast<std::int64_t>(std::count(line.begin(), line.end(), separator)) + 1;
    std::int64_t count = 0;
    forEachField(line, separator, [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

LineKind lineKind(std::string_view line, bool quoted)
{
    if (quoted)
        return quotedLineKind(line);
    for (const LineKind kind : kSeparatorKinds)
        if (holds(line, separatorOf(kind)))
            return kind;
    return LineKind::NoSeparator;
}

} // namespace

LineKind lineKind(std::string_view line) { return lineKind(line, holds(line, '"')); }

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

std::int64_t fieldCount(std::string_view line, LineKind kind) { return fieldCount(line, kind, holds(line, '"')); }

bool isBlank(std::string_view line)
{
    // Most lines start with something else.
    if (!line.empty() && line.front() != ' ' && line.front() != '\t')
        return false;
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

Shape scan(std::string_view text)
{
    Shape shape;
    std::array<std::int64_t, 3> widestOfKind{};
    // Lines of each kind, and those without separator (the last), that hold a quote.
    std::array<bool, 4> quotedOfKind{};
    platform::TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        ++shape.lines;
        if (isBlank(line))
            continue;
        const bool quoted = holds(line, '"');
        const LineKind kind = lineKind(line, quoted);
        const std::size_t k = kindIndex(kind);
        quotedOfKind[k] = quotedOfKind[k] || quoted;
        if (kind == LineKind::NoSeparator)
            continue;
        ++shape.linesOfKind[k];
        widestOfKind[k] = std::max(widestOfKind[k], fieldCount(line, kind, quoted));
    }

    // Strictly more votes to take over: ties stay with the kind tested first.
    const std::size_t none = kSeparatorKinds.size();
    std::size_t chosen = none;
    for (std::size_t k = 0; k < kSeparatorKinds.size(); ++k)
        if (shape.linesOfKind[k] > 0 && (chosen == none || shape.linesOfKind[k] > shape.linesOfKind[chosen]))
            chosen = k;
    if (chosen == none)
        return shape;
    const LineKind kind = kSeparatorKinds[chosen];
    shape.separator = separatorOf(kind);
    shape.widest = widestOfKind[chosen];

    // Lines of another kind are cut at the chosen separator too. Those of a kind tested before it
    // may hold it (a tab line with commas in a comma file), and so may those that hold a quote,
    // which the separator's own quoted fields can open or close elsewhere: cut at it, they may be
    // wider. Any other line holds none of it and is one field.
    bool rescan = false;
    for (std::size_t k = 0; k < chosen; ++k)
        rescan = rescan || shape.linesOfKind[k] > 0;
    for (std::size_t k = 0; k < quotedOfKind.size(); ++k)
        rescan = rescan || (k != chosen && quotedOfKind[k]);
    if (!rescan)
        return shape;
    platform::TextLines again(text);
    while (again.Next(line)) {
        if (isBlank(line))
            continue;
        const bool quoted = holds(line, '"');
        const std::size_t k = kindIndex(lineKind(line, quoted));
        if (k != chosen && (k < chosen || quoted))
            shape.widest = std::max(shape.widest, fieldCount(line, kind, quoted));
    }
    return shape;
}

std::int64_t gridColumns(const Shape& shape)
{
    return 1 + std::clamp<std::int64_t>(shape.widest, 1, MaxDataColumns);
}

bool tooManyColumns(const Shape& shape) { return shape.widest > MaxDataColumns; }

void shownFields(std::string_view line, char separator, std::size_t limit, Fields& fields)
{
    fields.shown.clear();
    fields.unquoted.clear();
    if (limit == 0)
        return;
    if (separator == '\0') {
        fields.shown.push_back(platform::TrimmedView(line));
        return;
    }
    forEachField(line, separator, [&](std::string_view field) {
        field = platform::TrimmedView(field);
        const bool quoted = !field.empty() && field.front() == '"';
        fields.shown.push_back(quoted ? unquotedText(field, line.size(), fields) : field);
        return fields.shown.size() < limit;
    });
}


std::string columnWidths(std::int64_t columns)
{
    std::string widths = "80";
    for (std::int64_t column = 1; column < columns; ++column)
        widths += ",80";
    return widths;
}

} // namespace ColumnFile
