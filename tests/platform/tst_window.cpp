// Windows: construction order, the implicit instance, modal showing with and without the test
// seam, layout by edge locks (inside group boxes too) and the least size the controls allow, the
// default and cancel buttons (the close box presses Cancel), keys the window is left, and
// mouse-down on the surface.

#include "platform/Controls.h"
#include "platform/Testing.h"
#include "platform/Window.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

namespace testing = platform::testing;
using platform::Window;

namespace {

// A window whose designer steps are given by the test that builds it.
class TestWindow : public Window {
public:
    static inline std::function<void(TestWindow&)> layout;
    static inline std::function<void(TestWindow&)> controls;
    static inline std::vector<std::string>* log = nullptr;

    void Layout() override
    {
        note("Layout");
        if (layout)
            layout(*this);
    }
    void CreateControls() override
    {
        note("CreateControls");
        if (controls)
            controls(*this);
    }
    void AddMenuHandlers() override { note("AddMenuHandlers"); }

    static void note(const std::string& what)
    {
        if (log)
            log->push_back(what);
    }
};

TestWindow& build() { return platform::ImplicitInstance<TestWindow>("TestWindow.TestWindow"); }

// A control that only reports its Open event.
class ProbeControl : public platform::Control {
public:
    ProbeControl() : Control(new QWidget) {}
    void RaiseOpen() override { TestWindow::note("Open " + Name()); }
};

// A dialog of the modal kind with an Okay button that closes it and a field the script can fill.
void dialogControls(TestWindow& w)
{
    auto& field = w.AddControl<platform::TextField>("TextField1");
    field.SetBounds(20, 20, 100, 22);
    auto& okay = w.AddControl<platform::PushButton>("Okay");
    okay.SetBounds(120, 60, 80, 20);
    okay.SetCaption("Okay");
    okay.Action = [](platform::PushButton& button) { button.ParentWindow()->Close(); };
}

void modalKind(TestWindow& w)
{
    w.SetFrame(8);
    w.SetSize(321, 159);
}

QRect windowRect(const platform::Control& control, const Window& window)
{
    const QWidget* widget = control.widget();
    return QRect(widget->mapTo(window.surface(), QPoint()), widget->size());
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Without the seam: runs first, before any test installs it.
    void showModalRunsItsOwnLoop();

    void constructionOrder();
    void implicitInstance_data();
    void implicitInstance();
    void closeBoxMissing();
    void closeBoxPressesCancel_data();
    void closeBoxPressesCancel();
    void queuedScriptClosesModal();
    void modalFailures_data();
    void modalFailures();
    void lockLayout_data();
    void lockLayout();
    void groupBoxKeepsItsControls_data();
    void groupBoxKeepsItsControls();
    void noSmallerThanItsControlsAllow();
    void defaultAndCancelKeys_data();
    void defaultAndCancelKeys();
    void keyDown_data();
    void keyDown();
    void mouseDown_data();
    void mouseDown();

private:
    std::vector<std::string> log_;
    std::vector<std::string> failures_;
};

void WindowTest::init()
{
    log_.clear();
    failures_.clear();
    TestWindow::log = &log_;
    TestWindow::layout = nullptr;
    TestWindow::controls = nullptr;
}

void WindowTest::cleanup()
{
    platform::closeAllWindows();
    platform::processDeferredDeletes();
    if (testing::installed()) {
        testing::clearQueues();
        testing::setFailureHandler(nullptr);
    }
}

void WindowTest::showModalRunsItsOwnLoop()
{
    QVERIFY(!testing::installed());
    TestWindow::layout = modalKind;
    TestWindow::controls = dialogControls;
    TestWindow& dialog = build();
    QVERIFY2(!dialog.Visible(), "a modal kind is shown by ShowModal only");

    bool shownWhilePushed = false;
    QTimer::singleShot(0, dialog.widget(), [&dialog, &shownWhilePushed] {
        shownWhilePushed = dialog.Visible() && dialog.widget()->isModal();
        dialog.ControlByName<platform::PushButton>("Okay").Push();
    });
    dialog.ShowModal();
    QVERIFY(shownWhilePushed);
    QVERIFY(!platform::openWindows().size());
}

void WindowTest::constructionOrder()
{
    std::vector<std::string> seenInOpen;
    TestWindow::controls = [](TestWindow& w) {
        w.AddControl<ProbeControl>("A");
        w.AddControl<ProbeControl>("B");
        w.Open = [](Window& window) { TestWindow::note(window.Visible() ? "Open shown" : "Open hidden"); };
    };
    TestWindow& w = build();
    const std::vector<std::string> expected{"Layout", "CreateControls", "AddMenuHandlers", "Open A", "Open B",
                                            "Open hidden"};
    QCOMPARE(log_, expected);
    QVERIFY2(w.Visible(), "shown after its Open event");
    QCOMPARE(w.Controls().size(), std::size_t(2));
    QCOMPARE(w.Controls()[1]->Name(), std::string("B"));
}

void WindowTest::implicitInstance_data()
{
    QTest::addColumn<std::function<void(TestWindow&)>>("closeIt");
    QTest::newRow("Close()") << std::function<void(TestWindow&)>([](TestWindow& w) { w.Close(); });
    QTest::newRow("own button handler") << std::function<void(TestWindow&)>([](TestWindow& w) {
        w.ControlByName<platform::PushButton>("Okay").Push();
    });
    QTest::newRow("user's close box") << std::function<void(TestWindow&)>([](TestWindow& w) {
        w.widget()->windowHandle()->close();
    });
}

void WindowTest::implicitInstance()
{
    QFETCH(std::function<void(TestWindow&)>, closeIt);
    TestWindow::controls = dialogControls;
    TestWindow& first = build();
    QCOMPARE(&build(), &first);
    QCOMPARE(log_.size(), std::size_t(3)); // built once

    closeIt(first);
    QVERIFY(!first.IsOpen()); // still there until deferred deletes run
    QVERIFY(!first.Visible());
    QCOMPARE(platform::openWindows().size(), std::size_t(0));
    platform::processDeferredDeletes();

    TestWindow& second = build();
    QVERIFY(second.IsOpen());
    QCOMPARE(log_.size(), std::size_t(6)); // built anew from its designer steps
    QCOMPARE(second.ControlByName<platform::TextField>("TextField1").Text(), std::string());
}

void WindowTest::closeBoxMissing()
{
    TestWindow::layout = [](TestWindow& w) { w.SetHasCloseButton(false); };
    TestWindow& w = build();
    w.widget()->windowHandle()->close(); // what the window system sends for Alt+F4
    QVERIFY(w.IsOpen());
    QCOMPARE(&build(), &w);
}

void WindowTest::closeBoxPressesCancel_data()
{
    QTest::addColumn<bool>("cancelCloses");
    QTest::newRow("Cancel closes the window") << true;
    QTest::newRow("Cancel keeps it open") << false;
}

// The window system's close (the close box, Alt+F4) on a window with a cancel button is that
// button: whatever Cancel does happens, and the window goes only when Cancel closes it.
void WindowTest::closeBoxPressesCancel()
{
    QFETCH(bool, cancelCloses);
    int pressed = 0;
    TestWindow::controls = [&pressed, cancelCloses](TestWindow& w) {
        dialogControls(w);
        auto& cancel = w.AddControl<platform::PushButton>("Cancel");
        cancel.SetCancel(true);
        cancel.Action = [&pressed, cancelCloses](platform::PushButton& button) {
            ++pressed;
            if (cancelCloses)
                button.ParentWindow()->Close();
        };
    };
    TestWindow& w = build();
    QVERIFY(QTest::qWaitForWindowExposed(w.widget()));
    w.widget()->windowHandle()->close();
    QCOMPARE(pressed, 1);
    QCOMPARE(w.IsOpen(), !cancelCloses);
    QCOMPARE(w.Visible(), !cancelCloses);
}

void WindowTest::queuedScriptClosesModal()
{
    testing::install();
    TestWindow::layout = modalKind;
    TestWindow::controls = [](TestWindow& w) {
        dialogControls(w);
        w.Open = [](Window& window) {
            window.ControlByName<platform::TextField>("TextField1").SetText("from Open");
        };
    };
    std::string seenByScript;
    testing::queueModal([&seenByScript](Window& window) {
        auto& field = window.ControlByName<platform::TextField>("TextField1");
        seenByScript = field.Text();
        field.SetText("19");
        window.ControlByName<platform::PushButton>("Okay").Push();
    });
    TestWindow& dialog = build();
    dialog.ShowModal();
    QCOMPARE(seenByScript, std::string("from Open"));
    QVERIFY(!dialog.IsOpen());
    QVERIFY(testing::queuesEmpty());
    QCOMPARE(platform::openWindows().size(), std::size_t(0));
}

void WindowTest::modalFailures_data()
{
    QTest::addColumn<bool>("queueScript");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("nothing queued") << false << "queueModal";
    QTest::newRow("script leaves it open") << true << "TestWindow.TestWindow";
}

void WindowTest::modalFailures()
{
    QFETCH(bool, queueScript);
    QFETCH(QString, mentions);
    testing::install();
    testing::setFailureHandler([this](const std::string& what) { failures_.push_back(what); });
    if (queueScript)
        testing::queueModal([](Window& window) { window.SetTitle("still open"); });
    TestWindow::layout = modalKind;
    TestWindow& dialog = build();
    dialog.ShowModal(); // returns: never waits for a person
    QCOMPARE(failures_.size(), std::size_t(1));
    QVERIFY2(QString::fromStdString(failures_.front()).contains(mentions), failures_.front().c_str());
    QVERIFY(!dialog.IsOpen());
}

void WindowTest::lockLayout_data()
{
    // Designed at 400 x 300, then resized to 500 x 360: dw = 100, dh = 60. Expected rectangles are
    // in window coordinates. The tab panel (10, 10, 380, 280) and the canvas on its page 1
    // (20, 50, 360, 230) are locked to all four sides.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("left+right stretches") << "stretch" << QRect(30, 40, 200, 20);
    QTest::newRow("right only moves") << "right" << QRect(400, 40, 50, 20);
    QTest::newRow("no lock stays") << "none" << QRect(60, 70, 50, 20);
    QTest::newRow("all four stretches both ways") << "all" << QRect(30, 100, 440, 210);
    QTest::newRow("bottom only moves down") << "bottom" << QRect(60, 320, 50, 20);
    QTest::newRow("on page 0, left+top") << "onPage" << QRect(40, 60, 80, 20);
    QTest::newRow("on page 0, right+bottom") << "onPageCorner" << QRect(390, 300, 80, 20);
    QTest::newRow("scroll bar in a canvas on page 1") << "inCanvas" << QRect(464, 50, 16, 290);
}

void WindowTest::lockLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, expected);
    TestWindow::layout = [](TestWindow& w) { w.SetSize(400, 300); };
    TestWindow::controls = [](TestWindow& w) {
        const auto add = [&w](const char* controlName, QRect r, bool l, bool t, bool rr, bool b,
                              platform::Control* container = nullptr, int page = -1) -> platform::Control& {
            auto& c = w.AddControl<platform::Label>(controlName, container, page);
            c.SetBounds(r.x(), r.y(), r.width(), r.height());
            c.SetLocks(l, t, rr, b);
            return c;
        };
        add("stretch", {30, 40, 100, 20}, true, true, true, false);
        add("right", {300, 40, 50, 20}, false, true, true, false);
        add("none", {60, 70, 50, 20}, false, false, false, false);
        add("all", {30, 100, 340, 150}, true, true, true, true);
        add("bottom", {60, 260, 50, 20}, false, false, false, true);
        auto& tabs = w.AddControl<platform::TabPanel>("tabs");
        tabs.SetBounds(10, 10, 380, 280);
        tabs.SetLocks(true, true, true, true);
        tabs.AppendPage("One");
        tabs.AppendPage("Two");
        add("onPage", {40, 60, 80, 20}, true, true, false, false, &tabs, 0);
        add("onPageCorner", {290, 240, 80, 20}, false, false, true, true, &tabs, 0);
        auto& canvas = w.AddControl<platform::Canvas>("canvas", &tabs, 1);
        canvas.SetBounds(20, 50, 360, 230);
        canvas.SetLocks(true, true, true, true);
        auto& bar = w.AddControl<platform::ScrollBar>("inCanvas", &canvas);
        bar.SetVertical(true);
        bar.SetBounds(364, 50, 16, 230);
        bar.SetLocks(false, true, true, true);
    };
    TestWindow& w = build();
    QCOMPARE(w.Width(), 400);
    QCOMPARE(w.Height(), 300);
    w.widget()->resize(500, 360);
    QCoreApplication::processEvents();
    // Page 1 was hidden while the window was resized: it is laid out when it comes to the front.
    if (name == "inCanvas")
        w.ControlByName<platform::TabPanel>("tabs").SetValue(1);
    QCoreApplication::processEvents();
    QCOMPARE(w.Width(), 500);
    QCOMPARE(windowRect(*w.FindControl(name.toStdString()), w), expected);
}

