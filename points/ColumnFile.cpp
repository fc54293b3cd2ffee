#include "points/ColumnFile.h"

#include "text/Text.h"
#include "text/TextLines.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace ColumnFile {

namespace {

constexpr std::array<LineKind, 3> kSeparatorKinds{LineKind::Tab, LineKind::Comma, LineKind::Space};

bool holds(std::string_view line, char c)
{
    return !line.empty() && std::memchr(line.data(), c, line.size()) != nullptr;
}

// Whether `c` separates fields cut at `separator` (not '\0'): the separator itself, and where that
// is the space, a tab too: in a file of blank-separated columns a tab is blank space like any other.
bool separates(char c, char separator) { return c == separator || (separator == ' ' && c == '\t'); }

// Blanks that may stand around a quoted field's quotes: spaces and tabs that do not separate.
bool leadsField(char c, char separator) { return (c == ' ' || c == '\t') && !separates(c, separator); }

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

// The next `separator` from `at` (for a space, the next space or tab), or the end of the line.
inline std::size_t nextSeparator(std::string_view line, std::size_t at, char separator)
{
    if (separator == ' ') {
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        return at;
    }
    const std::size_t end = line.find(separator, at);
    return end == std::string_view::npos ? line.size() : end;
}

bool isAnySeparator(char c) { return c == '\t' || c == ',' || c == ' '; }

// Whether the closing quote at `close` ends its field, which makes the field a quoted one: what
// follows it, blanks that do not separate aside, is the separator (for '\0' any of the three), a
// line break or the end of the text. Otherwise the opening quote is text, and the field runs to the
// end of its line: a quote that stands for inches or opens a name never closed cannot pair with
// the quote of another line and swallow the lines between.
inline bool endsField(std::string_view text, std::size_t close, char separator)
{
    std::size_t at = close + 1;
    // Most closing quotes stand right before the separator or the line's end.
    if (at == text.size() || text[at] == separator || text[at] == '\n' || text[at] == '\r')
        return true;
    if (separator != '\0') {
        while (at < text.size() && leadsField(text[at], separator))
            ++at;
    }
    if (at == text.size())
        return true;
    const char c = text[at];
    return c == '\n' || c == '\r' || (separator == '\0' ? isAnySeparator(c) : separates(c, separator));
}

// The next place a field can start after, from `at`: the next `separator`, or for '\0' the next
// tab, comma or space; the end of the text when there is none.
std::size_t nextFieldBreak(std::string_view text, std::size_t at, char separator)
{
    if (separator != '\0')
        return nextSeparator(text, at, separator);
    while (at < text.size() && !isAnySeparator(text[at]))
        ++at;
    return at;
}

// A quick sign that no quoted field is still open at the end of `line`, which holds a quote: its
// last quotes are a run of odd length that follows neither a separator, nor a blank, nor the
// start of the line. The last quotes of an open field are pairs, or its opening quote with pairs,
// which stands at a field's start.
bool closesEveryQuote(std::string_view line)
{
    const std::size_t last = line.rfind('"');
    std::size_t first = last;
    while (first > 0 && line[first - 1] == '"')
        --first;
    return (last - first) % 2 == 0 && first > 0 && !isAnySeparator(line[first - 1]);
}

} // namespace

// What a walk over a record's fields learns when any separator may cut them: which separators it
// meets outside quoted fields (the record's kind), and for which separators every quoted field it
// opens would open too, were that separator the only one (bits by LineKind).
struct Records::AnyWalk {
    static constexpr unsigned Every = 0b111;

    bool tab = false;
    bool comma = false;
    bool space = false;

    void met(char c)
    {
        tab = tab || c == '\t';
        comma = comma || c == ',';
        space = space || c == ' ';
    }
    void metBlanks(std::string_view blanks)
    {
        for (const char c : blanks)
            met(c);
    }
    static unsigned bit(LineKind kind) { return 1u << static_cast<unsigned>(kind); }

