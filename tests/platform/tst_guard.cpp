// The guard at the event boundary: a handler of the program that throws is shown in a message box
// naming the handler and the reason, whichever way the platform reached it, and the program goes
// on: nothing is thrown through Qt's event handling.

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/Menu.h"
#include "platform/Testing.h"
#include "platform/Window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing = platform::testing;

namespace {

// A Window whose CreateControls runs whatever function the test stored in the static `controls`,
// so each test builds its own controls through the window's normal construction.
class GuardWindow : public platform::Window {
public:
    // Shared by every GuardWindow. build sets it before the window is made, and cleanup resets it
    // to nullptr so one test's controls never reach the next test's window.
    static inline std::function<void(GuardWindow&)> controls;
    void CreateControls() override
    {
        // An empty function, as from build(nullptr), leaves the window without controls.
        if (controls)
            controls(*this);
    }
};

// The controls are stored before ImplicitInstance is asked for the window, because CreateControls
// reads them while the window is being built.
GuardWindow& build(std::function<void(GuardWindow&)> controls)
{
    GuardWindow::controls = std::move(controls);
    return platform::ImplicitInstance<GuardWindow>("GuardWindow.GuardWindow");
}

// Every failing handler throws this one standard exception, so each expected message ends with its
// what() text.
[[noreturn]] void fail() { throw std::runtime_error("the disk is on fire"); }

using Messages = std::vector<std::string>;

} // namespace

class GuardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testing::install(); }
    // Clears the collected messages before each test, so each comparison sees only that test's own
    // messages.
    void init() { testing::clearMessages(); }
    void cleanup();

    void menuCommand_data();
    void menuCommand();
    void menuChosenInTheBar();
    void controlAndWindowEvents_data();
    void controlAndWindowEvents();
    void paintShownOnceAfterPainting_data();
    void paintShownOnceAfterPainting();
    void applicationOpen();
};

void GuardTest::cleanup()
{
    // Clearing `controls` first, then closing the windows and running the deferred deletes, leaves
    // no window or stored builder behind for the next test.
    GuardWindow::controls = nullptr;
    platform::closeAllWindows();
    platform::processDeferredDeletes();
}

void GuardTest::menuCommand_data()
{
    QTest::addColumn<bool>("standardException");
    QTest::addColumn<QString>("expected");
    // A std::exception is reported with its what() text; anything else, such as the int 42 thrown
    // below, is reported as "an unknown error".
    QTest::newRow("std::exception: its what()") << true << "Menu command FileExplode failed: the disk is on fire";
    QTest::newRow("anything else") << false << "Menu command FileExplode failed: an unknown error";
}

// A window's command that throws is reported and counts as handled: the application's command of
// that name does not run after it.
void GuardTest::menuCommand()
{
    QFETCH(bool, standardException);
    QFETCH(QString, expected);
    platform::Application app;
    bool applicationRan = false;
    // This flag staying false shows that the window's failing handler counted as handled and the
    // application's handler of the same name was skipped.
    app.AddMenuHandler("FileExplode", [&] { return applicationRan = true; });
    GuardWindow& window = build(nullptr);
    window.AddMenuHandler("FileExplode", [standardException]() -> bool {
        if (standardException)
            fail();
        throw 42;
    });

    // ChooseMenuItem still returns true although the handler threw, because a reported failure
    // counts as handled.
    QVERIFY(platform::ChooseMenuItem("FileExplode"));
    QCOMPARE(testing::messages(), Messages{expected.toStdString()});
    QVERIFY(!applicationRan);

    // The program goes on: the next command runs as ever.
    window.AddMenuHandler("FileExplode", [] { return true; });
    QVERIFY(platform::ChooseMenuItem("FileExplode"));
    // Still one message, the earlier one: the second run raised nothing new.
    QCOMPARE(testing::messages().size(), std::size_t(1));
}

