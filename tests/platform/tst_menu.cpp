// Menus: items found by name, commands dispatched by name to the window or the application,
// check marks in every bar that shows an item, shortcuts (also in windows without a bar, not
// while a modal window is up), the quit item, what an open cell edit meets, and copying from a
// message box.

#include "platform/Application.h"
#include "platform/Listbox.h"
#include "platform/Menu.h"
#include "platform/MsgBox.h"
#include "platform/Window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

using platform::MenuItem;

namespace {

//   File: FileNew, UntitledSeparator0, FileQuit (quit item)
//   Edit: EditCopy, EditMore: EditDeep
std::unique_ptr<platform::MenuBar> makeBar()
{
    auto bar = std::make_unique<platform::MenuBar>("Bar");
    auto& file = bar->Append(std::make_unique<MenuItem>("FileMenu", "&File"));
    file.Append(std::make_unique<MenuItem>("FileNew", "New")).SetKeyboardShortcut("Cmd+N");
    file.Append(std::make_unique<MenuItem>("UntitledSeparator0", "-"));
    file.Append(std::make_unique<platform::QuitMenuItem>("FileQuit", "&Quit"));
    auto& edit = bar->Append(new MenuItem("EditMenu", "&Edit"));
    edit.Append(std::make_unique<MenuItem>("EditCopy", "&Copy"));
    auto& more = edit.Append(std::make_unique<MenuItem>("EditMore", "More"));
    more.Append(std::make_unique<MenuItem>("EditDeep", "Deep && deeper"));
    return bar;
}

platform::MenuBar* shownBar = nullptr;

// A window that shows `shownBar` and binds what the test asks.
class BarWindow : public platform::Window {
public:
    static inline std::function<void(BarWindow&)> bind;
    void Layout() override { SetMenuBar(shownBar); }
    void AddMenuHandlers() override
    {
        if (bind)
            bind(*this);
    }
};

BarWindow& barWindow(const std::string& fullName) { return platform::ImplicitInstance<BarWindow>(fullName); }

// A window without a bar, of kind `frame` (0 a document window, 8 a modal dialog), with an
// editable list box of one row.
class PlainWindow : public platform::Window {
public:
    static inline int frame = 0;
    static inline int textChanges = 0;
    void Layout() override { SetFrame(frame); }
    void CreateControls() override
    {
        auto& list = AddControl<platform::Listbox>("list");
        list.SetBounds(10, 10, 200, 100);
        list.SetColumnCount(2);
        list.ColumnType(1, platform::Listbox::TypeEditable);
        list.AddRow({"1", "before"});
        list.CellTextChange = [](platform::Listbox&, std::int64_t, std::int64_t) { ++textChanges; };
    }
    platform::Listbox& list() const { return ControlByName<platform::Listbox>("list"); }
};

PlainWindow& plainWindow(int frame)
{
    PlainWindow::frame = frame;
    return platform::ImplicitInstance<PlainWindow>("PlainWindow.PlainWindow");
}

// Opens the cell editor of row 0, column 1 and types over its text.
QLineEdit* typeWithoutLeaving(platform::Listbox& list, const QString& text)
{
    list.EditCell(0, 1);
    auto* editor = qobject_cast<QLineEdit*>(list.editorWidget());
    if (editor)
        QTest::keyClicks(editor, text);
    return editor;
}

// The action that shows `item` in the bar of `window` (menus hang below the bar as QObjects).
QAction* actionIn(const platform::Window& window, const MenuItem& item)
{
    for (QAction* action : item.actions())
        for (const QObject* up = action->parent(); up; up = up->parent())
            if (up == window.menuBarWidget())
                return action;
    return nullptr;
}

} // namespace

class MenuTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lookup_data();
    void lookup();
    void dispatch_data();
    void dispatch();
    void barOfTheWindowChosenFrom();
    void checkMarksFollowInEveryBar();
    void quitItem();
    void shortcut_data();
    void shortcut();
    void shortcutsInAWindowWithoutBar_data();
    void shortcutsInAWindowWithoutBar();
    void noShortcutsUnderAModalWindow();
    void quitDropsAnOpenEdit();
    void commandsEndAnOpenEdit_data();
    void commandsEndAnOpenEdit();
    void copyInAMessageBox_data();
    void copyInAMessageBox();

