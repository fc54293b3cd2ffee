#pragma once
// The column file that File > Import Data Table reads: text of any layout whose fields are cut at
// tabs, commas or spaces. These functions decide how a file splits into a grid; they know no
// window, so that the import window, the tests and the fuzzer share them. Standard C++ and the
// platform's text functions only. Beside the reader, the writer of the parsed-file table's lines,
// so that what one writes the other reads back.
//
// Every record is one row, in file order; none is skipped. A record is a line, or several lines
// when a quoted field holds line breaks, as spreadsheets write a cell of more than one line.
//
// Quotes, as spreadsheets write them: a field whose first character, blanks aside, is a double
// quote is quoted when its closing quote (the next lone quote, separators and line breaks inside
// included; "" inside stands for one quote) is followed, blanks aside, by the separator or the
// record's end. Otherwise the quote is text, and the field runs to the end of its line: a quote
// that is never closed, or one whose closing quote is another line's opening quote ("P0,15.5 over
// "P1,13.4), never pairs lines up or swallows the rest of the file, and the next line is a record
// of its own. A quote inside a field ("5" pipe") is text like any other.
//
// A line's kind is decided by the first rule that holds, separators inside quotes not counting:
// it holds a tab (a tab line), else a comma (a comma line), else a space (a space line), else it
// has no separator. The file's one separator is the kind that most lines have, ties going to the
// tab, then the comma, then the space; lines of nothing but spaces and tabs have no say. So one
// odd line, a note under the data or a line of stray spaces, does not decide how the others are
// cut. Where the space is the separator, a tab is blank space too: a line written with tabs in a
// file of space-separated columns is cut as the others are. (Where a quoted field holds line
// breaks, "line" here means the whole record.)

#include "text/TextLines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ColumnFile {

enum class LineKind { Tab, Comma, Space, NoSeparator };

// The most data columns the grid shows; a line's further fields are not shown.
inline constexpr std::int64_t MaxDataColumns = 60;

// Shown once when some line has more fields than MaxDataColumns.
inline constexpr char kTooManyColumnsMessage[] =
    "Your text file has > 60 columns of data. You will only be able to import data from the first 60 columns.";

// The message of a file that looks like UTF-16 without its byte-order mark
// (platform::LooksLikeUtf16WithoutMark), named by its path as the system writes it: it is not
// imported, since its every other byte is 0 and nothing in it would read as a number.
std::string utf16WithoutMarkMessage(const std::string& nativePath);

// The kind of a line or record.
LineKind lineKind(std::string_view line);

// The character a kind cuts at; '\0' for NoSeparator.
char separatorOf(LineKind kind);

// Fields of a line cut at the separator of `kind`. Tab and comma: every field, empty ones
// included (n separators give n + 1 fields). Space: the non-empty fields only (runs of spaces and
// tabs, and leading and trailing ones, separate but make no field; a line of blanks alone has 0).
// NoSeparator: 0.
std::int64_t fieldCount(std::string_view line, LineKind kind);

// A line of nothing but spaces and tabs, or an empty one.
bool isBlank(std::string_view line);

// The records of a text, one at a time: its lines as the platform's reader cuts them (TextLines),
// except that a line whose quoted field is still open at its end runs on through the line that
// closes it. Where a quoted field can open and close depends on the separator: after `separator`
// (and blanks) and before it, or, for '\0', after and before any of the three, as the votes for the
// separator are counted before it is known. Each record is a view into the text, which must outlive
// it; its line ends are those of the text (LF, CRLF or CR), and the line end after it is no part of
// it.
class Records {
public:
    Records(std::string_view text, char separator);

    // The next record into `record`; false (and `record` left alone) after the last one.
    bool Next(std::string_view& record)
    {
        std::string_view line;
        if (!lines_.Next(line))
            return false;
        line_ = ++linesRead_;
        // The quotes are looked for once over the whole text, not once a line.
        const auto begin = static_cast<std::size_t>(line.data() - text_.data());
        if (nextQuote_ < begin)
            nextQuote_ = std::min(text_.find('"', begin), text_.size());
        quoted_ = nextQuote_ < begin + line.size();
        record_ = line;
        // Most lines hold no quote, and are their own record.
        if (quoted_)
            runOn(begin);
        record = record_;
        return true;
    }

    // The line of the text (from 1) that the last record given starts on.
    std::int64_t line() const { return line_; }

    // Whether the last record given holds a quote.
    bool quoted() const { return quoted_; }

    // The kind of the last record given, as lineKind gives it; for '\0' found on the way, at no
    // further cost.
    LineKind kind() const;

    // Cut with '\0': whether each quoted field opened so far would open and close too where only
    // `separator` separates fields, so that the records so far are those Records(text, separator)
    // cuts.
    bool cutAlike(char separator) const;