namespace {

// Laid out as a column-choosing window: designed at 600 x 400, a list that stretches every way
// above a row of a caption (left) and a field (right), a group box locked to the bottom with a
// caption and a pop-up locked to the box's top and a field locked to its right and bottom, and a
// button on the bottom right.
void columnWindow(TestWindow& w)
{
    w.SetSize(600, 400);
    w.SetMinSize(64, 64);
}

void columnControls(TestWindow& w)
{
    const auto place = [](platform::Control& c, QRect r, bool l, bool t, bool rr, bool b) {
        c.SetBounds(r.x(), r.y(), r.width(), r.height());
        c.SetLocks(l, t, rr, b);
    };
    place(w.AddControl<platform::TextArea>("list"), {20, 20, 560, 200}, true, true, true, true);
    place(w.AddControl<platform::Label>("caption"), {20, 230, 150, 20}, true, false, false, true);
    place(w.AddControl<platform::TextField>("field"), {400, 230, 180, 22}, false, false, true, true);
    auto& box = w.AddControl<platform::GroupBox>("box");
    place(box, {20, 260, 560, 100}, true, false, true, true);
    box.SetCaption("Assign Columns");
    place(w.AddControl<platform::Label>("inner caption", &box), {30, 285, 100, 20}, true, true, false, false);
    place(w.AddControl<platform::PopupMenu>("inner pop-up", &box), {140, 285, 80, 20}, true, true, false, false);
    place(w.AddControl<platform::TextField>("inner field", &box), {440, 285, 120, 22}, false, false, true, true);
    place(w.AddControl<platform::PushButton>("button"), {500, 370, 80, 20}, false, false, true, true);
}

QRect boxRect(const Window& w, const char* name)
{
    return windowRect(*w.FindControl(name), w);
}

} // namespace