    // A quoted field opens after `before` (a separator, or '\0' at the record's start) and the
    // blanks `blanks`. Cut at a tab alone, it opens only with a tab among them (spaces may lead a
    // field there); at a space alone, with a space or a tab; at a comma, only right after one.
    static unsigned opensFor(char before, std::string_view blanks)
    {
        if (before == '\0')
            return Every;
        const auto among = [&](char c) { return before == c || blanks.find(c) != std::string_view::npos; };
        return (among('\t') ? bit(LineKind::Tab) : 0u) | (before == ',' ? bit(LineKind::Comma) : 0u)
            | (among(' ') || among('\t') ? bit(LineKind::Space) : 0u);
    }

    // The separators for which the closing quote at `close` in `text` ends its field (endsField).
    static unsigned endsFor(std::string_view text, std::size_t close);

    LineKind kind() const
    {
        return tab ? LineKind::Tab : comma ? LineKind::Comma : space ? LineKind::Space : LineKind::NoSeparator;
    }
};

unsigned Records::AnyWalk::endsFor(std::string_view text, std::size_t close)
{
    // endsField for each separator at once: what follows the quote, spaces (then tabs) aside.
    const auto endOrBreak = [&](std::size_t at) { return at == text.size() || text[at] == '\n' || text[at] == '\r'; };
    std::size_t at = close + 1;
    if (endOrBreak(at))
        return Every;
    const bool blank = text[at] == ' ' || text[at] == '\t';
    while (at < text.size() && text[at] == ' ')
        ++at;
    const bool tab = endOrBreak(at) || text[at] == '\t';
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    const bool comma = endOrBreak(at) || text[at] == ',';
    return (tab ? bit(LineKind::Tab) : 0u) | (comma ? bit(LineKind::Comma) : 0u) | (blank ? bit(LineKind::Space) : 0u);
}

namespace {

// Where the quoted field that is still open at the end of `text` opens, or npos when every quoted
// field in it closes or a quote is text that runs to the end (endsField). The walk starts at `at`,
// a field's start when `fieldStart`, else inside a field past its closing quote. Blanks before a
// field's opening quote are skipped whatever the separator: where one of them is the separator,
// the quote still stands at a field's start. For '\0', `walk` learns what the walk meets, and
// `agree` keeps the separators for which each quoted field opens and closes too.
std::size_t unclosedQuote(std::string_view text, std::size_t at, bool fieldStart, char separator,
                          Records::AnyWalk* walk, unsigned& agree)
{
    for (;;) {
        if (fieldStart) {
            std::size_t first = at;
            while (first < text.size() && (text[first] == ' ' || text[first] == '\t'))
                ++first;
            if (walk)
                walk->metBlanks(text.substr(at, first - at));
            if (first < text.size() && text[first] == '"') {
                if (walk)
                    agree &= Records::AnyWalk::opensFor(at == 0 ? '\0' : text[at - 1], text.substr(at, first - at));
                bool doubled = false;
                const std::size_t close = closingQuote(text, first + 1, doubled);
                if (close == text.size())
                    return first;
                if (!endsField(text, close, separator))
                    return std::string_view::npos;
                if (walk)
                    agree &= Records::AnyWalk::endsFor(text, close);
                first = close + 1;
            }
            // Go on from the field's text: the blanks before it hold nothing more to see.
            at = first;
        }
        at = nextFieldBreak(text, at, separator);
        if (at == text.size())
            return std::string_view::npos;
        if (walk)
            walk->met(text[at]);
        ++at;
        fieldStart = true;
    }
}

// How a field stands with quotes: none at its start, a quoted field, or a quote at its start that
// is text, and the field runs to the end of its line (endsField).
enum class Quote { None, Quoted, Text };

// fieldEnd for a field that starts with a blank or a quote.
std::size_t blankOrQuotedFieldEnd(std::string_view line, std::size_t begin, char separator, Quote& quote)
{
    std::size_t at = begin;
    while (at < line.size() && leadsField(line[at], separator))
        ++at;
    if (at == line.size() || line[at] != '"')
        return nextSeparator(line, begin, separator);
    bool doubled = false;
    at = closingQuote(line, at + 1, doubled);
    if (at == line.size() || !endsField(line, at, separator)) {
        quote = Quote::Text;
        return line.size();
    }
    quote = Quote::Quoted;
    return nextSeparator(line, at + 1, separator);
}

// The end of the field that starts at `begin`: the next separator outside its quotes, or the end
// of the line; `quote` says how the field stands with quotes.
inline std::size_t fieldEnd(std::string_view line, std::size_t begin, char separator, Quote& quote)
{
    quote = Quote::None;
    // Most fields start with neither: then the next separator ends them, and a quote costs no look.
    if (begin < line.size() && line[begin] != '"' && !leadsField(line[begin], separator))
        return nextSeparator(line, begin, separator);
    return blankOrQuotedFieldEnd(line, begin, separator, quote);
}

// Calls f(field, quote) for each field of `line` cut at `separator` (not '\0') outside quotes,
// until f returns false: for a space every non-empty run between spaces and tabs, otherwise every
// field, empty ones included. The fields are the line's text as it stands, quotes and blanks
// included; `quote` says how each stands with quotes.
template <class F>
void forEachField(std::string_view line, char separator, F f)
{
    Quote quote = Quote::None;
    if (separator == ' ') {
        std::size_t at = 0;
        for (;;) {
            while (at < line.size() && separates(line[at], separator))
                ++at;
            if (at == line.size())
                return;
            const std::size_t end = fieldEnd(line, at, separator, quote);
            if (!f(line.substr(at, end - at), quote))
                return;
            at = end;
        }
    }
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = fieldEnd(line, begin, separator, quote);
        if (!f(line.substr(begin, end - begin), quote) || end == line.size())
            return;
        begin = end + 1;
    }
}