// The way the user reaches a command: the bar's action, triggered from Qt.
void GuardTest::menuChosenInTheBar()
{
    // The bar owns its items, which are handed over as unique_ptr.
    platform::MenuBar bar("Bar");
    bar.Append(std::make_unique<platform::MenuItem>("FileMenu", "&File"))
        .Append(std::make_unique<platform::MenuItem>("FileSave", "Save"));
    // The bar is a local variable that the window points to, so the windows are closed before the
    // bar is destroyed at the end of this test.
    GuardWindow& window = build([&bar](GuardWindow& w) { w.SetMenuBar(&bar); });
    window.AddMenuHandler("FileSave", []() -> bool { fail(); });
    // The item has exactly one QAction, so triggering it takes the same path as a user's click in
    // the bar.
    const std::vector<QAction*> actions = bar.Lookup("FileSave")->actions();
    QCOMPARE(actions.size(), std::size_t(1));
    actions.front()->trigger();
    QCOMPARE(testing::messages(), Messages{"Menu command FileSave failed: the disk is on fire"});
    platform::closeAllWindows(); // before the bar goes
}

void GuardTest::controlAndWindowEvents_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("expected");
    // Each row's name is also the event under test, and its expected message is built from it; for
    // example "Button1.Action" expects "GuardWindow.Button1.Action failed: the disk is on fire".
    for (const char* event : {"Button1.Action", "Popup1.Change", "Scroll1.ValueChanged", "Canvas1.MouseWheel",
                              "List1.Open", "List1.CellTextChange", "List1.CellKeyDown", "Open", "MouseDown"})
        QTest::newRow(event) << event << QString("GuardWindow.%1 failed: the disk is on fire").arg(event);
}

// Each event raised as the user (or the window's construction) raises it.
void GuardTest::controlAndWindowEvents()
{
    QFETCH(QString, event);
    QFETCH(QString, expected);
    // The builder lambda captures `name` by reference, which works because build runs the lambda
    // while `name` is still alive.
    const std::string name = event.toStdString();
    GuardWindow& window = build([&name](GuardWindow& w) {
        using namespace platform;
        auto& button = w.AddControl<PushButton>("Button1");
        // Giving the button a size lets mouseClick, which clicks at the widget's centre, land on
        // it.
        button.SetBounds(10, 10, 80, 20);
        auto& popup = w.AddControl<PopupMenu>("Popup1");
        popup.AddRow("one");
        auto& scroll = w.AddControl<ScrollBar>("Scroll1");
        auto& canvas = w.AddControl<Canvas>("Canvas1");
        canvas.SetBounds(10, 40, 100, 100);
        auto& list = w.AddControl<Listbox>("List1");
        list.SetBounds(120, 40, 150, 100);
        // One editable row gives typeIntoCell and pressKeyInCell a cell 0,0 in which to open an
        // editor.
        list.ColumnType(0, Listbox::TypeEditable);
        list.AddRow({"1"});
        // Only the event under test throws; Open events must be bound here, before construction ends.
        if (name == "Button1.Action")
            button.Action = [](PushButton&) { fail(); };
        else if (name == "Popup1.Change")
            popup.Change = [](PopupMenu&) { fail(); };
        else if (name == "Scroll1.ValueChanged")
            scroll.ValueChanged = [](ScrollBar&) { fail(); };
        else if (name == "Canvas1.MouseWheel")
            canvas.MouseWheel = [](Canvas&, int, int, int, int) -> bool { fail(); };
        else if (name == "List1.Open")
            list.Open = [](Listbox&) { fail(); };
        else if (name == "List1.CellTextChange")
            list.CellTextChange = [](Listbox&, std::int64_t, std::int64_t) { fail(); };
        else if (name == "List1.CellKeyDown")
            list.CellKeyDown = [](Listbox&, std::int64_t, std::int64_t, const std::string&) -> bool { fail(); };
        else if (name == "Open")
            w.Open = [](Window&) { fail(); };
        else if (name == "MouseDown")
            w.MouseDown = [](Window&, int, int) -> bool { fail(); };
    });

    // "List1.Open" and "Open" have no branch: they fire while the window is built, so their
    // message is already there when the comparison below runs.
    if (name == "Button1.Action") {
        QTest::mouseClick(window.ControlByName<platform::PushButton>("Button1").widget(), Qt::LeftButton);
    } else if (name == "Popup1.Change") {
        // Emitting activated(0) directly acts like the user picking the popup's only row, "one".
        emit static_cast<QComboBox*>(window.ControlByName<platform::PopupMenu>("Popup1").widget())->activated(0);
    } else if (name == "Scroll1.ValueChanged") {
        // A value set from code is enough to raise ValueChanged, as the expected message shows.
        window.ControlByName<platform::ScrollBar>("Scroll1").SetValue(5);
    } else if (name == "Canvas1.MouseWheel") {
        QWidget* canvas = window.ControlByName<platform::Canvas>("Canvas1").widget();
        const QPointF at(10, 20);
        // An angle delta of (0, -120) is one wheel notch; the pixel delta is left empty.
        QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
        // The handler threw before returning, so the event is not accepted.
        QVERIFY(!wheel.isAccepted()); // a failed handler did not handle the turn
    } else if (name == "List1.CellTextChange") {
        testing::typeIntoCell(window.ControlByName<platform::Listbox>("List1"), 0, 0, "2");
    } else if (name == "List1.CellKeyDown") {
        testing::pressKeyInCell(window.ControlByName<platform::Listbox>("List1"), 0, 0, "\t");
    } else if (name == "MouseDown") {
        // The point 290,250 lies outside every control's bounds (the button spans 10 to 90 across,
        // the canvas 10 to 110, the list 120 to 270, and none reaches below 140), so the click
        // reaches the window itself.
        QTest::mouseClick(window.surface(), Qt::LeftButton, {}, QPoint(290, 250));
    }
    QCOMPARE(testing::messages(), Messages{expected.toStdString()});
    // The window came through whole.
    QVERIFY(window.IsOpen());
    QVERIFY(window.FindControl("List1") != nullptr);
}

