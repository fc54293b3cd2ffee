// How a column file splits: line kinds and field counts, quoted fields, records whose quoted
// fields hold line breaks and the lines they start on, the file's separator and column count, and
// the fields each record shows.

#include "points/ColumnFile.h"

#include <QTest>

#include <string>
#include <vector>

using ColumnFile::LineKind;

// Registers LineKind with Qt's meta-type system, which QTest::addColumn<LineKind> and QFETCH need
// to keep the enum in a data row.
Q_DECLARE_METATYPE(LineKind)

namespace {

// Copies each view into a QString using the view's own length, so views that are not
// NUL-terminated, or that hold NUL bytes, convert without reading past their end.
QStringList toList(const std::vector<std::string_view>& fields)
{
    QStringList list;
    // Each string_view is taken by value, which is cheap because a view holds only a pointer and a
    // length.
    for (const std::string_view field : fields)
        list << QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
    return list;
}

// `count` fields "f1", "f2", ... joined by `separator`.
std::string numberedFields(int count, char separator)
{
    // For a count of 3 and ',' the result is "f1,f2,f3". A count of 0 or less gives an empty
    // string.
    std::string line;
    for (int i = 1; i <= count; ++i) {
        // The separator goes before every field but the first, so the line has neither a leading
        // nor a trailing separator and holds exactly count fields.
        if (i > 1)
            line += separator;
        line += "f" + std::to_string(i);
    }
    return line;
}

} // namespace

// Each _data slot fills a table of named rows. QTest then runs the slot of the same name without
// the suffix once for each row, and QFETCH reads that row's values.
class ColumnFileTest : public QObject {
    Q_OBJECT

private slots:
    void kindAndFieldCount_data();
    void kindAndFieldCount();
    void records_data();
    void records();
    void fileShape_data();
    void fileShape();
    void shownFields_data();
    void shownFields();
    void columnWidths_data();
    void columnWidths();
};

// Each row pairs one line with the kind lineKind reports and the field count fieldCount gives for
// that kind. Taken together, the rows show that a tab outside quotes outranks a comma and a comma
// outranks a space. A line with no separator reports 0 fields, not 1.
void ColumnFileTest::kindAndFieldCount_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<LineKind>("kind");
    QTest::addColumn<qint64>("fields");

    // Tab and comma lines count an empty field between adjacent separators and after a trailing
    // one. Space lines do not: there a run of spaces counts as one separator.
    QTest::newRow("adjacent tabs delimit an empty field") << QByteArray("a\t\tb") << LineKind::Tab << qint64(3);
    QTest::newRow("a trailing tab's empty field counts") << QByteArray("a\tb\t") << LineKind::Tab << qint64(3);
    // The single tab makes this a tab line, so the commas stay inside its two fields, "a,b" and
    // "c,d".
    QTest::newRow("tab before comma") << QByteArray("a,b\tc,d") << LineKind::Tab << qint64(2);
    QTest::newRow("comma before space") << QByteArray("1.5, 2.5 m") << LineKind::Comma << qint64(2);
    QTest::newRow("adjacent commas") << QByteArray("a,,b") << LineKind::Comma << qint64(3);
    QTest::newRow("a quoted comma is text") << QByteArray("\"Mt. Rainier, summit\",-121.7603,46.8529")
                                            << LineKind::Comma << qint64(3);
    QTest::newRow("a quoted tab makes no tab line") << QByteArray("\"a\tb\",1") << LineKind::Comma << qint64(2);
    QTest::newRow("nor one in a later quoted field") << QByteArray("\"Smith\",\"a\tb\"") << LineKind::Comma
                                                     << qint64(2);
    QTest::newRow("a quoted comma in a space line") << QByteArray("\"Smith, J\" 12") << LineKind::Space << qint64(2);
    QTest::newRow("an unclosed quote runs to the end") << QByteArray("1,\"Smith, J") << LineKind::Comma << qint64(2);
    // The quote opens at the start of the line and never closes, so no separator is left outside
    // quotes. The line gets no kind and no fields.
    QTest::newRow("an unclosed quote holds every separator") << QByteArray("\"Smith,\tJ 12")
                                                             << LineKind::NoSeparator << qint64(0);
    QTest::newRow("a quote inside a field is text") << QByteArray("5\" pipe,3") << LineKind::Comma << qint64(2);
    // A lone comma still splits the line into two empty fields.
    QTest::newRow("comma alone") << QByteArray(",") << LineKind::Comma << qint64(2);
    QTest::newRow("space runs make no empty field") << QByteArray("  1.5   2.5  ") << LineKind::Space << qint64(2);
    // Spaces alone make a Space line, yet it has no field, because leading and trailing runs add
    // none.
    QTest::newRow("a line of spaces has no field") << QByteArray("    ") << LineKind::Space << qint64(0);
    QTest::newRow("one word") << QByteArray("Points") << LineKind::NoSeparator << qint64(0);
    QTest::newRow("empty line") << QByteArray("") << LineKind::NoSeparator << qint64(0);
    // The length 5 is passed so the array keeps the bytes after the embedded NUL. The one-argument
    // constructor would stop at the NUL and leave only "a".
    QTest::newRow("NUL bytes are text") << QByteArray("a\0b,c", 5) << LineKind::Comma << qint64(2);
}

