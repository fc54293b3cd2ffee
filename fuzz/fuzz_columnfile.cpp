// Fuzz target: any bytes as a column file. Splits the text as the import does (records, line
// kinds, field counts, the separator most records vote for, the column count, the fields each
// record shows, quoted fields and their line breaks, the line each record starts on, what Okay
// learns of each row) and checks what must hold for every file, beyond the sanitizers' own
// checks; writes each record's fields back as the parsed-file save does and reads them again.

#include "points/ColumnFile.h"
#include "text/Text.h"
#include "text/TextLines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ColumnFile::LineKind;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool inside(std::string_view part, std::string_view whole)
{
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

LineKind kindOf(char separator)
{
    for (const LineKind kind : {LineKind::Tab, LineKind::Comma, LineKind::Space})
        if (ColumnFile::separatorOf(kind) == separator)
            return kind;
    return LineKind::NoSeparator;
}

// The fields written back as a spreadsheet writes them: every one quoted, quotes inside doubled.
std::string quotedLine(const std::vector<std::string_view>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += '"';
        for (const char c : fields[i]) {
            line += c;
            if (c == '"')
                line += '"';
        }
        line += '"';
    }
    return line;
}

// The line ends inside a record: LF, CRLF and CR, as TextLines cuts lines.
std::int64_t lineBreaks(std::string_view record)
{
    std::int64_t breaks = 0;
    for (std::size_t at = 0; at < record.size(); ++at) {
        if (record[at] == '\n' || (record[at] == '\r' && (at + 1 == record.size() || record[at + 1] != '\n')))
            ++breaks;
    }
    return breaks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ColumnFile::Shape shape = ColumnFile::scan(text);
    const std::int64_t columns = ColumnFile::gridColumns(shape);
    require(columns >= 2 && columns <= ColumnFile::MaxDataColumns + 1);
    require(ColumnFile::tooManyColumns(shape) == (shape.widest > ColumnFile::MaxDataColumns));
    require(ColumnFile::columnWidths(columns).size() == 2 + 3 * static_cast<std::size_t>(columns - 1));
    const LineKind fileKind = kindOf(shape.separator);
    require((fileKind == LineKind::NoSeparator) == (shape.separator == '\0'));

    // The votes, on records cut before the separator is known.
    std::array<std::int64_t, 3> votes{};
    {
        ColumnFile::Records records(text, '\0');
        std::string_view record;
        while (records.Next(record)) {
            const LineKind kind = ColumnFile::lineKind(record);
            if (!ColumnFile::isBlank(record) && kind != LineKind::NoSeparator)
                ++votes[static_cast<std::size_t>(kind)];
        }
    }

    // Every line of the text falls in exactly one record, in order: each record starts on the line
    // after the last one's.
    std::int64_t textLines = 0;
    {
        platform::TextLines lines(text);
        std::string_view line;
        while (lines.Next(line))
            ++textLines;
    }

    ColumnFile::Records records(text, shape.separator);
    ColumnFile::RecordLines startLines;
    ColumnFile::GridRows gridRows;
    std::string_view line;
    ColumnFile::Fields fields;
    ColumnFile::Fields again;
    std::int64_t count = 0;
    std::int64_t widest = 0;
    std::int64_t lastLine = 0;
    const char* lastEnd = text.data();
    while (records.Next(line)) {
        ++count;
        require(inside(line, text));
        require(line.data() >= lastEnd);
        lastEnd = line.data() + line.size();
        require(records.line() == lastLine + 1);
        lastLine = records.line() + lineBreaks(line);
        startLines.add(count, records.line());
        require(startLines.lineOf(count) == records.line());
        // A line break inside a record lies inside a quoted field, so the record holds a quote.
        require(line.find_first_of("\r\n") == std::string_view::npos || line.find('"') != std::string_view::npos);

        if (!ColumnFile::isBlank(line) && fileKind != LineKind::NoSeparator)
            widest = std::max(widest, ColumnFile::fieldCount(line, fileKind));

        const auto dataColumns = static_cast<std::size_t>(columns - 1);
        ColumnFile::shownFields(line, shape.separator, dataColumns, fields);
        require(fields.shown.size() <= dataColumns);
        // What Okay learns of the row: its line, its fields up to the last that is not empty, and
        // whether a quote in it is text, which only a field that starts with one can say.
        gridRows.add(records.line(), fields);
        require(gridRows.lineOf(count) == records.line());
        require(gridRows.fieldCount(count) == static_cast<std::int64_t>(fields.filled()));
        require(fields.filled() == 0 || !fields.shown[fields.filled() - 1].empty());
        require(gridRows.quoteAsText(count) == fields.quoteAsText);
        require(!fields.quoteAsText
                || std::any_of(fields.shown.begin(), fields.shown.end(),
                               [](std::string_view field) { return !field.empty() && field.front() == '"'; }));
        require(fields.unquoted.size() <= line.size());
        for (const std::string_view field : fields.shown)
            require(inside(field, line) || inside(field, fields.unquoted));
        if (fileKind == LineKind::NoSeparator) {
            require(fields.shown.size() == 1 && fields.shown.front() == platform::TrimmedView(line));
            // The whole record, as it stands: a CR inside it would read back as LF.
            if (fields.shown.front().find('\r') != std::string_view::npos)
                continue;
        } else {
            require(static_cast<std::int64_t>(fields.shown.size())
                    == std::min<std::int64_t>(ColumnFile::fieldCount(line, fileKind), columns - 1));
            // A quoted field's line breaks are LFs.
            for (const std::string_view field : fields.shown)
                require(field.find('\r') == std::string_view::npos);
        }

        // Written back with every field quoted, the fields split into themselves again.
        if (fields.shown.empty())
            continue;
        const std::string written = quotedLine(fields.shown);
        require(ColumnFile::lineKind(written) == (fields.shown.size() > 1 ? LineKind::Comma : LineKind::NoSeparator));
        ColumnFile::shownFields(written, ',', fields.shown.size() + 1, again);
        require(again.shown == fields.shown);

        // And as the parsed-file save writes them, cut at tabs: one record, the same fields.
        std::string tabLine;
        for (std::size_t i = 0; i < fields.shown.size(); ++i) {
            if (i > 0)
                tabLine += '\t';
            ColumnFile::appendField(tabLine, fields.shown[i]);
        }
        ColumnFile::Records saved(tabLine, '\t');
        std::string_view savedRecord;
        require(tabLine.empty() ? !saved.Next(savedRecord)
                                : saved.Next(savedRecord) && savedRecord == tabLine && !saved.Next(savedRecord));
        ColumnFile::shownFields(tabLine, '\t', fields.shown.size() + 1, again);
        require(again.shown == fields.shown);
    }
    require(lastLine == textLines);
    require(count == shape.lines);
    // Every line that is not blank has a say, and the tab wins ties, then the comma.
    require(votes == shape.linesOfKind);
    const auto most = std::max_element(votes.begin(), votes.end());
    require(*most == 0 ? fileKind == LineKind::NoSeparator
                       : fileKind == static_cast<LineKind>(most - votes.begin()));
    require(shape.widest == widest);
    return 0;
}