void GuardTest::paintShownOnceAfterPainting_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("canvas") << "Canvas1";
    QTest::newRow("list box cell") << "List1";
}

// A box shown while painting would raise the paint, and the failure, again: a failed paint is
// shown once, after painting, however often it fails.
void GuardTest::paintShownOnceAfterPainting()
{
    QFETCH(QString, control);
    const bool canvas = control == "Canvas1";
    GuardWindow& window = build([canvas](GuardWindow& w) {
        using namespace platform;
        if (canvas) {
            auto& c = w.AddControl<Canvas>("Canvas1");
            c.SetBounds(0, 0, 100, 100);
            // The canvas's Paint throws every time it is called.
            c.Paint = [](Canvas&, Graphics&) { fail(); };
        } else {
            auto& list = w.AddControl<Listbox>("List1");
            list.SetBounds(0, 0, 150, 100);
            list.AddRow({"1"});
            list.AddRow({"2"});
            list.CellBackgroundPaint = [](Listbox&, Graphics&, std::int64_t, std::int64_t) -> bool { fail(); };
        }
    });
    QWidget* widget = window.FindControl(control.toStdString())->widget();
    // Two grabs run two failing paints, yet no message appears while painting is going on.
    widget->grab();
    widget->grab();
    QVERIFY(testing::messages().empty());
    // Processing the events lets the deferred message appear: a single message for the two
    // failures.
    QCoreApplication::processEvents();
    const std::string event = canvas ? "Canvas1.Paint" : "List1.CellBackgroundPaint";
    QCOMPARE(testing::messages(), Messages{"GuardWindow." + event + " failed: the disk is on fire"});
    // A third failing paint after the message was shown adds no second message.
    widget->grab();
    QCoreApplication::processEvents();
    QCOMPARE(testing::messages().size(), std::size_t(1));
}

void GuardTest::applicationOpen()
{
    // A local application whose Event_Open throws.
    struct FailingApp : platform::Application {
        void Event_Open() override { fail(); }
    } app;
    // RaiseOpen runs Event_Open, and the reported message names the handler "Application.Open".
    app.RaiseOpen();
    QCOMPARE(testing::messages(), Messages{"Application.Open failed: the disk is on fire"});
}

QTEST_MAIN(GuardTest)
#include "tst_guard.moc"