void ColumnFileTest::kindAndFieldCount()
{
    QFETCH(QByteArray, line);
    QFETCH(LineKind, kind);
    QFETCH(qint64, fields);
    // The view is given the array's size explicitly, so a line with NUL bytes keeps all of its
    // bytes.
    const std::string_view text(line.constData(), static_cast<std::size_t>(line.size()));
    QCOMPARE(ColumnFile::lineKind(text), kind);
    // fieldCount is given the kind that lineKind is expected to report, so each row checks both
    // functions against each other.
    QCOMPARE(ColumnFile::fieldCount(text, kind), fields);
}

// Each row splits a text into records with a given separator, where '\0' stands for a separator
// not yet known. It lists the records and the line, counted from 1, on which each record starts.
void ColumnFileTest::records_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QList<qint64>>("lines"); // the line each record starts on

    QTest::newRow("a quoted line break, as a spreadsheet writes it")
        << QByteArray("1,\"Harbour\nentrance\",151.2,-33.9,12\n2,Pier,151.3,-33.8,3\n") << ','
        << QStringList{"1,\"Harbour\nentrance\",151.2,-33.9,12", "2,Pier,151.3,-33.8,3"} << QList<qint64>{1, 3};
    QTest::newRow("CRLF inside and after, and a CR")
        << QByteArray("\"a\r\nb\rc\"\t1\r\nx\t2") << '\t' << QStringList{"\"a\r\nb\rc\"\t1", "x\t2"}
        << QList<qint64>{1, 4};
    QTest::newRow("two quoted fields on the way, an empty line inside")
        << QByteArray("\"a\n\nb\" \"c\nd\" 1\ne 2\n") << ' ' << QStringList{"\"a\n\nb\" \"c\nd\" 1", "e 2"}
        << QList<qint64>{1, 5};
    // The doubled quote stands for a quote character and leaves the field open, so the field runs
    // on to the quote just before ",1".
    QTest::newRow("a doubled quote closes nothing") << QByteArray("\"a\"\"\nb\",1\n") << ','
                                                    << QStringList{"\"a\"\"\nb\",1"} << QList<qint64>{1};
    // The opened quote finds no closing quote anywhere in the rest of the text. Its record
    // therefore ends with its own line instead of taking in the lines after it.
    QTest::newRow("a quote never closed holds only its line")
        << QByteArray("1,\"Smith\n2,Jones\n3,Brown") << ',' << QStringList{"1,\"Smith", "2,Jones", "3,Brown"}
        << QList<qint64>{1, 2, 3};
    QTest::newRow("nor does one still open at the end")
        << QByteArray("1,\"a\nb\",2\n3,\"c\nd") << ',' << QStringList{"1,\"a\nb\",2", "3,\"c", "d"}
        << QList<qint64>{1, 3, 4};
    // Where a field can start decides whether a quote opens one.
    QTest::newRow("a quote after a space is text in a comma file")
        << QByteArray("a,5 \"x\ny,z\"\n") << ',' << QStringList{"a,5 \"x", "y,z\""} << QList<qint64>{1, 2};
    QTest::newRow("but opens a field before the separator is known")
        << QByteArray("a,5 \"x\ny,z\"\n") << '\0' << QStringList{"a,5 \"x\ny,z\""} << QList<qint64>{1};
    QTest::newRow("a quote inside a field is text") << QByteArray("5\" pipe,3\n7,8\"\n") << ','
                                                    << QStringList{"5\" pipe,3", "7,8\""} << QList<qint64>{1, 2};
    // Each line's quote would close at the next line's, which starts a field: no pairs of lines.
    QTest::newRow("lines that open a quote each hold their own")
        << QByteArray("\"P0,15.5,45.5\n\"P1,13.4,52.52\n\"P2,1,2\n") << ','
        << QStringList{"\"P0,15.5,45.5", "\"P1,13.4,52.52", "\"P2,1,2"} << QList<qint64>{1, 2, 3};
    // With the separator unknown, each of these lines still ends its own record, just as with a
    // comma.
    QTest::newRow("also before the separator is known")
        << QByteArray("\"P0,15.5,45.5\n\"P1,13.4,52.52\n") << '\0' << QStringList{"\"P0,15.5,45.5", "\"P1,13.4,52.52"}
        << QList<qint64>{1, 2};
}