void WindowTest::groupBoxKeepsItsControls_data()
{
    QTest::addColumn<QSize>("growth");
    // Expected places inside the box, from its designer rectangle (20, 260, 560, 100): the
    // top-locked controls keep their distance from its top-left corner, the field from its
    // bottom-right one.
    QTest::newRow("60 px taller") << QSize(0, 60);
    QTest::newRow("35 px shorter") << QSize(0, -35);
    QTest::newRow("80 px wider and taller") << QSize(80, 80);
    QTest::newRow("20 px narrower, 35 shorter") << QSize(-20, -35);
}

// A control inside a group box keeps its place in the box however the window moves the box.
void WindowTest::groupBoxKeepsItsControls()
{
    QFETCH(QSize, growth);
    TestWindow::layout = columnWindow;
    TestWindow::controls = columnControls;
    TestWindow& w = build();
    QVERIFY(QTest::qWaitForWindowExposed(w.widget()));
    w.widget()->resize(w.widget()->size() + growth);
    QTRY_COMPARE(QSize(w.Width(), w.Height()), QSize(600, 400) + growth);

    const QRect box = boxRect(w, "box");
    QCOMPARE(box, QRect(20, 260 + growth.height(), 560 + growth.width(), 100));
    const QPoint corner = box.topLeft();
    QCOMPARE(boxRect(w, "inner caption"), QRect(corner + QPoint(10, 25), QSize(100, 20)));
    QCOMPARE(boxRect(w, "inner pop-up"), QRect(corner + QPoint(120, 25), QSize(80, 20)));
    QCOMPARE(boxRect(w, "inner field"), QRect(box.bottomRight() + QPoint(1, 1) - QPoint(20, 53) - QPoint(120, 22),
                                               QSize(120, 22)));
    for (const char* inside : {"inner caption", "inner pop-up", "inner field"})
        QVERIFY2(box.contains(boxRect(w, inside)), inside);
}

