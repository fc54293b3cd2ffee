// Controls: the pop-up's Change only for the user's choice, the wheel only on a focused pop-up,
// scroll bars keeping their range and moving with the keys, radio groups per container, the
// canvas's wheel deltas and painting, tab pages and label line breaks.

#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <limits>

namespace {

class ControlsWindow : public platform::Window {
public:
    // Static so that build() can hand this test's layout to the window before it is made. The
    // lambdas stored here capture the calling test's locals by reference, so they only mean
    // anything during the test that set them.
    static inline std::function<void(ControlsWindow&)> controls;
    void CreateControls() override
    {
        if (controls)
            controls(*this);
    }
};

// Stores the layout first and only then asks for the window instance, so that CreateControls,
// whenever the window calls it, runs this test's layout and not the one before it.
ControlsWindow& build(std::function<void(ControlsWindow&)> controls)
{
    ControlsWindow::controls = std::move(controls);
    return platform::ImplicitInstance<ControlsWindow>("ControlsWindow.ControlsWindow");
}

// Builds a wheel event at (10, 20) in the widget's own coordinates, with no pixel delta and only
// the given angle delta. canvasWheel relies on that point: the canvas must report x = 10, y = 20.
void sendWheel(QWidget* widget, QPoint angle, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(10, 20);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    // As the window system delivers it (as QTest does its keys): a turn the widget leaves goes on
    // to its parent.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Delivered through the application rather than straight to the widget, so installed event
    // filters such as WheelCounter see it, and an event the widget ignores is passed up to its
    // parent.
    qApp->notify(widget, &event);
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function. It closes every window and runs the deferred deletes so no
    // window, control or callback from one test survives into the next.
    void cleanup();

    void popupSetFromCode_data();
    void popupSetFromCode();
    void popupUserChoiceRaisesChange();
    void popupWheel_data();
    void popupWheel();
    void scrollBarKeepsRange_data();
    void scrollBarKeepsRange();
    void scrollBarKeys_data();
    void scrollBarKeys();
    void radioGroupPerContainer();
    void canvasWheel_data();
    void canvasWheel();
    void canvasPaintsWhole();
    void tabPanelValue();
    void labelLineBreaks();
};

void ControlsTest::cleanup()
{
    platform::closeAllWindows();
    platform::processDeferredDeletes();
}

void ControlsTest::popupSetFromCode_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("text");
    // Three rows give indices 0 to 2. Index 3 and -2 are rejected and leave the index 0 that build
    // set, with its text. -1 clears the selection, so Text is empty.
    QTest::newRow("an item") << 2 << 2 << "CLARKE 1866";
    QTest::newRow("none") << -1 << -1 << "";
    QTest::newRow("past the end changes nothing") << 3 << 0 << "WGS 84";
    QTest::newRow("below -1 changes nothing") << -2 << 0 << "WGS 84";
}

void ControlsTest::popupSetFromCode()
{
    QFETCH(int, index);
    QFETCH(int, expected);
    QFETCH(QString, text);
    // Must stay 0 in every row, including "an item" and "none" where the index does change:
    // setting the index from code never raises Change.
    int changes = 0;
    auto& w = build([&changes](ControlsWindow& w) {
        auto& popup = w.AddControl<platform::PopupMenu>("popup");
        for (const char* row : {"WGS 84", "GRS 80", "CLARKE 1866"})
            popup.AddRow(row);
        popup.SetListIndex(0);
        popup.Change = [&changes](platform::PopupMenu&) { ++changes; };
    });
    auto& popup = w.ControlByName<platform::PopupMenu>("popup");
    popup.SetListIndex(index);
    QCOMPARE(popup.ListIndex(), expected);
    QCOMPARE(QString::fromStdString(popup.Text()), text);
    QCOMPARE(changes, 0);
}

void ControlsTest::popupUserChoiceRaisesChange()
{
    // -99 is no list index, so a Change that never ran can't pass for one that saw a real index.
    int seen = -99;
    int changes = 0;
    auto& w = build([&](ControlsWindow& w) {
        auto& popup = w.AddControl<platform::PopupMenu>("popup");
        popup.AddRow("WGS 84");
        popup.AddRow("GRS 80");
        popup.Change = [&](platform::PopupMenu& p) {
            ++changes;
            seen = p.ListIndex();
        };
    });
    auto& popup = w.ControlByName<platform::PopupMenu>("popup");
    QCOMPARE(popup.ListIndex(), 0); // the first row added is selected
    // The Down arrow moves from row 0 to row 1 as a user would. Change runs once, and by then
    // ListIndex already reads the new row.
    QTest::keyClick(popup.widget(), Qt::Key_Down);
    QCOMPARE(changes, 1);
    QCOMPARE(seen, 1);
    QCOMPARE(popup.Text(), std::string("GRS 80"));
}