// Records as the grid shows them, each numbered on from the one before; RecordLines gives back
// the line each starts on.
void ColumnFileTest::records()
{
    QFETCH(QByteArray, text);
    QFETCH(char, separator);
    QFETCH(QStringList, records);
    QFETCH(QList<qint64>, lines);
    // Next hands out one record at a time and returns false when the text is used up. line() gives
    // the line on which the record just handed out starts.
    ColumnFile::Records cut(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), separator);
    ColumnFile::RecordLines startLines;
    QStringList found;
    QList<qint64> foundLines;
    std::string_view record;
    while (cut.Next(record)) {
        found << QString::fromUtf8(record.data(), static_cast<qsizetype>(record.size()));
        foundLines << cut.line();
        // Rows are numbered from 1: found.size() is read after the append, so the first record
        // becomes row 1.
        startLines.add(found.size(), cut.line());
    }
    QCOMPARE(found, records);
    QCOMPARE(foundLines, lines);
    // Every row, the first and the last included, is looked up again through lineOf. This checks
    // that RecordLines maps back exactly what add was given.
    for (qsizetype row = 1; row <= lines.size(); ++row)
        QCOMPARE(startLines.lineOf(row), lines[row - 1]);
}

// Each row scans a whole text. It gives the separator the file is taken to use ('\0' for none),
// the count of records, the grid's column count and whether the file has too many fields. The grid
// has one column more than the longest record has fields, and never fewer than 2. For example,
// "1,2\n1,2,3,4\n1\n" has at most 4 fields, so its grid has 5 columns.
void ColumnFileTest::fileShape_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<qint64>("lines");
    QTest::addColumn<qint64>("gridColumns");
    QTest::addColumn<bool>("tooMany");

    // Every line has two fields, which gives 3 grid columns.
    QTest::newRow("comma file with a header") << QByteArray("lon,lat\n-122.5,37.8\n151.2,-33.9\n") << ',' << qint64(3)
                                              << qint64(3) << false;
    // The note has no comma, yet it does not pull the separator away from the two comma lines.
    QTest::newRow("a final note line is outvoted")
        << QByteArray("1,2\n3,4\nmeasured by the survey team\n") << ',' << qint64(3) << qint64(3) << false;
    QTest::newRow("a tab file ending with a note")
        << QByteArray("lon\tlat\n-74\t40.7\n151.2\t-33.9\nExported 2 points\n") << '\t' << qint64(4) << qint64(3)
        << false;
    QTest::newRow("a last line of two spaces has no say") << QByteArray("1,2\n3,4\n  \n") << ',' << qint64(3)
                                                          << qint64(3) << false;
    QTest::newRow("lines of tabs and spaces have no say") << QByteArray("1 2\n \t\t \n\t\n") << ' ' << qint64(3)
                                                          << qint64(3) << false;
    // Two space lines outvote one comma line. "1,2" is then a single field, and "a b c", with 3
    // fields, gives 4 grid columns.
    QTest::newRow("the space lines outvote a comma line") << QByteArray("a b c\nd e f\n1,2\n") << ' ' << qint64(3)
                                                          << qint64(4) << false;
    // "x y z,w" is cut only at spaces, into 3 fields, which gives 4 grid columns.
    QTest::newRow("a comma line cut at spaces") << QByteArray("1 2\n3 4\nx y z,w\n") << ' ' << qint64(3)
                                                << qint64(4) << false;
    // Cut at commas, "a,b,c,d\te" has 4 fields, with the tab staying inside "d\te". That gives 5
    // grid columns.
    QTest::newRow("a tab line cut at commas") << QByteArray("1,2\n3,4\na,b,c,d\te\n") << ',' << qint64(3)
                                              << qint64(5) << false;
    // In a tab file, a quote after a space starts no field, so the tabs inside it still cut. "x
    // \"a", "b" and "c\" d" make 3 fields and 4 grid columns.
    QTest::newRow("a quoted space line cut at tabs") << QByteArray("1\t2\n3\t4\nx \"a\tb\tc\" d\n") << '\t' << qint64(3)
                                                     << qint64(4) << false;
    // In a space file, tabs count as blanks, so the tab line splits into 3 fields like the other
    // lines.
    QTest::newRow("a tab line in a space file") << QByteArray("id lon lat\n1 13.4 52.52\n2\t13.4\t52.52\n") << ' '
                                                << qint64(3) << qint64(4) << false;
    // One comma line against one space line: the comma wins, and "1,2" gives 3 grid columns.
    QTest::newRow("a tie goes to the comma before the space") << QByteArray("1,2\na b c\n") << ',' << qint64(2)
                                                              << qint64(3) << false;
    QTest::newRow("quoted commas in a comma file")
        << QByteArray("name,lon,lat\n\"Mt. Rainier, summit\",-121.7603,46.8529\n") << ',' << qint64(2) << qint64(4)
        << false;
    // A semicolon is no separator, so each line is one field and the grid has 2 columns.
    QTest::newRow("a semicolon file is not split") << QByteArray("lon;lat\n-74;40.7\n") << '\0' << qint64(2)
                                                   << qint64(2) << false;
    QTest::newRow("lines without separator leave it") << QByteArray("1,2\nend\n") << ',' << qint64(2) << qint64(3)
                                                      << false;
    // With one tab line and one comma line, the tab wins, and "a\tb\tc" gives 4 grid columns.
    QTest::newRow("a tie goes to the tab") << QByteArray("a\tb\tc\n1,2\n") << '\t' << qint64(2) << qint64(4)
                                           << false;
    QTest::newRow("longest line decides the columns") << QByteArray("1,2\n1,2,3,4\n1\n") << ',' << qint64(3)
                                                      << qint64(5) << false;
    QTest::newRow("no separator anywhere: one column") << QByteArray("alpha\nbeta\n") << '\0' << qint64(2) << qint64(2)
                                                       << false;
    QTest::newRow("nothing but spaces: one empty column") << QByteArray("   \n \n") << '\0' << qint64(2) << qint64(2)
                                                          << false;
    // An empty file has no records, yet it still gets the smallest grid of 2 columns.
    QTest::newRow("empty file") << QByteArray() << '\0' << qint64(0) << qint64(2) << false;
    QTest::newRow("one line end") << QByteArray("\n") << '\0' << qint64(1) << qint64(2) << false;
    // A lone CR ends a line just as LF does, so two records are counted.
    QTest::newRow("CR-only lines") << QByteArray("1,2\r3,4\r") << ',' << qint64(2) << qint64(3) << false;
    // 60 fields fill the 61-column grid and are not too many. 61 fields, or 10,000, keep the grid
    // at 61 columns and set tooMany.
    QTest::newRow("60 fields") << QByteArray::fromStdString(numberedFields(60, ',')) << ',' << qint64(1) << qint64(61)
                               << false;
    QTest::newRow("61 fields") << QByteArray::fromStdString(numberedFields(61, ',')) << ',' << qint64(1) << qint64(61)
                               << true;
    QTest::newRow("10,000 fields") << QByteArray::fromStdString(numberedFields(10000, '\t')) << '\t' << qint64(1)
                                   << qint64(61) << true;
    // A record's line breaks inside quotes neither count as lines nor cut the record's fields.
    QTest::newRow("quoted line breaks")
        << QByteArray("id,name,lon,lat\n1,\"Harbour\nentrance\",151.2,-33.9\n2,\"a\nb\nc\",1,2\n") << ','
        << qint64(3) << qint64(5) << false;
    QTest::newRow("an unclosed quote swallows nothing") << QByteArray("a,\"b\nc,d,e\nf,g\n") << ',' << qint64(3)
                                                        << qint64(4) << false;
    // The quote follows a space, so it is text, and "y,z\"" is a record of its own. That makes 3
    // records of at most 2 fields each.
    QTest::newRow("a quote after a space opens no field in a comma file")
        << QByteArray("a,5 \"x\ny,z\"\nb,c\n") << ',' << qint64(3) << qint64(3) << false;
    // The note's line breaks all lie inside one quoted field, so they make no records of their
    // own. There are 2 records, the first with 3 fields, which gives 4 grid columns.
    QTest::newRow("the lines of a quoted note have no say")
        << QByteArray("1,\"a note\nthat runs\nover six\nmore lines\nof plain\nwords\",2\n3,4\n") << ',' << qint64(2)
        << qint64(4) << false;
    // The length 13 keeps the bytes after the NULs. The LF ends the first line and the CRLF the
    // second, and the one comma gives 2 fields.
    QTest::newRow("binary with NUL bytes") << QByteArray("\x00\x01\xff\xfe,\x00\n\x89PNG\r\n", 13) << ','
                                           << qint64(2) << qint64(3) << false;
}

