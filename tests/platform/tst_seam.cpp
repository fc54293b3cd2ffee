// The test seam: message boxes recorded, file choosers answered from the queue, and anything
// asked without an answer failing the test at once. (Modal windows are proved with Window.)

#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Testing.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <typeinfo>

namespace testing = platform::testing;

namespace {

// The child process of defaultFailureAborts: asks a chooser with nothing queued.
constexpr char childVariable[] = "GRIDWELL_SEAM_CHILD";

// Setting a handler and then nullptr makes the default handler the one in force, so the save
// chooser asked with nothing queued goes to the default; the parent expects a crash exit whose
// stderr names GetSaveFolderItem and queueChooser.
int runUnansweredChooser()
{
    testing::install();
    testing::setFailureHandler([](const std::string&) {});
    testing::setFailureHandler(nullptr); // back to the default
    platform::GetSaveFolderItem("text/plain", "GeoGrid conversion");
    return 0; // reached only when the default failure handler let the program go on
}

} // namespace

class SeamTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase(); // before anything installs the seam: it answers nothing
    void init();
    void cleanup();

    void messagesRecordedInOrder();
    void choosersAnsweredInOrder();
    void unansweredChooserFails_data();
    void unansweredChooserFails();
    void modalScriptsHandedOutInOrder();
    void unansweredModalFails();
    void emptyModalScriptRefused();
    void clearQueuesDropsUnusedAnswers();
    void defaultFailureAborts();

private:
    std::vector<std::string> failures_;
};

// Runs once, before init installs the seam: each detail hook reports false, the path keeps its
// value, and no message is recorded.
void SeamTest::initTestCase()
{
    QVERIFY(!testing::installed());
    QVERIFY(!testing::detail::recordMessage("text"));
    std::string path = "untouched";
    QVERIFY(!testing::detail::nextChooserAnswer(path));
    QCOMPARE(path, "untouched");
    std::function<void(platform::Window&)> script;
    QVERIFY(!testing::detail::nextModalScript(script));
    QVERIFY(testing::messages().empty());
}

// Every test starts with the seam installed and with empty messages and queues. Failures go into
// failures_ instead of to the default handler, so a test counts them: one expected failure shows
// as size 1.
void SeamTest::init()
{
    testing::install();
    testing::clearMessages();
    testing::clearQueues();
    failures_.clear();
    testing::setFailureHandler([this](const std::string& what) { failures_.push_back(what); });
}

// Puts the default handler back, so the lambda that holds this is not called after the test ends.
void SeamTest::cleanup()
{
    testing::setFailureHandler(nullptr);
}

void SeamTest::messagesRecordedInOrder()
{
    QVERIFY(testing::installed());
    platform::MsgBox("first");
    platform::MsgBox("3 unchecked rows were skipped.");
    QCOMPARE(testing::messages(), (std::vector<std::string>{"first", "3 unchecked rows were skipped."}));
    testing::clearMessages();
    QVERIFY(testing::messages().empty());
    QVERIFY(failures_.empty());
}

// Answers are taken first in, first out, one for each chooser call, whether open or save. The
// empty answer gives no item and counts as a cancel, not as a failure.
void SeamTest::choosersAnsweredInOrder()
{
    testing::queueChooser("/data/points.txt");
    testing::queueChooser("");
    testing::queueChooser("/data/out.txt");
    QVERIFY(!testing::queuesEmpty());

    const auto opened = platform::GetOpenFolderItem("text/plain");
    QVERIFY(opened);
    QCOMPARE(opened->Path(), "/data/points.txt");
    QCOMPARE(opened->Name(), "points.txt");
    QVERIFY(!platform::GetSaveFolderItem("text/plain", "GeoGrid conversion")); // "" = cancelled
    const auto saved = platform::GetSaveFolderItem("text/plain", "GeoGrid conversion");
    QVERIFY(saved);
    QCOMPARE(saved->Path(), "/data/out.txt");

    QVERIFY(testing::queuesEmpty());
    QVERIFY(failures_.empty());
}