// Made as small as the window system can, the window stops where its controls would start to
// collide, leave their box or shrink below use. In the group box, which stretches with the window,
// the pop-up (to 220) and the field (from 440) meet 220 px narrower, before the caption (to 170)
// and the field (from 400) of the row above would.
void WindowTest::noSmallerThanItsControlsAllow()
{
    TestWindow::layout = columnWindow;
    TestWindow::controls = columnControls;
    TestWindow& w = build();
    QVERIFY(QTest::qWaitForWindowExposed(w.widget()));
    w.widget()->resize(64, 64);
    QCoreApplication::processEvents();
    QCOMPARE(w.Width(), 600 - 220);

    const auto overlap = [&w](const char* a, const char* b) { return boxRect(w, a).intersects(boxRect(w, b)); };
    QVERIFY(!overlap("caption", "field"));
    QVERIFY(!overlap("list", "caption"));
    QVERIFY(!overlap("list", "box"));
    QVERIFY(!overlap("box", "button"));
    QVERIFY(!overlap("inner caption", "inner pop-up"));
    QVERIFY(!overlap("inner pop-up", "inner field"));
    const QRect surface(QPoint(), QSize(w.Width(), w.Height()));
    for (platform::Control* control : w.Controls())
        QVERIFY2(surface.contains(windowRect(*control, w)), control->Name().c_str());
    for (const char* inside : {"inner caption", "inner pop-up", "inner field"})
        QVERIFY2(boxRect(w, "box").contains(boxRect(w, inside)), inside);
    const platform::Control& list = *w.FindControl("list");
    QVERIFY(list.Height() >= list.widget()->minimumSizeHint().height());
    QVERIFY(list.Height() < 200);
}