// Appends the text inside a quoted field, each quote of a doubled one kept once. Every quote
// inside is the first of a doubled one: keep it, drop the second.
void appendUnquoted(std::string& text, std::string_view inside)
{
    std::size_t from = 0;
    for (std::size_t quote = inside.find('"'); quote != std::string_view::npos; quote = inside.find('"', from)) {
        text.append(inside.substr(from, quote + 1 - from));
        from = std::min(quote + 2, inside.size());
    }
    text.append(inside.substr(from));
}

// The same for a field whose text holds a CR: each line break (CRLF, CR or LF) becomes one LF, as
// a cell of several lines holds them whatever line ends the file has.
void appendUnquotedLines(std::string& text, std::string_view inside)
{
    for (std::size_t at = 0; at < inside.size(); ++at) {
        const char c = inside[at];
        if (c == '"') {
            text += c;
            ++at;
        } else if (c == '\r') {
            text += '\n';
            if (at + 1 < inside.size() && inside[at + 1] == '\n')
                ++at;
        } else {
            text += c;
        }
    }
}

// The text of a quoted field (trimmed: its first and last characters are its quotes) without its
// quotes. Texts that are not a part of the record as it stands are put together in
// `fields.unquoted`, which has room for the whole record before the first goes in: each is no
// longer than its part of the record, so no later one moves the texts that earlier views point at.
std::string_view unquotedText(std::string_view field, std::size_t lineSize, Fields& fields)
{
    const std::string_view inside = field.substr(1, field.size() - 2);
    const bool carriageReturn = holds(inside, '\r');
    if (!carriageReturn && !holds(inside, '"'))
        return inside;
    std::string& text = fields.unquoted;
    if (text.capacity() < lineSize)
        text.reserve(lineSize);
    const std::size_t start = text.size();
    if (carriageReturn)
        appendUnquotedLines(text, inside);
    else
        appendUnquoted(text, inside);
    return std::string_view(text).substr(start);
}

std::size_t kindIndex(LineKind kind) { return static_cast<std::size_t>(kind); }

// The kind of a line that holds a quote. Which separator cuts it is not known yet, so a quote
// opens a quoted field wherever a field of any kind could start: at the line's start and after
// any separator. A tab in a quoted field of a comma line then makes no tab line.
LineKind quotedLineKind(std::string_view line)
{
    Records::AnyWalk walk;
    unsigned agree = Records::AnyWalk::Every;
    unclosedQuote(line, 0, true, '\0', &walk, agree);
    return walk.kind();
}

