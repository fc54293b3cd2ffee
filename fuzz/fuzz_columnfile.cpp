// Fuzz target: any bytes as a column file. Splits the text as the import does (lines, line kinds,
// field counts, the file's separator and column count, the fields each line shows) and checks
// what must hold for every file, beyond the sanitizers' own checks.

#include "import/ColumnFile.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool inside(std::string_view part, std::string_view whole)
{
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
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

    platform::TextLines lines(text);
    std::string_view line;
    std::vector<std::string_view> fields;
    std::int64_t count = 0;
    ColumnFile::LineKind lastKind = ColumnFile::LineKind::NoSeparator;
    while (lines.Next(line)) {
        ++count;
        require(inside(line, text));
        require(line.find_first_of("\r\n") == std::string_view::npos);

        const ColumnFile::LineKind kind = ColumnFile::lineKind(line);
        const std::int64_t fieldCount = ColumnFile::fieldCount(line, kind);
        if (kind != ColumnFile::LineKind::NoSeparator) {
            lastKind = kind;
            require(fieldCount <= shape.widest);
        }
        // Tab and comma lines count as the platform's CountFields splits them.
        if (kind == ColumnFile::LineKind::Tab || kind == ColumnFile::LineKind::Comma) {
            const char c = ColumnFile::separatorOf(kind);
            require(platform::CountFields(line, std::string_view(&c, 1)) == fieldCount);
        }

        const auto dataColumns = static_cast<std::size_t>(columns - 1);
        ColumnFile::shownFields(line, shape.separator, dataColumns, fields);
        require(fields.size() <= dataColumns);
        for (const std::string_view field : fields) {
            require(inside(field, line));
            require(platform::Trim(field) == field);
        }
        if (shape.separator != '\0' && ColumnFile::separatorOf(kind) == shape.separator)
            require(static_cast<std::int64_t>(fields.size()) == std::min<std::int64_t>(fieldCount, columns - 1));
    }
    require(count == shape.lines);
    require(ColumnFile::separatorOf(lastKind) == shape.separator);
    return 0;
}