void SeamTest::unansweredChooserFails_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("named");
    QTest::newRow("open") << false << "GetOpenFolderItem(\"text/plain\")";
    QTest::newRow("save") << true << "GetSaveFolderItem(\"text/plain\", \"GeoGrid conversion\")";
}

// With an empty queue the chooser returns no item and reports exactly one failure. Its text names
// the call with its arguments and points to queueChooser.
void SeamTest::unansweredChooserFails()
{
    QFETCH(bool, save);
    QFETCH(QString, named);
    const auto chosen = save ? platform::GetSaveFolderItem("text/plain", "GeoGrid conversion")
                             : platform::GetOpenFolderItem("text/plain");
    QVERIFY(!chosen);
    QCOMPARE(failures_.size(), 1u);
    const QString what = QString::fromStdString(failures_.front());
    QVERIFY2(what.contains(named) && what.contains("queueChooser"), qPrintable(what));
}

void SeamTest::modalScriptsHandedOutInOrder()
{
    // Two lambdas of distinct types tell the scripts apart without a window to run them on.
    const auto first = [](platform::Window&) {};
    const auto second = [](platform::Window&) {};
    testing::queueModal(first);
    testing::queueModal(second);

    std::function<void(platform::Window&)> script;
    QVERIFY(testing::detail::nextModalScript(script));
    QVERIFY(script.target_type() == typeid(first));
    QVERIFY(testing::detail::nextModalScript(script));
    QVERIFY(script.target_type() == typeid(second));
    QVERIFY(testing::queuesEmpty());
    QVERIFY(failures_.empty());
}

// nextModalScript returns true whenever the seam is installed. With nothing queued it empties
// script, which starts non-empty so that the emptying shows, and it reports one failure naming
// queueModal.
void SeamTest::unansweredModalFails()
{
    std::function<void(platform::Window&)> script = [](platform::Window&) {};
    QVERIFY(testing::detail::nextModalScript(script)); // installed...
    QVERIFY(!script);                                  // ...but nothing queued
    QCOMPARE(failures_.size(), 1u);
    QVERIFY2(QString::fromStdString(failures_.front()).contains("queueModal"), failures_.front().c_str());
}

// An empty std::function is not queued. It counts as one failure instead.
void SeamTest::emptyModalScriptRefused()
{
    testing::queueModal(nullptr);
    QVERIFY(testing::queuesEmpty());
    QCOMPARE(failures_.size(), 1u);
}

// After clearQueues the leftover path is not handed out. The open chooser fails as unanswered, and
// that is the one failure counted.
void SeamTest::clearQueuesDropsUnusedAnswers()
{
    testing::queueChooser("/data/left-over.txt");
    testing::queueModal([](platform::Window&) {});
    QVERIFY(!testing::queuesEmpty());
    testing::clearQueues();
    QVERIFY(testing::queuesEmpty());
    QVERIFY(!platform::GetOpenFolderItem("text/plain"));
    QCOMPARE(failures_.size(), 1u);
}

// Without a handler of its own, a test that asks with nothing queued ends at once, with the
// reason on stderr, instead of waiting for a person.
void SeamTest::defaultFailureAborts()
{
    // The child is this same executable. main sees childVariable and runs runUnansweredChooser
    // instead of the tests.
    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childVariable, "1");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    // waitForFinished returns false if the child is still running after 60000 ms, so a child that
    // waits for input fails this check.
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QByteArray stderrText = child.readAllStandardError();
    QVERIFY2(stderrText.contains("GetSaveFolderItem") && stderrText.contains("queueChooser"), stderrText.constData());
}

// The child branch runs before any QCoreApplication exists and never reaches qExec, so it runs
// none of the test slots.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(childVariable))
        return runUnansweredChooser();
    QCoreApplication app(argc, argv);
    SeamTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_seam.moc"