private:
    std::unique_ptr<platform::MenuBar> bar_;
    std::unique_ptr<platform::Application> app_;
    QString log_;
};

void MenuTest::init()
{
    bar_ = makeBar();
    shownBar = bar_.get();
    app_ = std::make_unique<platform::Application>();
    app_->MakeCurrent();
    app_->SetMenuBar(bar_.get());
    BarWindow::bind = nullptr;
    PlainWindow::textChanges = 0;
    log_.clear();
}

void MenuTest::cleanup()
{
    platform::closeAllWindows();
    platform::processDeferredDeletes();
    app_.reset();
    bar_.reset();
}

void MenuTest::lookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent"); // "" when not found
    QTest::newRow("menu") << "EditMenu" << "Bar";
    QTest::newRow("command in a menu") << "FileNew" << "FileMenu";
    QTest::newRow("separator by its name") << "UntitledSeparator0" << "FileMenu";
    QTest::newRow("two levels down") << "EditDeep" << "EditMore";
    QTest::newRow("absent") << "FileSave" << "";
    QTest::newRow("the bar itself is not below itself") << "Bar" << "";
}

void MenuTest::lookup()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    const MenuItem* found = bar_->Lookup(name.toStdString());
    QCOMPARE(found ? QString::fromStdString(found->Parent()->Name()) : QString(), parent);
    // Child sees only direct children.
    const MenuItem* direct = bar_->Child(name.toStdString());
    QCOMPARE(direct != nullptr, parent == "Bar");
}

void MenuTest::dispatch_data()
{
    QTest::addColumn<int>("windowHandler"); // -1 none bound, else what it returns
    QTest::addColumn<bool>("appHandler");
    QTest::addColumn<bool>("closeWindowFirst");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ran");
    QTest::addColumn<bool>("handled");
    QTest::newRow("window's handler") << 1 << true << false << "FileNew" << "window" << true;
    QTest::newRow("window declines, application's runs") << 0 << true << false << "FileNew" << "window app" << true;
    QTest::newRow("only the application's") << -1 << true << false << "FileNew" << "app" << true;
    QTest::newRow("no handler anywhere") << -1 << false << false << "FileNew" << "" << false;
    QTest::newRow("a closed window's handler is gone") << 1 << true << true << "FileNew" << "app" << true;
    QTest::newRow("a separator has no command") << 1 << true << false << "UntitledSeparator0" << "" << false;
    QTest::newRow("a menu has no command") << 1 << true << false << "EditMenu" << "" << false;
}

void MenuTest::dispatch()
{
    QFETCH(int, windowHandler);
    QFETCH(bool, appHandler);
    QFETCH(bool, closeWindowFirst);
    QFETCH(QString, name);
    QFETCH(QString, ran);
    QFETCH(bool, handled);
    const std::string item = name.toStdString();
    const auto note = [this](const char* who) {
        if (!log_.isEmpty())
            log_ += QLatin1Char(' ');
        log_ += QLatin1String(who);
    };
    if (windowHandler >= 0)
        BarWindow::bind = [&](BarWindow& w) {
            w.AddMenuHandler(item, [=] {
                note("window");
                return windowHandler == 1;
            });
        };
    if (appHandler)
        app_->AddMenuHandler(item, [=] {
            note("app");
            return true;
        });
    BarWindow& window = barWindow("BarWindow.BarWindow");
    if (closeWindowFirst)
        window.Close();
    QCOMPARE(platform::ChooseMenuItem(item), handled);
    QCOMPARE(log_, ran);
}

void MenuTest::barOfTheWindowChosenFrom()
{
    // Two windows bind the same name; the action in each window's own bar reaches that window.
    BarWindow::bind = [this](BarWindow& w) {
        w.AddMenuHandler("FileNew", [this, &w] {
            log_ = QString::fromStdString(w.FullName());
            return true;
        });
    };
    BarWindow& first = barWindow("First.First");
    BarWindow& second = barWindow("Second.Second");
    const MenuItem& item = *bar_->Lookup("FileNew");
    QVERIFY(actionIn(first, item) && actionIn(second, item));
    actionIn(first, item)->trigger();
    QCOMPARE(log_, QString("First.First"));
    actionIn(second, item)->trigger();
    QCOMPARE(log_, QString("Second.Second"));
}

