// The "Zone Map" page: where the picture lies for given scroll-bar Values and canvas sizes, the
// mouse wheel, the scroll bars as keyboard stops, the corner between the bars, the page without
// its picture, and one picture for the whole run.

#include "TestApp.h"
#include "mainwindow/UTMzones.h"
#include "mainwindow/ZoneMap.h"
#include "platform/Keyboard.h"

#include <QEvent>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTabBar>
#include <QTest>

#include <climits>

namespace {

constexpr int kZoneMapPage = 2;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A fresh main window showing the zone map page, as the user sees it after clicking the tab.
Window1& zoneMapWindow()
{
    Window1& window = testapp::freshMainWindow();
    window.TabPanel1().SetValue(kZoneMapPage);
    QCoreApplication::processEvents();
    return window;
}

// Resizes the main window until the picture overflows the canvas by exactly these amounts
// (negative: room to spare); false if the window did not get there.
bool setOverflow(Window1& window, int horizontal, int vertical)
{
    const auto picture = UTMzones();
    if (!picture)
        return false;
    auto& canvas = window.Canvas1();
    const int width = picture->Width() + window.ScrollBarY().Width() - horizontal;
    const int height = picture->Height() + window.ScrollBarx().Height() - vertical;
    QWidget* host = window.widget();
    host->resize(host->width() + width - canvas.Width(), host->height() + height - canvas.Height());
    return QTest::qWaitFor([&] { return canvas.Width() == width && canvas.Height() == height; }, 2000);
}

// The canvas as it is on screen, painted afresh.
QImage grabCanvas(const Window1& window)
{
    return window.Canvas1().widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of the canvas the scroll bars leave free, as the overflow counts it.
QSize freeArea(const Window1& window)
{
    return {window.Canvas1().Width() - window.ScrollBarY().Width(),
            window.Canvas1().Height() - window.ScrollBarx().Height()};
}

} // namespace

class TestZoneMap : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testapp::startProgram(); }
    void cleanup()
    {
        platform::Keyboard::detail::setShiftOverride(-1);
        utmzones::detail::setResourceName("UTMzones.png");
    }

    // Runs first: once the picture has been loaded it is kept, and the missing case cannot be made.
    void withoutThePicture()
    {
        utmzones::detail::setResourceName("no-such-picture.png");
        Window1& window = zoneMapWindow();
        QVERIFY(!UTMzones());

        window.ScrollBarY().SetValue(50);
        window.ScrollBarx().SetValue(50);
        QVERIFY(!window.Canvas1_MouseWheel(window.Canvas1(), 0, 0, 0, 10));
        QCOMPARE(window.ScrollBarY().Value(), 60);
        QCOMPARE(window.shiftX, 0);
        QCOMPARE(window.shiftY, 0);

        // The message is dark text on the light page (the scroll bars' arrows left out).
        const QImage shown = grabCanvas(window).copy(QRect(QPoint(0, 0), freeArea(window)));
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 96;
        QVERIFY2(dark > 30, "no text drawn on the canvas");

        // Each call tries again: once the resource is there, the next call has it.
        utmzones::detail::setResourceName("UTMzones.png");
        QVERIFY(UTMzones());
        grabCanvas(window);
        QVERIFY(window.shiftY < 0);
        QVERIFY(window.shiftX < 0);
    }

    void shiftRule_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<int>("value");
        QTest::addColumn<qint64>("overflow");
        QTest::addColumn<qint64>("shift");
        QTest::newRow("400 at 100: the whole overflow") << qint64(0) << 100 << qint64(400) << qint64(-400);
        QTest::newRow("400 at 50") << qint64(0) << 50 << qint64(400) << qint64(-200);
        QTest::newRow("250 at 33: -82.5 toward zero") << qint64(0) << 33 << qint64(250) << qint64(-82);
        QTest::newRow("at 0: edge at the canvas edge") << qint64(-120) << 0 << qint64(400) << qint64(0);
        QTest::newRow("overflow 1 at 100 still moves") << qint64(0) << 100 << qint64(1) << qint64(-1);
        QTest::newRow("overflow 1 at 50: -0.5 gives 0") << qint64(-1) << 50 << qint64(1) << qint64(0);
        QTest::newRow("fits exactly: kept") << qint64(-37) << 100 << qint64(0) << qint64(-37);
        QTest::newRow("room to spare: kept") << qint64(-37) << 100 << qint64(-500) << qint64(-37);
    }

    void shiftRule()
    {
        QFETCH(qint64, current);
        QFETCH(int, value);
        QFETCH(qint64, overflow);
        QFETCH(qint64, shift);
        QCOMPARE(zoneMapShift(current, value, overflow), shift);
    }

    // The window's own sizes make the overflow, and moving a scroll bar repaints at once.
    void scrollBarsMoveThePicture_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("overflow");
        QTest::addColumn<int>("value");
        QTest::addColumn<qint64>("shift");
        QTest::newRow("vertical 400 at 100") << true << 400 << 100 << qint64(-400);
        QTest::newRow("vertical 400 at 50") << true << 400 << 50 << qint64(-200);
        QTest::newRow("horizontal 250 at 33") << false << 250 << 33 << qint64(-82);
    }

    void scrollBarsMoveThePicture()
    {
        QFETCH(bool, vertical);
        QFETCH(int, overflow);
        QFETCH(int, value);
        QFETCH(qint64, shift);
        Window1& window = zoneMapWindow();
        QVERIFY(setOverflow(window, overflow, overflow));
        (vertical ? window.ScrollBarY() : window.ScrollBarx()).SetValue(value);
        QCOMPARE(vertical ? window.shiftY : window.shiftX, shift);
        QCOMPARE(vertical ? window.shiftX : window.shiftY, 0);
    }

    // Scrolled sideways in a small window, then enlarged until the picture fits: the map stays
    // where it was, and moving the scroll bar repaints without moving it.
    void aPictureThatFitsKeepsItsShift()
    {
        Window1& window = zoneMapWindow();
        QVERIFY(setOverflow(window, 250, 400));
        window.ScrollBarx().SetValue(33);
        QCOMPARE(window.shiftX, -82);

        QVERIFY(setOverflow(window, -100, 400));
        PaintCounter counter(window.Canvas1().widget());
        window.ScrollBarx().SetValue(100);
        QVERIFY(counter.paints > 0);
        QCOMPARE(window.shiftX, -82);
        const QImage map = UTMzones()->image().convertToFormat(QImage::Format_RGB32);
        const QRect shown(82, 0, map.width() - 82, freeArea(window).height());
        QCOMPARE(grabCanvas(window).copy(shown.translated(-82, 0)), map.copy(shown));
    }

    void wheel_data()
    {
        QTest::addColumn<bool>("shiftHeld");
        QTest::addColumn<int>("startX");
        QTest::addColumn<int>("startY");
        QTest::addColumn<int>("deltaX");
        QTest::addColumn<int>("deltaY");
        QTest::addColumn<int>("valueX");
        QTest::addColumn<int>("valueY");
        QTest::addColumn<qint64>("shiftX");
        QTest::addColumn<qint64>("shiftY");
        // Overflows: 250 horizontally, 400 vertically.
        QTest::newRow("no Shift, horizontal delta only: nothing moves")
            << false << 0 << 0 << 5 << 0 << 0 << 0 << qint64(0) << qint64(0);
        QTest::newRow("no Shift: deltaX ignored") << false << 0 << 0 << 7 << 50 << 0 << 50 << qint64(0) << qint64(-200);
        QTest::newRow("Shift: deltaY ignored") << true << 0 << 0 << 33 << 50 << 33 << 0 << qint64(-82) << qint64(0);
        QTest::newRow("past 100: held at 100") << false << 0 << 90 << 0 << 30 << 0 << 100 << qint64(0) << qint64(-400);
        QTest::newRow("past 0: held at 0") << true << 10 << 0 << -30 << 0 << 0 << 0 << qint64(0) << qint64(0);
        QTest::newRow("delta INT_MAX") << false << 0 << 50 << 0 << INT_MAX << 0 << 100 << qint64(0) << qint64(-400);
        QTest::newRow("delta INT_MIN with Shift") << true << 50 << 0 << INT_MIN << 0 << 0 << 0 << qint64(0) << qint64(0);
    }

    void wheel()
    {
        QFETCH(bool, shiftHeld);
        QFETCH(int, startX);
        QFETCH(int, startY);
        QFETCH(int, deltaX);
        QFETCH(int, deltaY);
        QFETCH(int, valueX);
        QFETCH(int, valueY);
        QFETCH(qint64, shiftX);
        QFETCH(qint64, shiftY);
        Window1& window = zoneMapWindow();
        QVERIFY(setOverflow(window, 250, 400));
        window.ScrollBarx().SetValue(startX);
        window.ScrollBarY().SetValue(startY);
        QCoreApplication::processEvents(); // repaints the set-up asked for are done before counting
        PaintCounter counter(window.Canvas1().widget());

        platform::Keyboard::detail::setShiftOverride(shiftHeld ? 1 : 0);
        QVERIFY(!window.Canvas1_MouseWheel(window.Canvas1(), 100, 100, deltaX, deltaY));
        QCOMPARE(window.ScrollBarx().Value(), valueX);
        QCOMPARE(window.ScrollBarY().Value(), valueY);
        QCOMPARE(window.shiftX, shiftX);
        QCOMPARE(window.shiftY, shiftY);
        QTRY_VERIFY(counter.paints > 0);
    }

    // Nothing scrolled: the picture's top-left corner at the canvas's; both bars at 100: its
    // bottom-right corner at the inner edges of the scroll bars.
    void thePictureOnScreen()
    {
        Window1& window = zoneMapWindow();
        const auto picture = UTMzones();
        QVERIFY(picture);
        const QSize free = freeArea(window);
        const QImage map = picture->image().convertToFormat(QImage::Format_RGB32);

        QCOMPARE(grabCanvas(window).copy(QRect(QPoint(0, 0), free)), map.copy(QRect(QPoint(0, 0), free)));

        window.ScrollBarx().SetValue(100);
        window.ScrollBarY().SetValue(100);
        const QPoint corner(map.width() - free.width(), map.height() - free.height());
        QCOMPARE(grabCanvas(window).copy(QRect(QPoint(0, 0), free)), map.copy(QRect(corner, free)));
    }

    // Tab goes from the page's tab to the vertical bar, then to the horizontal one.
    void tabReachesBothBars()
    {
        Window1& window = zoneMapWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.widget()));
        auto* tabs = window.TabPanel1().widget()->findChild<QTabBar*>();
        QVERIFY(tabs);
        tabs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.ScrollBarY().widget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.ScrollBarx().widget());
    }

    // A focused bar moves with the keys, and the map with it.
    void keysMoveTheMap_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value"); // from 50: LineStep 1, PageStep 20
        QTest::addColumn<qint64>("shift"); // overflow 400 vertically, 250 horizontally
        QTest::newRow("Down") << true << int(Qt::Key_Down) << 51 << qint64(-204);
        QTest::newRow("Up") << true << int(Qt::Key_Up) << 49 << qint64(-196);
        QTest::newRow("Page Down") << true << int(Qt::Key_PageDown) << 70 << qint64(-280);
        QTest::newRow("Page Up") << true << int(Qt::Key_PageUp) << 30 << qint64(-120);
        QTest::newRow("End") << true << int(Qt::Key_End) << 100 << qint64(-400);
        QTest::newRow("Home") << true << int(Qt::Key_Home) << 0 << qint64(0);
        QTest::newRow("Right") << false << int(Qt::Key_Right) << 51 << qint64(-127);
        QTest::newRow("Left") << false << int(Qt::Key_Left) << 49 << qint64(-122);
        QTest::newRow("Page Down, horizontal") << false << int(Qt::Key_PageDown) << 70 << qint64(-175);
        QTest::newRow("End, horizontal") << false << int(Qt::Key_End) << 100 << qint64(-250);
    }

    void keysMoveTheMap()
    {
        QFETCH(bool, vertical);
        QFETCH(int, key);
        QFETCH(int, value);
        QFETCH(qint64, shift);
        Window1& window = zoneMapWindow();
        QVERIFY(setOverflow(window, 250, 400));
        QVERIFY(QTest::qWaitForWindowActive(window.widget()));
        platform::ScrollBar& bar = vertical ? window.ScrollBarY() : window.ScrollBarx();
        window.ScrollBarY().SetValue(50);
        window.ScrollBarx().SetValue(50);
        bar.widget()->setFocus(Qt::TabFocusReason);
        QVERIFY(bar.widget()->hasFocus());

        QTest::keyClick(bar.widget(), Qt::Key(key));
        QCOMPARE(bar.Value(), value);
        QCOMPARE(vertical ? window.shiftY : window.shiftX, shift);
    }

    // Where the two bars meet, and between them, the page shows the window's background, not
    // the map under it.
    void cornerShowsTheBackground()
    {
        Window1& window = zoneMapWindow();
        QWidget* canvas = window.Canvas1().widget();
        const QRect vertical = window.ScrollBarY().widget()->geometry();
        const QRect horizontal = window.ScrollBarx().widget()->geometry();
        const QSize free = freeArea(window);
        const QColor background = canvas->palette().color(QPalette::Window);
        const QImage shown = grabCanvas(window);
        int uncovered = 0;
        for (int y = free.height(); y < shown.height(); ++y)
            for (int x = free.width(); x < shown.width(); ++x) {
                if (vertical.contains(x, y) || horizontal.contains(x, y))
                    continue;
                ++uncovered;
                QCOMPARE(QColor(shown.pixel(x, y)), background);
            }
        // The designer's bars leave a 16 x 15 square and a one-pixel gap beside it.
        QVERIFY(uncovered >= 16 * 15);
    }

    // Decoded once: every paint, and a main window built after the first was closed, use it.
    void onePictureForTheRun()
    {
        const auto first = UTMzones();
        QVERIFY(first);
        grabCanvas(zoneMapWindow());
        QCOMPARE(UTMzones().get(), first.get());
        Window1& later = zoneMapWindow();
        later.ScrollBarY().SetValue(40);
        grabCanvas(later);
        QCOMPARE(UTMzones().get(), first.get());
    }
};

QTEST_MAIN(TestZoneMap)
#include "tst_zonemap.moc"
