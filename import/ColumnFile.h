#pragma once
// The column file that File > Import Data Table reads: text of any layout whose fields are cut at
// tabs, commas or spaces. These functions decide how a file splits into a grid; they know no
// window, so that the import window, the tests and the fuzzer share them. Standard C++ and the
// platform's text functions only.
//
// Every line is one row, in file order; none is skipped. There is no quoting and no escape: a
// separator inside quotation marks still separates, and the marks stay part of the fields.
//
// A line's kind is decided by the first rule that holds: it holds a tab (a tab line), else a comma
// (a comma line), else a space (a space line), else it has no separator. The file's one separator
// is that of the last line, in file order, that has one; it cuts every line of the file, whatever
// that line's own kind.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ColumnFile {

enum class LineKind { Tab, Comma, Space, NoSeparator };

// The most data columns the grid shows; a line's further fields are not shown.
inline constexpr std::int64_t MaxDataColumns = 60;

// Shown once when some line has more fields than MaxDataColumns.
inline constexpr char kTooManyColumnsMessage[] =
    "Your text file has > 60 columns of data. You will only be able to import data from the first 60 columns.";

LineKind lineKind(std::string_view line);

// The character a kind cuts at; '\0' for NoSeparator.
char separatorOf(LineKind kind);

// Fields of a line under its own kind. Tab and comma lines: every field, empty ones included
// (n separators give n + 1 fields). Space lines: the non-empty fields only (runs of spaces, and
// leading and trailing ones, separate but make no field; a line of spaces alone has 0).
// A line without separator: 0.
std::int64_t fieldCount(std::string_view line, LineKind kind);

// What the first pass over a file finds.
struct Shape {
    char separator = '\0';   // the file separator; '\0' while no line has one
    std::int64_t widest = 0; // the largest field count of a line that has a separator
    std::int64_t lines = 0;
};

// Adds one line to what the first pass has found.
void addLine(Shape& shape, std::string_view line);

// The first pass over a whole text, lines cut as the platform's reader cuts them (TextLines).
Shape scan(std::string_view text);

// The grid's column count, the row-number column included: one more than the widest line, at most
// MaxDataColumns + 1, and at least one data column: a file in which no line has a separator shows
// each whole line in it, one of nothing but spaces an empty column.
std::int64_t gridColumns(const Shape& shape);

// Some line has more fields than the grid can show (kTooManyColumnsMessage).
bool tooManyColumns(const Shape& shape);

// The fields a line shows in the grid, cut at the file separator: for a space every non-empty
// field, otherwise every field, empty ones included; for '\0' the whole line. Each is trimmed of
// spaces, tabs, CR and LF (as platform::Trim), and at most `limit` are taken. `fields` is cleared
// first; its views point into `line`.
void shownFields(std::string_view line, char separator, std::size_t limit, std::vector<std::string_view>& fields);

// `text` without leading and trailing spaces, tabs, CR and LF: the view platform::Trim copies.
std::string_view trimmedView(std::string_view text);

// Column widths of 80 pixels for `columns` columns: "80" and ",80" for each further column
// ("80" alone for 1 column or fewer).
std::string columnWidths(std::int64_t columns);

} // namespace ColumnFile