// Counts the wheel events a widget receives (those its children pass on).
class WheelCounter : public QObject {
public:
    // The filter sits on the widget itself, so it also counts wheel events that a child left
    // unhandled and Qt passed up. Returning false lets every event reach the widget as before.
    explicit WheelCounter(QWidget* widget) { widget->installEventFilter(this); }
    int wheels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            ++wheels;
        return false;
    }
};

void ControlsTest::popupWheel_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("notches"); // > 0 towards the user (down the list)
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("changes");
    // The popup starts at index 1. When focused, one notch down gives 2 and one notch up gives 0,
    // each with one Change. When unfocused, the index stays 1 and there is no Change.
    QTest::newRow("focused, down") << true << 1 << 2 << 1;
    QTest::newRow("focused, up") << true << -1 << 0 << 1;
    QTest::newRow("unfocused, down") << false << 1 << 1 << 0;
    QTest::newRow("unfocused, up") << false << -1 << 1 << 0;
}

void ControlsTest::popupWheel()
{
    QFETCH(bool, focused);
    QFETCH(int, notches);
    QFETCH(int, expected);
    QFETCH(int, changes);
    int changed = 0;
    auto& w = build([&changed](ControlsWindow& w) {
        auto& popup = w.AddControl<platform::PopupMenu>("popup");
        popup.SetBounds(10, 10, 176, 20);
        for (const char* row : {"WGS 84", "GRS 80", "CLARKE 1866"})
            popup.AddRow(row);
        popup.SetListIndex(1);
        popup.Change = [&changed](platform::PopupMenu&) { ++changed; };
        auto& button = w.AddControl<platform::PushButton>("button");
        button.SetBounds(10, 40, 80, 20);
    });
    // QWidget::hasFocus is false in a window that is not active, so the focus checks below need
    // the window active first.
    QVERIFY(QTest::qWaitForWindowActive(w.widget()));
    QWidget* popup = w.ControlByName<platform::PopupMenu>("popup").widget();
    QWidget* other = w.ControlByName<platform::PushButton>("button").widget();
    (focused ? popup : other)->setFocus(Qt::TabFocusReason);
    QCOMPARE(popup->hasFocus(), focused);
    // Counts what reaches the window's surface. It is set up after the focus is placed and before
    // the wheel turns, so it sees only the turn sent below.
    const WheelCounter underneath(w.surface());

    // In Qt's sign convention a turn towards the user is a negative angle. So notches = 1 gives y
    // = -120, one notch down the list.
    sendWheel(popup, QPoint(0, -120 * notches), Qt::NoModifier);
    QCOMPARE(w.ControlByName<platform::PopupMenu>("popup").ListIndex(), expected);
    QCOMPARE(changed, changes);
    // A turn it does not take goes on to what lies under it, and does not give it the focus.
    QCOMPARE(underneath.wheels, focused ? 0 : 1);
    QCOMPARE(popup->hasFocus(), focused);
}

void ControlsTest::scrollBarKeepsRange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // 103 is clamped to Maximum 100, and -3 to Minimum 0.
    QTest::newRow("inside") << 37 << 37;
    QTest::newRow("past Maximum") << 103 << 100;
    QTest::newRow("below Minimum") << -3 << 0;
}

void ControlsTest::scrollBarKeepsRange()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    int changes = 0;
    auto& w = build([&changes](ControlsWindow& w) {
        auto& bar = w.AddControl<platform::ScrollBar>("bar");
        bar.SetVertical(true);
        bar.SetMinimum(0);
        bar.SetMaximum(100);
        bar.SetValue(50);
        bar.SetLineStep(1);
        bar.SetPageStep(20);
        bar.ValueChanged = [&changes](platform::ScrollBar&) { ++changes; };
    });
    auto& bar = w.ControlByName<platform::ScrollBar>("bar");
    bar.SetValue(value);
    QCOMPARE(bar.Value(), expected);
    // build's own SetValue(50) runs before ValueChanged is assigned, so it is not counted. Each
    // row, clamped or not, counts only the one SetValue above.
    QCOMPARE(changes, 1); // a change from code is reported too
}