void MenuTest::checkMarksFollowInEveryBar()
{
    BarWindow& first = barWindow("First.First");
    BarWindow& second = barWindow("Second.Second");
    MenuItem& item = *bar_->Lookup("EditDeep");
    QAction* inFirst = actionIn(first, item);
    QAction* inSecond = actionIn(second, item);
    QVERIFY(inFirst && inSecond && inFirst != inSecond);
    QCOMPARE(inFirst->text(), QString("Deep && deeper"));

    item.SetChecked(true);
    QVERIFY(inFirst->isChecked());
    QVERIFY(inSecond->isChecked());

    // Choosing a marked item must not clear the mark by itself: only the program moves marks.
    inFirst->trigger();
    QVERIFY(item.Checked());
    QVERIFY(inFirst->isChecked());

    item.SetChecked(false);
    QVERIFY(!inFirst->isChecked());
    QVERIFY(!inSecond->isChecked());
}

void MenuTest::quitItem()
{
    barWindow("First.First");
    barWindow("Second.Second");
    QVERIFY(platform::ChooseMenuItem("FileQuit"));
    QCOMPARE(platform::openWindows().size(), std::size_t(0));

    // A handler bound to the quit item's name comes first.
    app_->AddMenuHandler("FileQuit", [this] {
        log_ = "handled";
        return true;
    });
    barWindow("First.First");
    QVERIFY(platform::ChooseMenuItem("FileQuit"));
    QCOMPARE(log_, QString("handled"));
    QCOMPARE(platform::openWindows().size(), std::size_t(1));
}

void MenuTest::shortcut_data()
{
    QTest::addColumn<QString>("notation");
    QTest::addColumn<QKeySequence>("expected");
    QTest::newRow("Cmd is Ctrl") << "Cmd+N" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("with Shift") << "Cmd+Shift+O" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    QTest::newRow("none") << "" << QKeySequence();
    QTest::newRow("unreadable gives none") << "Cmd+Banana" << QKeySequence();
}

void MenuTest::shortcut()
{
    QFETCH(QString, notation);
    QFETCH(QKeySequence, expected);
    MenuItem& item = *bar_->Lookup("EditCopy");
    item.SetKeyboardShortcut(notation.toStdString());
    BarWindow& window = barWindow("First.First");
    QVERIFY(actionIn(window, item));
    QCOMPARE(actionIn(window, item)->shortcut(), expected);
}

void MenuTest::shortcutsInAWindowWithoutBar_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("ran");
    QTest::newRow("document window: the bar's window runs it") << 0 << "First.First";
    QTest::newRow("modal dialog: nothing") << 8 << "";
}