void WindowTest::defaultAndCancelKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("okayEnabled");
    QTest::addColumn<QString>("pushed");
    QTest::newRow("Return presses the default") << int(Qt::Key_Return) << true << "okay";
    QTest::newRow("Enter presses the default") << int(Qt::Key_Enter) << true << "okay";
    QTest::newRow("Esc presses the cancel button") << int(Qt::Key_Escape) << true << "cancel";
    QTest::newRow("a disabled default is not pressed") << int(Qt::Key_Return) << false << "";
    QTest::newRow("other keys press nothing") << int(Qt::Key_Space) << true << "";
}

void WindowTest::defaultAndCancelKeys()
{
    QFETCH(int, key);
    QFETCH(bool, okayEnabled);
    QFETCH(QString, pushed);
    QString log;
    TestWindow::controls = [&log, okayEnabled](TestWindow& w) {
        w.AddControl<platform::TextField>("field").SetBounds(20, 20, 100, 22);
        auto& okay = w.AddControl<platform::PushButton>("okay");
        okay.SetDefault(true);
        okay.SetEnabled(okayEnabled);
        okay.Action = [&log](platform::PushButton&) { log += "okay"; };
        auto& cancel = w.AddControl<platform::PushButton>("cancel");
        cancel.SetCancel(true);
        cancel.Action = [&log](platform::PushButton&) { log += "cancel"; };
    };
    TestWindow& w = build();
    QTest::keyClick(w.FindControl("field")->widget(), Qt::Key(key));
    QCOMPARE(log, pushed);
}

void WindowTest::keyDown_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("withDefault"); // the window has a default button
    QTest::addColumn<QString>("seen");     // what KeyDown saw
    QTest::newRow("Return") << int(Qt::Key_Return) << false << "\r";
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false << "\r";
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false << "\x1b";
    QTest::newRow("a letter") << int(Qt::Key_Q) << false << "q";
    QTest::newRow("Return presses the default instead") << int(Qt::Key_Return) << true << "";
}

// Keys the focused control lets pass (a push button takes no letter or Return) reach the window.
void WindowTest::keyDown()
{
    QFETCH(int, key);
    QFETCH(bool, withDefault);
    QFETCH(QString, seen);
    QString log;
    TestWindow::controls = [&log, withDefault](TestWindow& w) {
        auto& button = w.AddControl<platform::PushButton>("button");
        button.SetDefault(withDefault);
        w.KeyDown = [&log](Window&, const std::string& key) {
            log += QString::fromStdString(key);
            return true;
        };
    };
    TestWindow& w = build();
    QTest::keyClick(w.FindControl("button")->widget(), Qt::Key(key));
    QCOMPARE(log, seen);
}

void WindowTest::mouseDown_data()
{
    // Clicks land where a user's would: Qt finds the widget under the point.
    QTest::addColumn<QPoint>("at"); // window coordinates
    QTest::addColumn<QString>("expected");
    QTest::newRow("surface") << QPoint(30, 40) << "30,40";
    QTest::newRow("label passes it through") << QPoint(105, 56) << "105,56";
    QTest::newRow("push button keeps it") << QPoint(105, 105) << "";
    QTest::newRow("text area keeps it") << QPoint(110, 160) << "";
}

void WindowTest::mouseDown()
{
    QFETCH(QPoint, at);
    QFETCH(QString, expected);
    QString seen;
    TestWindow::controls = [&seen](TestWindow& w) {
        w.AddControl<platform::Label>("label").SetBounds(100, 50, 120, 20);
        w.AddControl<platform::PushButton>("button").SetBounds(100, 100, 80, 20);
        w.AddControl<platform::TextArea>("area").SetBounds(100, 150, 150, 100);
        w.MouseDown = [&seen](Window&, int x, int y) {
            seen = QString::number(x) + QLatin1Char(',') + QString::number(y);
            return true;
        };
    };
    TestWindow& w = build();
    QVERIFY(QTest::qWaitForWindowExposed(w.widget()));
    QTest::mouseClick(w.widget()->windowHandle(), Qt::LeftButton, {}, w.surface()->mapTo(w.widget(), at));
    QCOMPARE(seen, expected);
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