void ControlsTest::scrollBarKeys_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected"); // from 50, LineStep 1, PageStep 20, range 0 .. 100
    // From 50: the arrows move by LineStep to 51 or 49, the page keys by PageStep to 70 or 30, and
    // Home and End go to 0 and 100.
    QTest::newRow("vertical, Down") << true << int(Qt::Key_Down) << 51;
    QTest::newRow("vertical, Up") << true << int(Qt::Key_Up) << 49;
    QTest::newRow("vertical, Page Down") << true << int(Qt::Key_PageDown) << 70;
    QTest::newRow("vertical, Page Up") << true << int(Qt::Key_PageUp) << 30;
    QTest::newRow("vertical, Home") << true << int(Qt::Key_Home) << 0;
    QTest::newRow("vertical, End") << true << int(Qt::Key_End) << 100;
    QTest::newRow("horizontal, Right") << false << int(Qt::Key_Right) << 51;
    QTest::newRow("horizontal, Left") << false << int(Qt::Key_Left) << 49;
    QTest::newRow("horizontal, Page Down") << false << int(Qt::Key_PageDown) << 70;
    QTest::newRow("horizontal, Home") << false << int(Qt::Key_Home) << 0;
    QTest::newRow("horizontal, End") << false << int(Qt::Key_End) << 100;
}

void ControlsTest::scrollBarKeys()
{
    QFETCH(bool, vertical);
    QFETCH(int, key);
    QFETCH(int, expected);
    int changes = 0;
    auto& w = build([&](ControlsWindow& w) {
        auto& first = w.AddControl<platform::PushButton>("first");
        first.SetBounds(10, 10, 80, 20);
        auto& bar = w.AddControl<platform::ScrollBar>("bar");
        // 16 by 200 when vertical and 200 by 16 when horizontal, so the bar's shape matches its
        // orientation.
        bar.SetBounds(10, 40, vertical ? 16 : 200, vertical ? 200 : 16);
        bar.SetVertical(vertical);
        bar.SetMaximum(100);
        bar.SetValue(50);
        bar.SetLineStep(1);
        bar.SetPageStep(20);
        bar.ValueChanged = [&changes](platform::ScrollBar&) { ++changes; };
    });
    QVERIFY(QTest::qWaitForWindowActive(w.widget()));
    QWidget* first = w.ControlByName<platform::PushButton>("first").widget();
    platform::ScrollBar& bar = w.ControlByName<platform::ScrollBar>("bar");
    // A keyboard stop: Tab reaches it.
    first->setFocus(Qt::TabFocusReason);
    // The bar is the control added after the button, and Tab must move focus onto it. This shows
    // the bar takes keyboard focus before any key is sent to it.
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(bar.widget()->hasFocus());

    QTest::keyClick(bar.widget(), Qt::Key(key));
    QCOMPARE(bar.Value(), expected);
    // Each key press gives exactly one ValueChanged.
    QCOMPARE(changes, 1);
}

void ControlsTest::radioGroupPerContainer()
{
    // Buttons added with no container sit on the window's surface; those given &group sit in the
    // group box. Each container forms its own exclusive set.
    auto& w = build([](ControlsWindow& w) {
        w.AddControl<platform::RadioButton>("surfaceA").SetValue(true);
        w.AddControl<platform::RadioButton>("surfaceB");
        auto& group = w.AddControl<platform::GroupBox>("group");
        group.SetBounds(10, 100, 200, 80);
        w.AddControl<platform::RadioButton>("groupA", &group).SetValue(true);
        w.AddControl<platform::RadioButton>("groupB", &group);
    });
    const auto on = [&w](const char* name) { return w.ControlByName<platform::RadioButton>(name).Value(); };

    // Turning surfaceB on turns surfaceA off and leaves groupA untouched.
    w.ControlByName<platform::RadioButton>("surfaceB").SetValue(true);
    QVERIFY(!on("surfaceA"));
    QVERIFY(on("groupA")); // another container, another group

    w.ControlByName<platform::RadioButton>("groupB").SetValue(true);
    QVERIFY(!on("groupA"));
    QVERIFY(on("surfaceB"));

    // Clicking the other button of a group moves the choice as well.
    QTest::mouseClick(w.FindControl("surfaceA")->widget(), Qt::LeftButton);
    QVERIFY(on("surfaceA"));
    QVERIFY(!on("surfaceB"));

    // The program may turn the one button that is on off.
    w.ControlByName<platform::RadioButton>("surfaceA").SetValue(false);
    QVERIFY(!on("surfaceA"));
    QVERIFY(!on("surfaceB"));
}