std::int64_t fieldCount(std::string_view line, LineKind kind, bool quoted)
{
    if (kind == LineKind::NoSeparator)
        return 0;
    const char separator = separatorOf(kind);
    if (!quoted && separator != ' ')
        return static_cast<std::int64_t>(std::count(line.begin(), line.end(), separator)) + 1;
    std::int64_t count = 0;
    forEachField(line, separator, [&](std::string_view, Quote) {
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

std::string utf16WithoutMarkMessage(const std::string& nativePath)
{
    return "The file \"" + nativePath
        + "\" looks like UTF-16 text without its byte-order mark (every other byte is 0), which Gridwell cannot "
          "read. Save it as UTF-8, or as UTF-16 with its byte-order mark (a spreadsheet's \"Unicode text\"), then "
          "import it again.";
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

std::int64_t fieldCount(std::string_view line, LineKind kind) { return fieldCount(line, kind, holds(line, '"')); }

bool isBlank(std::string_view line)
{
    // Most lines start with something else.
    if (!line.empty() && line.front() != ' ' && line.front() != '\t')
        return false;
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

Records::Records(std::string_view text, char separator)
    : text_(text), lines_(text), separator_(separator), nextQuote_(std::min(text.find('"'), text.size()))
{
}

void Records::runOn(std::size_t begin)
{
    // Of the lines with quotes, most close them all.
    if (separator_ != '\0' && closesEveryQuote(record_))
        return;
    AnyWalk walk;
    AnyWalk* const learning = separator_ == '\0' ? &walk : nullptr;
    std::string_view record = record_;
    std::size_t at = 0;
    bool fieldStart = true;
    for (;;) {
        const std::size_t open = unclosedQuote(record, at, fieldStart, separator_, learning, agree_);
        record_ = record;
        kind_ = walk.kind();
        if (open == std::string_view::npos)
            return;
        // The quote closes on a later line, or never or not at a field's end: then it is text that
        // runs to the end of its own line, and the next line is read afresh.
        bool doubled = false;
        const std::size_t close = closingQuote(text_, begin + open + 1, doubled);
        if (close == text_.size() || !endsField(text_, close, separator_))
            return;
        if (learning)
            agree_ &= AnyWalk::endsFor(text_, close);
        std::string_view line;
        while (begin + record.size() < close && lines_.Next(line)) {
            ++linesRead_;
            record = text_.substr(begin, static_cast<std::size_t>(line.data() - text_.data()) + line.size() - begin);
        }
        record_ = record;
        if (begin + record.size() <= close)
            return; // cannot be: the quote lies on some line
        at = close - begin + 1;
        fieldStart = false;
    }
}

LineKind Records::kind() const
{
    if (!quoted_)
        return lineKind(record_, false);
    return separator_ == '\0' ? kind_ : lineKind(record_, true);
}

bool Records::cutAlike(char separator) const
{
    for (const LineKind kind : kSeparatorKinds)
        if (separatorOf(kind) == separator)
            return (agree_ & (1u << static_cast<unsigned>(kind))) != 0;
    return true;
}

void RecordLines::add(std::int64_t record, std::int64_t line)
{
    const std::int64_t shift = line - record;
    if (shift != (shifts_.empty() ? 0 : shifts_.back().second))
        shifts_.emplace_back(record, shift);
}

std::int64_t RecordLines::lineOf(std::int64_t record) const
{
    const auto after = std::upper_bound(shifts_.begin(), shifts_.end(), record,
                                        [](std::int64_t r, const auto& shift) { return r < shift.first; });
    return after == shifts_.begin() ? record : record + std::prev(after)->second;
}

void GridRows::add(std::int64_t line, const Fields& fields)
{
    static_assert(MaxDataColumns < QuoteAsText);
    rows_.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(fields.filled(), MaxDataColumns)
                                              | (fields.quoteAsText ? QuoteAsText : 0)));
    lines_.add(static_cast<std::int64_t>(rows_.size()), line);
}

std::uint8_t GridRows::at(std::int64_t row) const
{
    return row >= 1 && static_cast<std::size_t>(row) <= rows_.size() ? rows_[static_cast<std::size_t>(row - 1)] : 0;
}

std::int64_t GridRows::fieldCount(std::int64_t row) const { return at(row) & (QuoteAsText - 1); }

bool GridRows::quoteAsText(std::int64_t row) const { return (at(row) & QuoteAsText) != 0; }

Shape scan(std::string_view text)
{
    Shape shape;
    std::array<std::int64_t, 3> widestOfKind{};
    // Records of each kind, and those without separator (the last), that hold a quote.
    std::array<bool, 4> quotedOfKind{};
    // The votes, on records whose quoted fields may open after any separator.
    Records records(text, '\0');
    std::string_view record;
    while (records.Next(record)) {
        ++shape.lines;
        if (isBlank(record))
            continue;
        const bool quoted = records.quoted();
        const LineKind kind = records.kind();
        const std::size_t k = kindIndex(kind);
        quotedOfKind[k] = quotedOfKind[k] || quoted;
        if (kind == LineKind::NoSeparator)
            continue;
        ++shape.linesOfKind[k];
        widestOfKind[k] = std::max(widestOfKind[k], fieldCount(record, kind, quoted));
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

    // Some quote opens a field only because another separator stands before it: then the chosen
    // separator cuts other records, and all is counted again, as the grid will cut it.
    if (!records.cutAlike(shape.separator)) {
        shape.lines = 0;
        Records again(text, shape.separator);
        while (again.Next(record)) {
            ++shape.lines;
            if (!isBlank(record))
                shape.widest = std::max(shape.widest, fieldCount(record, kind, again.quoted()));
        }
        return shape;
    }

    // Records of another kind are cut at the chosen separator too. Those of a kind tested before it
    // may hold it (a tab line with commas in a comma file), and so may those that hold a quote,
    // which the separator's own quoted fields can open or close elsewhere: cut at it, they may be
    // wider. Any other record holds none of it and is one field.
    shape.widest = widestOfKind[chosen];
    bool rescan = false;
    for (std::size_t k = 0; k < chosen; ++k)
        rescan = rescan || shape.linesOfKind[k] > 0;
    for (std::size_t k = 0; k < quotedOfKind.size(); ++k)
        rescan = rescan || (k != chosen && quotedOfKind[k]);
    if (!rescan)
        return shape;
    Records again(text, '\0');
    while (again.Next(record)) {
        if (isBlank(record))
            continue;
        const bool quoted = again.quoted();
        const std::size_t k = kindIndex(again.kind());
        if (k != chosen && (k < chosen || quoted))
            shape.widest = std::max(shape.widest, fieldCount(record, kind, quoted));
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
    fields.quoteAsText = false;
    if (limit == 0)
        return;
    if (separator == '\0') {
        fields.shown.push_back(platform::TrimmedView(line));
        return;
    }
    forEachField(line, separator, [&](std::string_view field, Quote quote) {
        field = platform::TrimmedView(field);
        fields.quoteAsText = fields.quoteAsText || quote == Quote::Text;
        fields.shown.push_back(quote == Quote::Quoted ? unquotedText(field, line.size(), fields) : field);
        return fields.shown.size() < limit;
    });
}

std::size_t Fields::filled() const
{
    std::size_t count = shown.size();
    while (count > 0 && shown[count - 1].empty())
        --count;
    return count;
}

bool needsQuotes(std::string_view cell)
{
    if (cell.empty())
        return false;
    return cell.front() == '"' || cell.find_first_of("\t\n\r") != std::string_view::npos
        || platform::TrimmedView(cell).size() != cell.size();
}

void appendField(std::string& line, std::string_view cell)
{
    if (!needsQuotes(cell)) {
        line += cell;
        return;
    }
    line += '"';
    for (const char c : cell) {
        line += c;
        if (c == '"')
            line += '"';
    }
    line += '"';
}

std::string savedTooWideMessage(std::int64_t columns)
{
    if (columns <= MaxDataColumns)
        return {};
    const std::int64_t lost = columns - MaxDataColumns;
    return "The file is written with " + platform::Str(columns) + " columns, more than the "
        + platform::Str(MaxDataColumns) + " that File > Import Data Table reads: imported again, it loses its last "
        + (lost == 1 ? std::string("column") : platform::Str(lost) + " columns") + ".";
}

std::string columnWidths(std::int64_t columns)
{
    std::string widths = "80";
    for (std::int64_t column = 1; column < columns; ++column)
        widths += ",80";
    return widths;
}

} // namespace ColumnFile
