// Fuzz target: any bytes as a column file. Splits the text as the import does (lines, line kinds,
// field counts, the separator most lines vote for, the column count, the fields each line shows,
// quoted fields) and checks what must hold for every file, beyond the sanitizers' own checks.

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

    platform::TextLines lines(text);
    std::string_view line;
    ColumnFile::Fields fields;
    ColumnFile::Fields again;
    std::array<std::int64_t, 3> votes{};
    std::int64_t count = 0;
    std::int64_t widest = 0;
    while (lines.Next(line)) {
        ++count;
        require(inside(line, text));
        require(line.find_first_of("\r\n") == std::string_view::npos);

        const LineKind kind = ColumnFile::lineKind(line);
        if (!ColumnFile::isBlank(line)) {
            if (kind != LineKind::NoSeparator)
                ++votes[static_cast<std::size_t>(kind)];
            if (fileKind != LineKind::NoSeparator)
                widest = std::max(widest, ColumnFile::fieldCount(line, fileKind));
        }

        const auto dataColumns = static_cast<std::size_t>(columns - 1);
        ColumnFile::shownFields(line, shape.separator, dataColumns, fields);
        require(fields.shown.size() <= dataColumns);
        require(fields.unquoted.size() <= line.size());
        for (const std::string_view field : fields.shown)
            require(inside(field, line) || inside(field, fields.unquoted));
        if (fileKind == LineKind::NoSeparator)
            require(fields.shown.size() == 1 && fields.shown.front() == platform::TrimmedView(line));
        else
            require(static_cast<std::int64_t>(fields.shown.size())
                    == std::min<std::int64_t>(ColumnFile::fieldCount(line, fileKind), columns - 1));

        // Written back with every field quoted, the fields split into themselves again.
        if (fields.shown.empty())
            continue;
        const std::string written = quotedLine(fields.shown);
        require(ColumnFile::lineKind(written) == (fields.shown.size() > 1 ? LineKind::Comma : LineKind::NoSeparator));
        ColumnFile::shownFields(written, ',', fields.shown.size() + 1, again);
        require(again.shown == fields.shown);
    }
    require(count == shape.lines);
    // Every line that is not blank has a say, and the tab wins ties, then the comma.
    require(votes == shape.linesOfKind);
    const auto most = std::max_element(votes.begin(), votes.end());
    require(*most == 0 ? fileKind == LineKind::NoSeparator
                       : fileKind == static_cast<LineKind>(most - votes.begin()));
    require(shape.widest == widest);
    return 0;
}
