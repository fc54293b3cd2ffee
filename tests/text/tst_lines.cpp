// The lines of a text held whole in memory (TextLines), as the import and File > Open cut them.

#include "text/TextLines.h"

#include <QTest>

#include <string>
#include <string_view>

namespace {

// Reads every line of `text` through a TextLines reader and copies each view into a QString, so
// the returned list stays valid once the reader and its views are gone.
QStringList linesOf(std::string_view text)
{
    QStringList lines;
    platform::TextLines reader(text);
    std::string_view line;
    // Next fills `line` and returns false when no line is left; the rows below expect empty text
    // to give no line and a final line end to add none.
    while (reader.Next(line))
        lines << QString::fromStdString(std::string(line));
    return lines;
}

} // namespace

class LinesTest : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
};

void LinesTest::lines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty text, no line") << QByteArray() << QStringList{};
    QTest::newRow("no final line end") << QByteArray("a,b") << QStringList{"a,b"};
    QTest::newRow("a final line end makes no extra line") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("CR only") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("empty lines count") << QByteArray("\n\nc") << QStringList{"", "", "c"};
    // The first CR ends "a" and the CRLF after it ends one empty line, so CRLF counts as a single
    // line end.
    QTest::newRow("CR then CRLF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
}

void LinesTest::lines()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);
    // The view is built from the array's own size, so it spans every byte of the row's text.
    QCOMPARE(linesOf(std::string_view(text.constData(), text.size())), lines);
}

QTEST_GUILESS_MAIN(LinesTest)
#include "tst_lines.moc"
