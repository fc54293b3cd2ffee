#pragma once
// The column file that File > Import Data Table reads: text of any layout whose fields are cut at
// tabs, commas or spaces. These functions decide how a file splits into a grid; they know no
// window, so that the import window, the tests and the fuzzer share them. Standard C++ and the
// platform's text functions only.
//
// Every line is one row, in file order; none is skipped.
//
// Quotes, as spreadsheets write them: a field whose first character, blanks aside, is a double
// quote is quoted. It runs to the next lone quote, separators inside included, and "" inside it
// stands for one quote; text after the closing quote, up to the next separator, still belongs to
// the field. A quote that is never closed runs to the end of the line: a line is always one row.
// A quote inside a field ("5" pipe") is text like any other.
//
// A line's kind is decided by the first rule that holds, separators inside quotes not counting:
// it holds a tab (a tab line), else a comma (a comma line), else a space (a space line), else it
// has no separator. The file's one separator is the kind that most lines have, ties going to the
// tab, then the comma, then the space; lines of nothing but spaces and tabs have no say. So one
// odd line, a note under the data or a line of stray spaces, does not decide how the others are
// cut.

#include <array>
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

// Fields of a line cut at the separator of `kind`. Tab and comma: every field, empty ones
// included (n separators give n + 1 fields). Space: the non-empty fields only (runs of spaces,
// and leading and trailing ones, separate but make no field; a line of spaces alone has 0).
// NoSeparator: 0.
std::int64_t fieldCount(std::string_view line, LineKind kind);

// A line of nothing but spaces and tabs, or an empty one.
bool isBlank(std::string_view line);

// What the first pass over a file finds.
struct Shape {
    char separator = '\0';   // the file separator; '\0' while no line has one
    std::int64_t widest = 0; // the largest field count of a line that is not blank, cut at it
    std::int64_t lines = 0;
    // Lines that are not blank, by kind (Tab, Comma, Space): the votes for the separator.
    std::array<std::int64_t, 3> linesOfKind{};
};

// The first pass over a whole text, lines cut as the platform's reader cuts them (TextLines).
Shape scan(std::string_view text);

// The grid's column count, the row-number column included: one more than the widest line, at most
// MaxDataColumns + 1, and at least one data column: a file that is not split into columns shows
// each whole line in it, one of nothing but spaces an empty column.
std::int64_t gridColumns(const Shape& shape);

// Some line has more fields than the grid can show (kTooManyColumnsMessage).
bool tooManyColumns(const Shape& shape);

// The fields one line shows in the grid.
struct Fields {
    // Views into the line, or into `unquoted` for a quoted field whose text is not a part of the
    // line as it stands ("" inside it, or text after its closing quote).
    std::vector<std::string_view> shown;
    std::string unquoted;
};

// The fields a line shows in the grid, cut at the file separator: for a space every non-empty
// field, otherwise every field, empty ones included; for '\0' the whole line. Each is trimmed of
// spaces, tabs, CR and LF (as platform::Trim); a quoted field shows its text without its quotes,
// blanks inside them kept. At most `limit` are taken. `fields` is refilled; its views stay valid
// until the next call with it or a change of `line`.
void shownFields(std::string_view line, char separator, std::size_t limit, Fields& fields);

// Column widths of 80 pixels for `columns` columns: "80" and ",80" for each further column
// ("80" alone for 1 column or fewer).
std::string columnWidths(std::int64_t columns);

} // namespace ColumnFile