void ColumnFileTest::fileShape()
{
    QFETCH(QByteArray, text);
    QFETCH(char, separator);
    QFETCH(qint64, lines);
    QFETCH(qint64, gridColumns);
    QFETCH(bool, tooMany);
    // scan reads the text once and returns a Shape. gridColumns and tooManyColumns work from that
    // Shape alone.
    const ColumnFile::Shape shape = ColumnFile::scan(std::string_view(text.constData(), text.size()));
    QCOMPARE(shape.separator, separator);
    QCOMPARE(shape.lines, lines);
    QCOMPARE(ColumnFile::gridColumns(shape), gridColumns);
    QCOMPARE(ColumnFile::tooManyColumns(shape), tooMany);
}

// Each row gives one line, its separator, the most fields to hand back, and the field texts
// expected. The expected texts have the blanks around fields trimmed, quotes removed and each
// doubled quote read as one.
void ColumnFileTest::shownFields_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("separator");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("fields");

    // The blanks and the tab around each comma field are trimmed away.
    QTest::newRow("comma fields are trimmed") << QByteArray("  -122.5 ,\t37.8  ") << ',' << 60
                                              << QStringList{"-122.5", "37.8"};
    QTest::newRow("space runs") << QByteArray("  -122.5   37.8  ") << ' ' << 60 << QStringList{"-122.5", "37.8"};
    QTest::newRow("tabs are blank space in a space file") << QByteArray("2\t13.4 \t 52.52\t") << ' ' << 60
                                                          << QStringList{"2", "13.4", "52.52"};
    QTest::newRow("a quoted name after a tab in a space file") << QByteArray("1\t\"Camp 7\"\t13.4") << ' ' << 60
                                                               << QStringList{"1", "Camp 7", "13.4"};
    // Adjacent tabs give an empty field in the middle.
    QTest::newRow("adjacent tabs") << QByteArray("a\t\tb") << '\t' << 60 << QStringList{"a", "", "b"};
    QTest::newRow("commas stay inside tab fields") << QByteArray("Smith, J\t12,5") << '\t' << 60
                                                   << QStringList{"Smith, J", "12,5"};
    QTest::newRow("a quoted field without its quotes") << QByteArray("\"Mt. Rainier, summit\",-121.7603,46.8529")
                                                       << ',' << 60
                                                       << QStringList{"Mt. Rainier, summit", "-121.7603", "46.8529"};
    QTest::newRow("a doubled quote is one") << QByteArray("\"He said \"\"hi\"\"\",1") << ',' << 60
                                            << QStringList{"He said \"hi\"", "1"};
    QTest::newRow("a quoted line break is kept") << QByteArray("1,\"Harbour\nentrance\",151.2") << ',' << 60
                                                 << QStringList{"1", "Harbour\nentrance", "151.2"};
    // Inside quotes, CRLF and a lone CR each become one LF, so the second field, "\r\n", comes
    // back as "\n".
    QTest::newRow("each quoted line break is one LF")
        << QByteArray("\"a\r\nb\rc\"\"d\"\t\"\r\n\"") << '\t' << 60 << QStringList{"a\nb\nc\"d", "\n"};
    // Blanks inside the quotes stay and those outside are trimmed, and "\"-3.5\"" loses its
    // quotes.
    QTest::newRow("blanks in quotes kept, outside trimmed") << QByteArray(" \" x \" ,\t\"-3.5\"") << ',' << 60
                                                            << QStringList{" x ", "-3.5"};
    // A quote whose closing quote does not end its field is text, and its field the rest of the line.
    QTest::newRow("text after the closing quote") << QByteArray("\"ab\" cd,1") << ',' << 60
                                                  << QStringList{"\"ab\" cd,1"};
    // The field keeps its opening quote, runs to the end of the line across the commas, and loses
    // only its trailing blanks.
    QTest::newRow("an unclosed quote runs to the end") << QByteArray("a,\"b, c,d  ") << ',' << 60
                                                       << QStringList{"a", "\"b, c,d"};
    QTest::newRow("a line that opens a quote and never closes it") << QByteArray("\"P0,15.5,45.5") << ',' << 60
                                                                   << QStringList{"\"P0,15.5,45.5"};
    QTest::newRow("blanks after the closing quote") << QByteArray("\"a, b\"  ,1") << ',' << 60
                                                    << QStringList{"a, b", "1"};
    // An empty quoted field gives one empty text, not a missing field.
    QTest::newRow("an empty quoted field") << QByteArray("\"\",1") << ',' << 60 << QStringList{"", "1"};
    QTest::newRow("a quote inside a field is text") << QByteArray("5\" pipe,3") << ',' << 60
                                                    << QStringList{"5\" pipe", "3"};
    QTest::newRow("several fields rebuilt in one line") << QByteArray("\"a\"\"b\",\"c\"\"d\",\"e\"\"f\"") << ',' << 60
                                                        << QStringList{"a\"b", "c\"d", "e\"f"};
    QTest::newRow("a quoted tab in a tab file") << QByteArray("\"a\tb\"\t1") << '\t' << 60
                                                << QStringList{"a\tb", "1"};
    QTest::newRow("a quoted name in a space file") << QByteArray("  \"Mt Rainier\"  -121.7 46.8") << ' ' << 60
                                                   << QStringList{"Mt Rainier", "-121.7", "46.8"};
    // The limit of 2 stops after the second field. Both of those fields still come back unquoted,
    // and the third is not returned.
    QTest::newRow("quoted fields beyond the limit") << QByteArray("\"a,b\",\"c\"\"d\",\"e\"") << ',' << 2
                                                    << QStringList{"a,b", "c\"d"};
    QTest::newRow("a comma line in a space file is one field") << QByteArray("-122.5,37.8") << ' ' << 60
                                                               << QStringList{"-122.5,37.8"};
    // A line of spaces yields no fields at all, whereas an empty line in a comma file yields one
    // empty field.
    QTest::newRow("a line of spaces shows nothing") << QByteArray("    ") << ' ' << 60 << QStringList{};
    QTest::newRow("an empty line in a comma file") << QByteArray("") << ',' << 60 << QStringList{""};
    // With no separator, the whole line is one field, trimmed of its spaces and its tab.
    QTest::newRow("no separator: the whole line") << QByteArray("  Mount Everest \t") << '\0' << 60
                                                  << QStringList{"Mount Everest"};
    QTest::newRow("fields beyond the limit are not shown") << QByteArray("1,2,3,4") << ',' << 2
                                                           << QStringList{"1", "2"};
    // The expected fields are f1 to f60, the first 60 of the 61 that numberedFields writes.
    QStringList sixty;
    for (int i = 1; i <= 60; ++i)
        sixty << QStringLiteral("f%1").arg(i);
    QTest::newRow("61 fields show their first 60") << QByteArray::fromStdString(numberedFields(61, ',')) << ',' << 60
                                                   << sixty;
}

