// Controls: the pop-up's Change only for the user's choice, scroll bars keeping their range, radio
// groups per container, the canvas's wheel deltas and painting, tab pages and label line breaks.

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

namespace {

class ControlsWindow : public platform::Window {
public:
    static inline std::function<void(ControlsWindow&)> controls;
    void CreateControls() override
    {
        if (controls)
            controls(*this);
    }
};

ControlsWindow& build(std::function<void(ControlsWindow&)> controls)
{
    ControlsWindow::controls = std::move(controls);
    return platform::ImplicitInstance<ControlsWindow>("ControlsWindow.ControlsWindow");
}

void sendWheel(QWidget* widget, QPoint angle, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(10, 20);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void popupSetFromCode_data();
    void popupSetFromCode();
    void popupUserChoiceRaisesChange();
    void scrollBarKeepsRange_data();
    void scrollBarKeepsRange();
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
    QTest::keyClick(popup.widget(), Qt::Key_Down);
    QCOMPARE(changes, 1);
    QCOMPARE(seen, 1);
    QCOMPARE(popup.Text(), std::string("GRS 80"));
}

void ControlsTest::scrollBarKeepsRange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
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
    QCOMPARE(changes, 1); // a change from code is reported too
}

void ControlsTest::radioGroupPerContainer()
{
    auto& w = build([](ControlsWindow& w) {
        w.AddControl<platform::RadioButton>("surfaceA").SetValue(true);
        w.AddControl<platform::RadioButton>("surfaceB");
        auto& group = w.AddControl<platform::GroupBox>("group");
        group.SetBounds(10, 100, 200, 80);
        w.AddControl<platform::RadioButton>("groupA", &group).SetValue(true);
        w.AddControl<platform::RadioButton>("groupB", &group);
    });
    const auto on = [&w](const char* name) { return w.ControlByName<platform::RadioButton>(name).Value(); };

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
    QTest::newRow("one notch down") << QList<QPoint>{{0, -120}} << false << QPoint(0, 3);
    QTest::newRow("two notches up") << QList<QPoint>{{0, 240}} << false << QPoint(0, -6);
    QTest::newRow("one notch right") << QList<QPoint>{{-120, 0}} << false << QPoint(3, 0);
    QTest::newRow("eight fine steps make a notch") << QList<QPoint>(8, QPoint(0, -15)) << false << QPoint(0, 3);
    QTest::newRow("Shift turns the wheel sideways") << QList<QPoint>{{0, -120}} << true << QPoint(3, 0);
}

void ControlsTest::canvasWheel()
{
    QFETCH(QList<QPoint>, angles);
    QFETCH(bool, shift);
    QFETCH(QPoint, expected);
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
        canvas.Paint = [&given](platform::Canvas&, platform::Graphics& g) {
            given = QSize(g.Width(), g.Height());
            g.SetForeColor(0xF3F6FA);
            g.FillRect(0, 0, g.Width(), g.Height());
        };
    });
    const QImage image = w.FindControl("canvas")->widget()->grab().toImage();
    QCOMPARE(given, QSize(120, 80));
    QCOMPARE(image.pixelColor(0, 0), QColor(0xF3, 0xF6, 0xFA));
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
    QCOMPARE(tabs.Value(), 0);
    tabs.SetValue(2);
    QCOMPARE(tabs.Value(), 2);
    tabs.SetValue(3);
    QCOMPARE(tabs.Value(), 2);
    QCOMPARE(tabs.Caption(1), std::string("Parsed File"));
}

void ControlsTest::labelLineBreaks()
{
    auto& w = build([](ControlsWindow& w) { w.AddControl<platform::Label>("label").SetText("v. 1.5.1\r\rcredit"); });
    auto& label = w.ControlByName<platform::Label>("label");
    QCOMPARE(label.Text(), std::string("v. 1.5.1\r\rcredit"));
    QCOMPARE(static_cast<QLabel*>(label.widget())->text(), QString("v. 1.5.1\n\ncredit"));
}

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
