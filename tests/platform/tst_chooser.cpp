// The file choosers as a user meets them (no test seam): the path picked comes back, and showing a
// folder, or typing a path into the name field, opens no file in it. A chooser that reads a file
// to pick its icon waits for good on one that never ends, such as /proc/kmsg.

#include "platform/FileType.h"
#include "platform/Files.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The files of a folder that anything opens while this watches, as the system reports them.
class OpenedFiles {
public:
    explicit OpenedFiles(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ready_ = fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN) >= 0;
    }
    ~OpenedFiles()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    bool ready() const { return ready_; }

    // The files opened so far; listing the folder itself does not count.
    QStringList names() const
    {
        QStringList result;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0)
                return result;
            for (const char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (!(event->mask & IN_ISDIR) && event->len > 0)
                    result << QFile::decodeName(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

private:
    int fd_ = -1;
    bool ready_ = false;
};

} // namespace

class ChooserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTypesWithoutReadingFiles_data();
    void showsTypesWithoutReadingFiles();
};

void ChooserTest::initTestCase()
{
    platform::FileType text;
    text.Name = "text/plain";
    text.Extensions = ".txt";
    text.Register();
}

void ChooserTest::showsTypesWithoutReadingFiles_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void ChooserTest::showsTypesWithoutReadingFiles()
{
    QFETCH(bool, save);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A name that tells nothing and contents that would (a PDF), beside a name that tells.
    for (const auto& [name, contents] : {std::pair{"notes", "%PDF-1.4\n"}, std::pair{"points.txt", "Longitude\n"}}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) > 0);
    }
    const OpenedFiles opened(dir.path());
    QVERIFY2(opened.ready(), "no inotify here");
    const QString picked = dir.filePath(save ? "new.txt" : "notes");

    QString typeShown;
    bool typed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Whatever happens here, the chooser closes: a test never waits for a person.
        const auto closeIt = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (!name || !model)
            return;
        // As the user does: the folder typed into the name field, its completions shown.
        QTest::keyClicks(name, dir.path() + QStringLiteral("/n"));
        typed = true;
        const QModelIndex typeOfNotes = model->index(dir.filePath(QStringLiteral("notes")), 2);
        if (QTest::qWaitFor([&] { return !typeOfNotes.data().toString().isEmpty(); }, 10000))
            typeShown = typeOfNotes.data().toString();
        dialog->selectFile(picked);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const std::optional<platform::FolderItem> chosen =
        save ? platform::GetSaveFolderItem("text/plain", "points.txt") : platform::GetOpenFolderItem("text/plain");

    QVERIFY2(typed, "no chooser with a name field was shown");
    QVERIFY2(!typeShown.isEmpty(), "the chooser showed no type for the file");
    QVERIFY(chosen);
    QCOMPARE(QString::fromStdString(chosen->Path()), picked);
    QCOMPARE(opened.names(), QStringList());
}

QTEST_MAIN(ChooserTest)
#include "tst_chooser.moc"