// A key pressed in a window without a bar reaches the command where the menu would: the window
// that binds it. A modal dialog takes no shortcuts.
void MenuTest::shortcutsInAWindowWithoutBar()
{
    QFETCH(int, frame);
    QFETCH(QString, ran);
    BarWindow::bind = [this](BarWindow& w) {
        w.AddMenuHandler("FileNew", [this, &w] {
            log_ = QString::fromStdString(w.FullName());
            return true;
        });
    };
    barWindow("First.First");
    PlainWindow& plain = plainWindow(frame);
    plain.Show();
    QVERIFY(QTest::qWaitForWindowActive(plain.widget()));
    QTest::keyClick(plain.widget(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(log_, ran);
}

void MenuTest::noShortcutsUnderAModalWindow()
{
    BarWindow::bind = [this](BarWindow& w) {
        w.AddMenuHandler("FileNew", [this] {
            log_ = "ran";
            return true;
        });
    };
    barWindow("First.First");
    PlainWindow& plain = plainWindow(0);
    QVERIFY(QTest::qWaitForWindowActive(plain.widget()));
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QVERIFY(QApplication::activeModalWidget() == &modal);
    QTest::keyClick(plain.widget(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(log_.isEmpty());
    modal.close();
    QTest::keyClick(plain.widget(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(log_, QString("ran"));
}

// Quitting runs none of the program's code: what was typed raises no CellTextChange.
void MenuTest::quitDropsAnOpenEdit()
{
    PlainWindow& plain = plainWindow(0);
    QVERIFY(QTest::qWaitForWindowActive(plain.widget()));
    QVERIFY(typeWithoutLeaving(plain.list(), QStringLiteral("typed")));
    QVERIFY(platform::ChooseMenuItem("FileQuit"));
    QVERIFY(platform::openWindows().empty());
    QCOMPARE(PlainWindow::textChanges, 0);
}

void MenuTest::commandsEndAnOpenEdit_data()
{
    QTest::addColumn<bool>("editCommand");
    QTest::addColumn<int>("textChanges");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("a command sees what was typed") << false << 1 << false;
    QTest::newRow("an Edit command acts on the open editor") << true << 0 << true;
}

void MenuTest::commandsEndAnOpenEdit()
{
    QFETCH(bool, editCommand);
    QFETCH(int, textChanges);
    QFETCH(bool, stillOpen);
    if (editCommand)
        app_->AddEditMenuHandler("EditCopy", platform::EditAction::Copy);
    else
        app_->AddMenuHandler("EditCopy", [] { return true; });
    PlainWindow& plain = plainWindow(0);
    QVERIFY(QTest::qWaitForWindowActive(plain.widget()));
    platform::Listbox& list = plain.list();
    QLineEdit* editor = typeWithoutLeaving(list, QStringLiteral("typed"));
    QVERIFY(editor);
    editor->selectAll();

    QVERIFY(platform::ChooseMenuItem("EditCopy"));
    QCOMPARE(PlainWindow::textChanges, textChanges);
    QCOMPARE(list.editorWidget() != nullptr, stillOpen);
    if (editCommand)
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("typed"));
}

void MenuTest::copyInAMessageBox_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("message");
    const QString saved = "The file \"points.txt\" could not be saved: No space left on device";
    QTest::newRow("Ctrl+C") << true << saved;
    QTest::newRow("Edit > Copy") << false << saved;
    // Taller than any screen, and a path wider than the box: the box shows what fits, the whole
    // text is copied.
    QTest::newRow("300 lines") << true << QString("a line of a field note\n").repeated(300);
    QTest::newRow("a long path") << true
                                 << "The file \"/data/" + QString("survey_archive_").repeated(150)
                                        + "/points.txt\" could not be read.";
    QTest::newRow("a megabyte in one word") << true << QString("x").repeated(1 << 20);
}

// A message box shown for real over a window whose Edit menu copies with Ctrl+C: the message's
// whole text reaches the clipboard, to be pasted into a report. The box stays within the screen.
void MenuTest::copyInAMessageBox()
{
    QFETCH(bool, byKey);
    QFETCH(QString, message);
    bar_->Lookup("EditCopy")->SetKeyboardShortcut("Cmd+C");
    app_->AddEditMenuHandler("EditCopy", platform::EditAction::Copy);
    BarWindow& window = barWindow("First.First");
    QVERIFY(QTest::qWaitForWindowActive(window.widget()));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QString copied;
    QRect boxArea;
    QRect screenArea;
    int widestWord = 1;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxArea = box->frameGeometry();
        screenArea = box->screen()->availableGeometry();
        // No word is wider than the text's room, where it would be cut off unseen.
        if (const auto* label = box->findChild<const QLabel*>("qt_msgbox_label"))
            widestWord = label->minimumSizeHint().width() - label->contentsRect().width();
        // The window system makes the box the active window (the offscreen platform needs asking).
        box->activateWindow();
        if (QTest::qWaitFor([box] { return QApplication::activeWindow() == box; })) {
            // The key goes where a user's goes: to the focused button, else to the box.
            if (byKey)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_C,
                                Qt::ControlModifier);
            else
                platform::ChooseMenuItem("EditCopy");
            copied = QGuiApplication::clipboard()->text();
        }
        box->done(QMessageBox::Ok);
    });
    platform::MsgBox(message.toStdString());
    QCOMPARE(copied, message);
    QVERIFY2(screenArea.contains(boxArea), qPrintable(QString("%1x%2 at %3,%4")
                                                          .arg(boxArea.width())
                                                          .arg(boxArea.height())
                                                          .arg(boxArea.x())
                                                          .arg(boxArea.y())));
    QVERIFY2(widestWord <= 0, qPrintable(QString::number(widestWord)));
}

QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