    // What the walk over a record's fields finds when any separator may cut them (ColumnFile.cpp).
    struct AnyWalk;

private:
    // For a line that holds a quote, starting at `begin` in the text: walks its fields, and while a
    // quoted field is still open at the record's end, takes the lines up to the one that closes it.
    void runOn(std::size_t begin);

    std::string_view text_;
    platform::TextLines lines_;
    char separator_;
    std::int64_t line_ = 0;
    std::int64_t linesRead_ = 0;
    std::size_t nextQuote_; // the first quote from the last record on, or the text's size
    std::string_view record_;
    bool quoted_ = false;
    LineKind kind_ = LineKind::NoSeparator;
    unsigned agree_ = 0b111; // by LineKind, for cutAlike
};

// The line each record starts on, kept for a whole file at little cost: a record's own number
// until one record spans lines, and after that only the records where the two part further.
class RecordLines {
public:
    // Record `record` (from 1, in order) starts on line `line`.
    void add(std::int64_t record, std::int64_t line);
    // The line record `record` starts on; the record's own number for one not added.
    std::int64_t lineOf(std::int64_t record) const;

private:
    // From each record on (first), the line is the record's number plus the second.
    std::vector<std::pair<std::int64_t, std::int64_t>> shifts_;
};

// What the first pass over a file finds.
struct Shape {
    char separator = '\0';   // the file separator; '\0' while no record has one
    std::int64_t widest = 0; // the largest field count of a record that is not blank, cut at it
    std::int64_t lines = 0;  // the records, cut as Records(text, separator) cuts them: the grid's rows
    // Records that are not blank, by kind (Tab, Comma, Space): the votes for the separator. They are
    // the records that Records(text, '\0') cuts.
    std::array<std::int64_t, 3> linesOfKind{};
};

// The first pass over a whole text.
Shape scan(std::string_view text);

// The grid's column count, the row-number column included: one more than the widest line, at most
// MaxDataColumns + 1, and at least one data column: a file that is not split into columns shows
// each whole line in it, one of nothing but spaces an empty column.
std::int64_t gridColumns(const Shape& shape);

// Some line has more fields than the grid can show (kTooManyColumnsMessage).
bool tooManyColumns(const Shape& shape);

// The fields one record shows in the grid.
struct Fields {
    // Views into the record, or into `unquoted` for a quoted field whose text is not a part of the
    // record as it stands ("" or a CR inside it).
    std::vector<std::string_view> shown;
    std::string unquoted;
    // A field starts with a quote that is text (its field runs to the end of the line).
    bool quoteAsText = false;

    // How many fields there are up to the last one that is not empty.
    std::size_t filled() const;
};

// The fields a record shows in the grid, cut at the file separator: for a space every non-empty
// field (a tab separates there too), otherwise every field, empty ones included; for '\0' the
// whole record. Each is trimmed of spaces, tabs, CR and LF (as platform::Trim); a quoted field
// shows its text without its quotes, blanks inside them kept, and each line break inside them as
// one LF. A field that starts with a quote that is text shows the rest of its line, quote and
// all. At most `limit` are taken. `fields` is refilled; its views stay valid until the next call
// with it or a change of `line`.
void shownFields(std::string_view line, char separator, std::size_t limit, Fields& fields);

// What the import's Okay needs of the grid's rows beyond their cells, learned as the records are
// cut, at a byte a row: the line of the file each starts on, how many fields it shows
// (Fields::filled), and whether a field of it starts with a quote that is text. Rows count from 1,
// as the grid numbers them.
class GridRows {
public:
    // The next row: it starts on line `line` and shows `fields`.
    void add(std::int64_t line, const Fields& fields);
    std::int64_t lineOf(std::int64_t row) const { return lines_.lineOf(row); }
    // 0 for a row not added.
    std::int64_t fieldCount(std::int64_t row) const;
    bool quoteAsText(std::int64_t row) const;

private:
    static constexpr std::uint8_t QuoteAsText = 0x80; // beside the count, at most MaxDataColumns
    std::uint8_t at(std::int64_t row) const;

    RecordLines lines_;
    std::vector<std::uint8_t> rows_;
};

// Whether a cell written as it stands would not read back as itself, cut at tabs: it holds a tab
// or a line break, starts with a quote, or has blanks around it, which the reader trims.
bool needsQuotes(std::string_view cell);

// Appends `cell` to a tab-separated line so that the reader gives it back: as it stands, or, where
// needsQuotes, in double quotes with each quote inside doubled.
void appendField(std::string& line, std::string_view cell);

// What a parsed-table save says when its lines hold `columns` fields, more than the import reads
// (MaxDataColumns): that the file, imported again, loses its last columns. Empty for `columns`
// within the limit.
std::string savedTooWideMessage(std::int64_t columns);

// Column widths of 80 pixels for `columns` columns: "80" and ",80" for each further column
// ("80" alone for 1 column or fewer).
std::string columnWidths(std::int64_t columns);

} // namespace ColumnFile
