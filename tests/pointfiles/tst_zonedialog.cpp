// "Specify UTM Zone": what Okay, Cancel and the close box leave in the shared zone record, what it
// proposes, and an answer that is no zone asked again.

#include "../TestApp.h"
#include "pointfiles/UTMZoneDialog.h"

#include <QTest>
#include <QWindow>

namespace testing = platform::testing;

class ZoneDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testapp::freshMainWindow();
        GeoGrid::utmZone = {0, 0, 7}; // element 2 shows whether a button wrote it
    }
    void cleanup() { QVERIFY(testing::queuesEmpty()); }

    void answer_data();
    void answer();
    void refusedAnswerAskedAgain();
    void closeBoxCancels();
    void proposesZoneSelected();
    void looksAsDesigned();
};

void ZoneDialogTest::answer_data()
{
    QTest::addColumn<QString>("typed"); // "" presses Cancel
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<qint64>("band");
    // The start of the message saying why the answer is no zone; the dialog then asks again, and
    // the test presses Cancel.
    QTest::addColumn<QString>("why");

    QTest::newRow("southern") << "-19" << qint64(-19) << qint64(5) << "";
    QTest::newRow("northern") << "19" << qint64(19) << qint64(15) << "";
    QTest::newRow("fraction truncated") << "33.7" << qint64(33) << qint64(15) << "";
    QTest::newRow("negative fraction to 0") << "-0.4" << qint64(0) << qint64(15) << "";
    QTest::newRow("out of range accepted") << "99" << qint64(99) << qint64(15) << "";
    QTest::newRow("no number") << "south" << qint64(0) << qint64(7) << "\"south\" is not a UTM zone.";
    QTest::newRow("too large clamped") << "99999999999999999999" << std::numeric_limits<qint64>::max() << qint64(15)
                                       << "";
    // A zone cell's one reading: a band letter says the hemisphere; S, which means the south to
    // some and band S (north) to others, is no zone.
    QTest::newRow("band letter H") << "56H" << qint64(-56) << qint64(5) << "";
    QTest::newRow("N") << "33 N" << qint64(33) << qint64(15) << "";
    QTest::newRow("S refused") << "56S" << qint64(0) << qint64(7)
                               << "\"56S\" is not read as a UTM zone: S means the Southern Hemisphere to some";
    QTest::newRow("an exponent is no zone") << "1e30" << qint64(0) << qint64(7) << "\"1e30\" is not a UTM zone.";
    QTest::newRow("empty is no zone, asked no more") << " " << qint64(0) << qint64(15) << "";
    QTest::newRow("cancel") << "" << qint64(0) << qint64(7) << "";
}

void ZoneDialogTest::answer()
{
    QFETCH(QString, typed);
    QFETCH(qint64, zone);
    QFETCH(qint64, band);
    QFETCH(QString, why);

    bool askedAgain = false;
    testing::queueModal([typed, &askedAgain](platform::Window& window) {
        auto& dialog = static_cast<UTMZoneDialog&>(window);
        if (typed.isEmpty()) {
            dialog.PushButton2().Push();
            return;
        }
        dialog.TextField1().SetText(typed.toStdString());
        dialog.PushButton1().Push();
        askedAgain = dialog.IsOpen();
        if (askedAgain)
            dialog.PushButton2().Push();
    });
    UTMZoneDialog::instance().ShowModal();
    QCOMPARE(askedAgain, !why.isEmpty());

    QCOMPARE(GeoGrid::utmZone[1], zone);
    QCOMPARE(GeoGrid::utmZone[2], band);
    const std::vector<std::string>& shown = testing::messages();
    QCOMPARE(shown.size(), why.isEmpty() ? 0u : 1u);
    if (!why.isEmpty())
        QVERIFY2(QString::fromStdString(shown[0]).startsWith(why), shown[0].c_str());
    testing::clearMessages();
}

// "56S" says why it is no zone, and the dialog stays with the answer selected and the focus, so
// that what the user types next replaces it.
void ZoneDialogTest::refusedAnswerAskedAgain()
{
    std::string selected;
    bool focused = false;
    testing::queueModal([&](platform::Window& window) {
        auto& dialog = static_cast<UTMZoneDialog&>(window);
        QWidget* field = dialog.TextField1().widget();
        QTest::keyClicks(field, "56S");
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(dialog.IsOpen());
        QCOMPARE(testing::messages().size(), 1u);
        selected = dialog.TextField1().SelectedText();
        focused = QTest::qWaitFor([&] { return dialog.TextField1().HasFocus(); }, 1000);
        QTest::keyClicks(field, "56H");
        QTest::keyClick(field, Qt::Key_Return);
    });
    UTMZoneDialog::instance().ShowModal();

    QCOMPARE(selected, "56S");
    QVERIFY(focused);
    QCOMPARE(GeoGrid::utmZone[1], -56);
    QCOMPARE(GeoGrid::utmZone[2], 5);
    QCOMPARE(testing::messages().size(), 1u);
    testing::clearMessages();
}

// The window manager's close (the title bar's close box, Alt+F4) is Cancel.
void ZoneDialogTest::closeBoxCancels()
{
    testing::queueModal([](platform::Window& window) {
        static_cast<UTMZoneDialog&>(window).TextField1().SetText("33");
        window.widget()->windowHandle()->close();
    });
    UTMZoneDialog::instance().ShowModal();

    QCOMPARE(GeoGrid::utmZone[1], 0);
    QCOMPARE(GeoGrid::utmZone[2], 7);
    QVERIFY(testing::messages().empty());
}

void ZoneDialogTest::proposesZoneSelected()
{
    GeoGrid::utmZone[1] = -23;
    std::string shown, selected;
    bool focused = false;
    testing::queueModal([&](platform::Window& window) {
        auto& dialog = static_cast<UTMZoneDialog&>(window);
        shown = dialog.TextField1().Text();
        selected = dialog.TextField1().SelectedText();
        focused = QTest::qWaitFor([&] { return dialog.TextField1().HasFocus(); }, 1000);
        dialog.PushButton1().Push();
    });
    UTMZoneDialog::instance().ShowModal();

    QCOMPARE(shown, "-23");
    QCOMPARE(selected, "-23");
    QVERIFY(focused);
    QCOMPARE(GeoGrid::utmZone[1], -23);
}

void ZoneDialogTest::looksAsDesigned()
{
    testing::queueModal([](platform::Window& window) {
        auto& dialog = static_cast<UTMZoneDialog&>(window);
        QCOMPARE(dialog.Title(), "Specify UTM Zone");
        QCOMPARE(dialog.Label1().Text(),
                 "What is the UTM zone of the entered data? Use a minus sign (-) for the Southern Hemisphere.");
        QCOMPARE(dialog.PushButton1().Caption(), "Okay");
        QVERIFY(dialog.PushButton1().Default());
        QCOMPARE(dialog.PushButton2().Caption(), "Cancel");
        QVERIFY(dialog.PushButton2().Cancel());
        QVERIFY(dialog.IsModalKind());
        QVERIFY(dialog.HasCloseButton());
        dialog.PushButton2().Push();
    });
    UTMZoneDialog::instance().ShowModal();
}

QTEST_MAIN(ZoneDialogTest)
#include "tst_zonedialog.moc"