void ControlsTest::canvasWheel_data()
{
    // Qt's angle deltas: 120 per notch, positive away from the user (up) and to the left.
    QTest::addColumn<QList<QPoint>>("angles");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("expected"); // summed (deltaX, deltaY)
    // Each notch of 120 becomes 3 steps with the sign flipped. So -120 down gives deltaY 3, 240 up
    // gives -6, and -120 sideways gives deltaX 3.
    QTest::newRow("one notch down") << QList<QPoint>{{0, -120}} << false << QPoint(0, 3);
    QTest::newRow("two notches up") << QList<QPoint>{{0, 240}} << false << QPoint(0, -6);
    QTest::newRow("one notch right") << QList<QPoint>{{-120, 0}} << false << QPoint(3, 0);
    // Eight events of -15 sum to one notch. The canvas must carry the fractions between events,
    // because 3 × 15 / 120 rounded on each event would give 0.
    QTest::newRow("eight fine steps make a notch") << QList<QPoint>(8, QPoint(0, -15)) << false << QPoint(0, 3);
    // With Shift, a vertical angle of -120 comes out as deltaX 3 and deltaY 0.
    QTest::newRow("Shift turns the wheel sideways") << QList<QPoint>{{0, -120}} << true << QPoint(3, 0);
    // No wheel turns this far, but an event may say so: the sum stays defined.
    constexpr int most = std::numeric_limits<int>::max();
    // 3 × 2147483647 overflows int, so the expected value is computed in 64 bits: 6442450941 / 120
    // = 53687091.
    QTest::newRow("the largest angle an event holds") << QList<QPoint>{{0, -most}} << false
                                                      << QPoint(0, static_cast<int>(3LL * most / 120));
}

void ControlsTest::canvasWheel()
{
    QFETCH(QList<QPoint>, angles);
    QFETCH(bool, shift);
    QFETCH(QPoint, expected);
    // sum adds up the deltas of every event in the row. at keeps the last position reported.
    QPoint sum;
    QPoint at;
    auto& w = build([&](ControlsWindow& w) {
        auto& canvas = w.AddControl<platform::Canvas>("canvas");
        canvas.SetBounds(0, 0, 200, 100);
        canvas.MouseWheel = [&](platform::Canvas&, int x, int y, int deltaX, int deltaY) {
            sum += QPoint(deltaX, deltaY);
            at = QPoint(x, y);
            return false;
        };
    });
    for (const QPoint& angle : angles)
        sendWheel(w.FindControl("canvas")->widget(), angle, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(sum, expected);
    QCOMPARE(at, QPoint(10, 20));
}

void ControlsTest::canvasPaintsWhole()
{
    QSize given;
    auto& w = build([&given](ControlsWindow& w) {
        auto& canvas = w.AddControl<platform::Canvas>("canvas");
        canvas.SetBounds(10, 10, 120, 80);
        // Paint runs when grab() renders the widget below. g must report the canvas's own 120 by
        // 80 size, not the window's.
        canvas.Paint = [&given](platform::Canvas&, platform::Graphics& g) {
            given = QSize(g.Width(), g.Height());
            // The value is read as red F3, green F6, blue FA, which the QColor comparisons
            // confirm.
            g.SetForeColor(0xF3F6FA);
            g.FillRect(0, 0, g.Width(), g.Height());
        };
    });
    const QImage image = w.FindControl("canvas")->widget()->grab().toImage();
    QCOMPARE(given, QSize(120, 80));
    QCOMPARE(image.pixelColor(0, 0), QColor(0xF3, 0xF6, 0xFA));
    // The far corner (119, 79) must be filled too, so the fill covers the last row and column.
    QCOMPARE(image.pixelColor(119, 79), QColor(0xF3, 0xF6, 0xFA));
}

void ControlsTest::tabPanelValue()
{
    auto& w = build([](ControlsWindow& w) {
        auto& tabs = w.AddControl<platform::TabPanel>("tabs");
        for (const char* caption : {"Table", "Parsed File", "Zone Map"})
            tabs.AppendPage(caption);
    });
    auto& tabs = w.ControlByName<platform::TabPanel>("tabs");
    // The first page appended is the selected one. With three pages (0 to 2), SetValue(3) is
    // ignored and the value stays 2.
    QCOMPARE(tabs.Value(), 0);
    tabs.SetValue(2);
    QCOMPARE(tabs.Value(), 2);
    tabs.SetValue(3);
    QCOMPARE(tabs.Value(), 2);
    QCOMPARE(tabs.Caption(1), std::string("Parsed File"));
}

void ControlsTest::labelLineBreaks()
{
    // Text must return the two CRs as they were set, while the QLabel shows each CR as a line
    // feed.
    auto& w = build([](ControlsWindow& w) { w.AddControl<platform::Label>("label").SetText("v. 1.5.1\r\rcredit"); });
    auto& label = w.ControlByName<platform::Label>("label");
    QCOMPARE(label.Text(), std::string("v. 1.5.1\r\rcredit"));
    QCOMPARE(static_cast<QLabel*>(label.widget())->text(), QString("v. 1.5.1\n\ncredit"));
}

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