void ColumnFileTest::shownFields()
{
    QFETCH(QByteArray, line);
    QFETCH(char, separator);
    QFETCH(int, limit);
    QFETCH(QStringList, fields);
    // Both initialised members start out non-empty. A call that added to what Fields already held,
    // instead of replacing it, would therefore fail the comparison.
    ColumnFile::Fields shown{{"left over"}, "left over"};
    ColumnFile::shownFields(std::string_view(line.constData(), line.size()), separator,
                            static_cast<std::size_t>(limit), shown);
    QCOMPARE(toList(shown.shown), fields);
}

// Each row gives a column count and the widths text that columnWidths returns: 80 for each column,
// joined by commas. Even no columns gives a single 80.
void ColumnFileTest::columnWidths_data()
{
    QTest::addColumn<qint64>("columns");
    QTest::addColumn<QString>("widths");
    QTest::newRow("none") << qint64(0) << "80";
    QTest::newRow("one") << qint64(1) << "80";
    QTest::newRow("grid of three") << qint64(3) << "80,80,80";
    QTest::newRow("table of eight") << qint64(8) << "80,80,80,80,80,80,80,80";
}

void ColumnFileTest::columnWidths()
{
    QFETCH(qint64, columns);
    QFETCH(QString, widths);
    QCOMPARE(QString::fromStdString(ColumnFile::columnWidths(columns)), widths);
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(ColumnFileTest)
#include "tst_columnfile.moc"
