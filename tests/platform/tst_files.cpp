// Text files read and written line by line, the chosen file's name, and file types.

#include "platform/FileType.h"
#include "platform/Files.h"
#include "text/TextLines.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::FolderItem;
using platform::TextInputStream;
using platform::TextOutputStream;

namespace {

// Builds the array with an explicit length, so bytes after an embedded NUL (as in the "UTF-8 and
// NUL kept" row) are not cut off.
QByteArray bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    // A short write counts as failure, so a test that cannot set up its input stops at its QVERIFY
    // instead of reading a partial file.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // Gives a marker instead of an empty array, so a file that cannot be opened never compares
    // equal to an expected empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

FolderItem item(const QString& path)
{
    return FolderItem(path.toStdString());
}

// Every line of the file as TextInputStream reads it, until AtEOF.
QByteArrayList linesOf(const QString& path)
{
    std::string error;
    auto input = TextInputStream::Open(item(path), error);
    // On failure the list holds only the reason in angle brackets, so a failed QCOMPARE shows why
    // the file did not open instead of an empty list.
    if (!input)
        return {"<" + QByteArray::fromStdString(error) + ">"};
    QByteArrayList lines;
    while (!input->AtEOF())
        lines << bytes(input->ReadLine());
    return lines;
}

// Lets the process write no more than `limit` bytes into any one file while it lives; writes
// past it fail with "File too large" (also for root, whom file permissions would not stop).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        // Without this, a write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the
        // process; with the signal ignored, the write fails with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // saved_ keeps both the soft and the hard limit. Only the soft limit is lowered below, and
        // the destructor puts both back.
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

// The system's own reason for creating `path` (or opening it for writing), found without Qt.
std::string systemReasonForWriting(const std::string& path)
{
    // These are the flags of a plain create-and-truncate, so the errno seen here is what any
    // writer opening the path would meet. On success this creates or truncates the file and writes
    // one line into it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::strerror(errno);
    const char line[] = "x\n";
    const ssize_t written = ::write(fd, line, sizeof line - 1);
    // errno is taken before close, because close may overwrite it.
    const int code = errno;
    ::close(fd);
    // An empty string means both the open and the write succeeded.
    return written < 0 ? std::strerror(code) : std::string();
}

// A folder in which no new file can be made while the files already in it can still be written:
// without write permission for an ordinary user; marked immutable for root, whom permissions do
// not stop. `ready()` is false where neither works.
class FolderRefusingNewFiles {
public:
    explicit FolderRefusingNewFiles(const QString& folder) : path_(QFile::encodeName(folder).toStdString())
    {
        // For users other than root, write permission is what decides, so mode 0555 is enough. For
        // root the code goes on to the immutable flag.
        if (::geteuid() != 0) {
            ready_ = ::chmod(path_.c_str(), 0555) == 0;
            return;
        }
        const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        // Reading the inode flags first keeps any flags already set. Setting FS_IMMUTABLE_FL needs
        // privileges and a filesystem that has the flag; otherwise ready_ stays false.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ready_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~FolderRefusingNewFiles()
    {
        // Mode 0755 is restored whenever the constructor did not set the immutable flag, including
        // the root case where setting it failed.
        if (!immutable_) {
            ::chmod(path_.c_str(), 0755);
            return;
        }
        const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Only the immutable bit is cleared and the other flags stay as read. While the folder
            // is immutable, its entries cannot be removed, so the temporary folder could not be
            // deleted.
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    FolderRefusingNewFiles(const FolderRefusingNewFiles&) = delete;
    FolderRefusingNewFiles& operator=(const FolderRefusingNewFiles&) = delete;
    bool ready() const { return ready_; }

private:
    std::string path_;
    bool ready_ = false;
    bool immutable_ = false;
};

// Ends the test program if a call that must return at once blocks instead.
class Deadline {
public:
    // SIGALRM keeps its default action, which ends the process when the time runs out. A second
    // alarm would replace this one.
    explicit Deadline(unsigned seconds) { ::alarm(seconds); }
    // alarm(0) cancels the pending alarm, so a call that returned in time leaves no signal behind.
    ~Deadline() { ::alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

} // namespace

// Each private slot is a test that QTest runs in declaration order, calling init before each one;
// a slot ending in _data supplies the rows for the slot of the same name.
class FilesTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void readLines_data();
    void readLines();
    void wholeTextCutAsTheReaderCutsIt_data();
    void wholeTextCutAsTheReaderCutsIt();
    void readingAtTheEnd();
    void openFailure_data();
    void openFailure();
    void notRegularFiles_data();
    void notRegularFiles();
    void fileLargerThanMemory();

    void roundTrip();
    void replacesExistingFile();
    void destroyedWithoutCloseKeepsOldFile();
    void createFailure();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void folderTakingNoNewFileWritesInPlace();
    void inPlaceSaveWithoutRoomKeepsTheFile_data();
    void inPlaceSaveWithoutRoomKeepsTheFile();
    void saveFailureGivesTheSystemsReason_data();
    void saveFailureGivesTheSystemsReason();

    void folderItemName();
    void fileTypeRegistry();
    void chooserFilter_data();
    void chooserFilter();

private:
    // Replaced in init before each test function, so every test starts with an empty folder. The
    // QTemporaryDir it replaces removes its own folder when destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString& name) const { return dir_->filePath(name); }
};

void FilesTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // If the folder could not be made, every path() would point nowhere, so the test stops here.
    QVERIFY(dir_->isValid());
}

void FilesTest::readLines_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
    QTest::newRow("no final line end") << QByteArray("a\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
    // A CR that is not followed by LF ends a line on its own.
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArrayList{"a", "b"};
    QTest::newRow("mixed line ends") << QByteArray("a\r\n\rb\nc") << QByteArrayList{"a", "", "b", "c"};
    // The first CR ends "a" because the next byte is another CR, not LF. The CR LF after it then
    // ends an empty line.
    QTest::newRow("CR CR LF is two line ends") << QByteArray("a\r\r\n") << QByteArrayList{"a", ""};
    // The two LFs after "a\n" give two empty lines, and the final LF adds no empty line after "b".
    QTest::newRow("blank lines kept") << QByteArray("a\n\n\nb\n") << QByteArrayList{"a", "", "", "b"};
    QTest::newRow("byte-order mark skipped") << QByteArray("\xEF\xBB\xBFLongitude\tLatitude\r\n1\t2\r\n")
                                             << QByteArrayList{"Longitude\tLatitude", "1\t2"};
    // Only the three bytes at offset 0 are dropped; the same bytes after a line end stay part of
    // that line.
    QTest::newRow("byte-order mark only at the start") << QByteArray("a\n\xEF\xBB\xBF" "b")
                                                       << QByteArrayList{"a", "\xEF\xBB\xBF" "b"};
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << QByteArrayList{};
    QTest::newRow("empty file") << QByteArray("") << QByteArrayList{};
    // One LF alone gives one empty line, while an empty file gives no lines at all.
    QTest::newRow("one line end") << QByteArray("\n") << QByteArrayList{""};
    QTest::newRow("UTF-8 and NUL kept") << QByteArray("Z\xC3\xBCrich\t\0x\n", 11) << QByteArrayList{QByteArray("Z\xC3\xBCrich\t\0x", 10)};
    // No re-encoding is expected: a byte that is not valid UTF-8 comes back as it was written.
    QTest::newRow("Latin-1 bytes passed through") << QByteArray("Z\xFCrich\n") << QByteArrayList{"Z\xFCrich"};

    // A spreadsheet's "Unicode text": UTF-16 with a byte-order mark, given back as UTF-8.
    const auto utf16 = [](const char16_t* text, bool bigEndian) {
        // The mark follows the chosen order: FE FF for big-endian, FF FE for little-endian.
        QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const char16_t* p = text; *p; ++p) {
            // Each code unit becomes two bytes. For example, 'L' (0x004C) is written as 4C 00 in
            // little-endian order and as 00 4C in big-endian order.
            const char high = static_cast<char>(*p >> 8), low = static_cast<char>(*p & 0xFF);
            out += bigEndian ? high : low;
            out += bigEndian ? low : high;
        }
        return out;
    };
    QTest::newRow("UTF-16 little-endian") << utf16(u"Longitude\tLatitude\r\n-74\t40.7\r\n", false)
                                          << QByteArrayList{"Longitude\tLatitude", "-74\t40.7"};
    QTest::newRow("UTF-16 big-endian") << utf16(u"Longitude\tLatitude\n-74\t40.7", true)
                                       << QByteArrayList{"Longitude\tLatitude", "-74\t40.7"};
    // Characters above ASCII come back as UTF-8. The surrogate pair for the character beyond 16
    // bits becomes a single four-byte UTF-8 sequence.
    QTest::newRow("UTF-16 beyond ASCII") << utf16(u"Z\u00FCrich \u2713 \U0001D11E\n", false)
                                         << QByteArrayList{"Z\xC3\xBCrich \xE2\x9C\x93 \xF0\x9D\x84\x9E"};
    // Appending "c" leaves one byte with no partner. Each lone surrogate, and that odd byte, is
    // expected to come back as the same three-byte sequence, all on one line.
    QTest::newRow("UTF-16 lone surrogates and odd byte") << utf16(u"a\xD800" "b\xDC00", true) + "c"
                                                         << QByteArrayList{"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD"};
    QTest::newRow("UTF-16 mark alone") << QByteArray("\xFF\xFE") << QByteArrayList{};
    // The first two bytes match the UTF-16 little-endian mark. Because two NUL bytes follow them,
    // every byte is expected to be kept, giving one line of eight bytes.
    QTest::newRow("UTF-32 mark: bytes kept") << QByteArray("\xFF\xFE\0\0a\0\0\0", 8)
                                             << QByteArrayList{QByteArray("\xFF\xFE\0\0a\0\0\0", 8)};
    // A UTF-16 mark is looked for only at the very start of the file.
    QTest::newRow("UTF-16 mark later in the file: bytes kept") << QByteArray("a\n\xFF\xFE" "b\n")
                                                               << QByteArrayList{"a", "\xFF\xFE" "b"};
}

void FilesTest::readLines()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArrayList, lines);
    QVERIFY(writeFile(path("in.txt"), contents));
    // The file goes out through writeFile and back through linesOf, so one comparison covers Open,
    // ReadLine and AtEOF together.
    QCOMPARE(linesOf(path("in.txt")), lines);
}

void FilesTest::wholeTextCutAsTheReaderCutsIt_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFlon,lat\n1,2\n");
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\rc\n\r\nd");
    QTest::newRow("only line ends") << QByteArray("\r\n\n\r");
    QTest::newRow("empty") << QByteArray();
}

// The import reads the text whole and cuts it itself (TextLines); its lines must be File > Open's.
void FilesTest::wholeTextCutAsTheReaderCutsIt()
{
    QFETCH(QByteArray, contents);
    QVERIFY(writeFile(path("lines.txt"), contents));
    std::string error;
    const auto whole = TextInputStream::Open(item(path("lines.txt")), error);
    QVERIFY(whole);
    QByteArrayList cut;
    // TextLines cuts whatever UnreadText hands over. The comparison holds only if the two together
    // drop the byte-order mark and split line ends exactly as ReadLine does.
    platform::TextLines lines(whole->UnreadText());
    std::string_view line;
    while (lines.Next(line))
        cut << QByteArray(line.data(), static_cast<qsizetype>(line.size()));
    // linesOf opens a second, fresh stream, so the reference lines do not depend on the state of
    // the first stream.
    QCOMPARE(cut, linesOf(path("lines.txt")));
}

// Reading on at the end gives empty lines and stays at the end; so does reading after Close.
void FilesTest::readingAtTheEnd()
{
    QVERIFY(writeFile(path("in.txt"), "only\n"));
    std::string error;
    auto input = TextInputStream::Open(item(path("in.txt")), error);
    QVERIFY(input);
    QCOMPARE(bytes(input->ReadLine()), QByteArray("only"));
    QVERIFY(input->AtEOF());
    // ReadLine at the end returns an empty line, and AtEOF stays true afterwards.
    QCOMPARE(bytes(input->ReadLine()), QByteArray());
    QVERIFY(input->AtEOF());

    QVERIFY(writeFile(path("two.txt"), "1\n2\n"));
    input = TextInputStream::Open(item(path("two.txt")), error);
    QVERIFY(input);
    // Close comes before any line is read: AtEOF must turn true even though two lines were never
    // read.
    input->Close();
    QVERIFY(input->AtEOF());
    QCOMPARE(bytes(input->ReadLine()), QByteArray());
}

void FilesTest::openFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "missing.txt";
    QTest::newRow("a directory") << ".";
    // This path runs through a regular file, which cannot hold entries.
    QTest::newRow("below a file") << "file.txt/inner.txt";
}

void FilesTest::openFailure()
{
    QFETCH(QString, name);
    // file.txt is written in every row so the "below a file" row has a file to go below; the other
    // rows do not use it.
    QVERIFY(writeFile(path("file.txt"), "x\n"));
    std::string error;
    QVERIFY(!TextInputStream::Open(item(path(name)), error));
    QVERIFY2(!error.empty(), "no reason given");
    // Only the reason is expected, so a caller can put the file's name around it without repeating
    // it.
    QVERIFY2(error.find(name.toStdString()) == std::string::npos, "the reason names the file");
}

void FilesTest::notRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "a folder";
    QTest::newRow("named pipe") << "a named pipe";
    QTest::newRow("socket") << "a socket";
    QTest::newRow("device") << "a device";
}

// Neither reading nor saving may touch what is not a regular file: opening a pipe would wait for
// a writer for good, and saving would replace the pipe or device by a file.
void FilesTest::notRegularFiles()
{
    QFETCH(QString, kind);
    QString target = path("special");
    // Closed by the guard below on every exit, including a failed QVERIFY that returns early.
    int socketFd = -1;
    const auto closeSocket = qScopeGuard([&] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    if (kind == "a folder") {
        QVERIFY(QDir().mkdir(target));
    } else if (kind == "a named pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0644) == 0);
    } else if (kind == "a socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(target);
        // Strictly smaller leaves room for the terminating NUL that the zeroed address already
        // holds.
        QVERIFY(static_cast<std::size_t>(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(socketFd >= 0);
        // bind creates the socket's entry on the filesystem at target, which Open and Create are
        // then pointed at.
        QVERIFY(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    } else {
        // A device cannot be made without privileges, so an existing character device is used. It
        // lies outside the temporary folder.
        target = "/dev/null";
    }
    // Recorded so that, after the failed Create, the test can check the entry was not replaced by
    // a regular file.
    const std::filesystem::file_type before = std::filesystem::status(target.toStdString()).type();
    // For example, the pipe row expects "it is a named pipe, not a regular file". The kind column
    // supplies both NotRegularFileKind's answer and the middle of this message.
    const std::string expected = "it is " + kind.toStdString() + ", not a regular file";

    QCOMPARE(QString::fromStdString(platform::NotRegularFileKind(item(target))), kind);
    std::string error;
    {
        // Opening a FIFO for reading with no writer would block. If Open did that, the alarm would
        // end the test program after 20 seconds instead of letting it hang.
        const Deadline deadline(20);
        QVERIFY(!TextInputStream::Open(item(target), error));
    }
    QCOMPARE(error, expected);

    error.clear();
    QVERIFY(!TextOutputStream::Create(item(target), error));
    QCOMPARE(error, expected);
    QCOMPARE(std::filesystem::status(target.toStdString()).type(), before);
    // QDir::System is needed to list FIFOs and sockets. A listing of only "special" shows the
    // refused Create left no temporary file. The check is skipped for /dev/null, which is not in
    // the temporary folder.
    if (kind != "a device")
        QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"special"});
}

void FilesTest::roundTrip()
{
    QByteArrayList lines;
    QByteArray expected;
    for (int i = 0; i < 1000; ++i) {
        // Rows 7, 107, …, 907 are empty, giving ten empty lines among the 1000; empty lines must
        // survive both writing and reading back.
        const QByteArray line = i % 100 == 7 ? QByteArray() : "row " + QByteArray::number(i) + "\t-12.5\tZ\xC3\xBCrich";
        lines << line;
        // Every line is followed by one LF, including the last, so the writer is expected to end
        // each line with LF.
        expected += line + "\n";
    }
    std::string error;
    auto output = TextOutputStream::Create(item(path("out.txt")), error);
    QVERIFY(output);
    for (const QByteArray& line : lines)
        output->WriteLine(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    QVERIFY2(output->Close(error), error.c_str());

    QCOMPARE(readFile(path("out.txt")), expected);
    QCOMPARE(linesOf(path("out.txt")), lines);
}

void FilesTest::replacesExistingFile()
{
    // The old text is longer than the new text, so a leftover tail would show if the file were
    // overwritten without truncation.
    QVERIFY(writeFile(path("out.txt"), "old contents that are longer\n"));
    std::string error;
    auto output = TextOutputStream::Create(item(path("out.txt")), error);
    QVERIFY(output);
    output->WriteLine("new");
    QVERIFY(output->Close(error));
    QVERIFY(output->Close(error)); // a second Close reports the first one's success
    // Writing after Close, and then destroying the stream, must leave the saved file as it is.
    output->WriteLine("after Close");
    output.reset();
    QCOMPARE(readFile(path("out.txt")), QByteArray("new\n"));
}

void FilesTest::destroyedWithoutCloseKeepsOldFile()
{
    QVERIFY(writeFile(path("out.txt"), "old\n"));
    std::string error;
    auto output = TextOutputStream::Create(item(path("out.txt")), error);
    QVERIFY(output);
    output->WriteLine("new");
    // Destroyed without Close: the expectation is that nothing written reaches the target.
    output.reset();
    QCOMPARE(readFile(path("out.txt")), QByteArray("old\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"out.txt"}); // no temporary file left
}

void FilesTest::createFailure()
{
    QVERIFY(writeFile(path("file.txt"), "x\n"));
    std::string error;
    // The parent "file.txt" is a regular file, so no file can be made beneath it.
    QVERIFY(!TextOutputStream::Create(item(path("file.txt/out.txt")), error));
    QVERIFY2(!error.empty(), "no reason given");
    // The failed Create must leave the file that stands in the way untouched.
    QCOMPARE(readFile(path("file.txt")), QByteArray("x\n"));
}

void FilesTest::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<int>("lines");
    // A small file fails only at its last write, when the stream is closed: that failure too
    // must keep the old file and be reported.
    QTest::newRow("small file, last write fails") << 200;
    QTest::newRow("large file, fails on the way") << 100000;
}

void FilesTest::failedWriteKeepsOldFile()
{
    QFETCH(int, lines);
    QVERIFY(writeFile(path("out.txt"), "old\n"));
    std::string error;
    // Starts true, so the check after the block passes only if Close itself reported the failure.
    bool closed = true;
    {
        // Each line is 40 bytes including its LF. 200 lines make 8000 bytes against a 1024-byte
        // limit, and 100000 lines make 4000000 bytes against 64 KiB, so both rows go over their
        // limit.
        const FileSizeLimit limit(lines < 1000 ? 1024 : 64 * 1024);
        auto output = TextOutputStream::Create(item(path("out.txt")), error);
        QVERIFY(output);
        for (int i = 0; i < lines; ++i)
            output->WriteLine("a line of some length to pass the limit");
        closed = output->Close(error);
    }
    QVERIFY(!closed);
    // The system's own reason, not a made-up one: a short write must be retried to get it.
    QVERIFY2(error.find("too large") != std::string::npos, error.c_str());
    // The old contents survive, and the listing shows no temporary file was left behind.
    QCOMPARE(readFile(path("out.txt")), QByteArray("old\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"out.txt"});
}

void FilesTest::folderTakingNoNewFileWritesInPlace()
{
    QVERIFY(writeFile(path("out.txt"), "old contents that are longer\n"));
    // Set up only after out.txt exists, because the locked folder would refuse to create it.
    const FolderRefusingNewFiles refusing(dir_->path());
    if (!refusing.ready())
        QSKIP("this system lets no folder refuse new files here");
    // A real create shows whether the lock took effect. It also gives the exact reason string that
    // the stream must report further down.
    const std::string refused = systemReasonForWriting(path("new.txt").toStdString());
    QVERIFY2(!refused.empty(), "the folder still takes new files");

    std::string error;
    auto output = TextOutputStream::Create(item(path("out.txt")), error);
    QVERIFY2(output, error.c_str());
    // With no room for a temporary file beside it, the stream is expected to write into the
    // existing file directly.
    QVERIFY(output->WritesInPlace());
    output->WriteLine("new");
    output->WriteLine("lines");
    QVERIFY2(output->Close(error), error.c_str());
    // The old text was longer, so this also checks that the file was cut to the new length.
    QCOMPARE(readFile(path("out.txt")), QByteArray("new\nlines\n"));

    // A file that is not there yet cannot be made: the folder's reason, as the system gives it.
    error.clear();
    QVERIFY(!TextOutputStream::Create(item(path("new.txt")), error));
    QCOMPARE(error, refused);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"out.txt"});
}

namespace {
// What the reservation put in by the test answers, and the size it was asked for.
int reservationAnswer = 0;
// -1 means no reservation has been asked for yet; answerReservation overwrites it with the size it
// receives.
long long reservationAsked = -1;
// Installed through setReserveFunction in place of the system's reservation. It records the
// requested size and returns the errno value chosen by the row.
int answerReservation(int, long long size)
{
    reservationAsked = size;
    return reservationAnswer;
}
} // namespace

void FilesTest::inPlaceSaveWithoutRoomKeepsTheFile_data()
{
    QTest::addColumn<int>("refusal"); // the reservation's answer; 0: the system's own reservation
    QTest::addColumn<bool>("saved");
    // The system refuses the room for real beyond the process's file size limit.
    QTest::newRow("beyond the file size limit") << 0 << false;
    QTest::newRow("no space left on the disk") << ENOSPC << false;
    QTest::newRow("over the disk quota") << EDQUOT << false;
    // A filesystem that cannot reserve room is expected not to block the save: the text is written
    // and Close succeeds.
    QTest::newRow("a filesystem that reserves nothing") << EOPNOTSUPP << true;
}

// The folder takes no new file, so the save goes into the file itself: when the room for the new
// text cannot be had, not one byte of the earlier file may change.
void FilesTest::inPlaceSaveWithoutRoomKeepsTheFile()
{
    QFETCH(int, refusal);
    QFETCH(bool, saved);
    QByteArray old;
    // The old lines are 25 to 27 bytes each, 2690 bytes in all.
    for (int i = 0; i < 100; ++i)
        old += "earlier line " + QByteArray::number(i) + "\t-12.5\t40.7\n";
    QVERIFY(writeFile(path("out.txt"), old));
    QByteArrayList lines;
    QByteArray text;
    // The new lines are 32 to 34 bytes each with their LF, 13490 bytes in all, longer than the old
    // file.
    for (int i = 0; i < 400; ++i) {
        lines << "a longer new line " + QByteArray::number(i) + "\t151.2\t-33.9";
        text += lines.back() + "\n";
    }

    const FolderRefusingNewFiles refusing(dir_->path());
    if (!refusing.ready())
        QSKIP("this system lets no folder refuse new files here");
    reservationAnswer = refusal;
    reservationAsked = -1;
    // Row 0 keeps the system's own reservation, so the real file size limit set below does the
    // refusing.
    if (refusal != 0)
        platform::detail::setReserveFunction(answerReservation);
    // Put back on every exit, so later tests use the system's reservation again.
    const auto systemsOwn = qScopeGuard([] { platform::detail::setReserveFunction(nullptr); });

    std::string error;
    // Starts false; only a successful Close sets it.
    bool closed = false;
    {
        std::optional<FileSizeLimit> limit;
        if (refusal == 0)
            limit.emplace(static_cast<rlim_t>(old.size() + text.size() / 2));
        auto output = TextOutputStream::Create(item(path("out.txt")), error);
        QVERIFY2(output, error.c_str());
        QVERIFY(output->WritesInPlace());
        for (const QByteArray& line : lines)
            output->WriteLine(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
        closed = output->Close(error);
    }
    if (refusal != 0)
        QCOMPARE(reservationAsked, static_cast<long long>(text.size()));
    QCOMPARE(closed, saved);
    if (saved) {
        QVERIFY2(error.empty(), error.c_str());
        QCOMPARE(readFile(path("out.txt")), text);
    } else {
        // The message is strerror of the row's answer, or of EFBIG for the size-limit row. The
        // file must keep every old byte.
        QCOMPARE(error, std::string(std::strerror(refusal != 0 ? refusal : EFBIG)));
        QCOMPARE(readFile(path("out.txt")), old);
    }
}

void FilesTest::saveFailureGivesTheSystemsReason_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("saved");
    // The folder /proc takes no temporary file; the files themselves answer for themselves.
    QTest::newRow("a file under /proc that takes no text") << "/proc/version" << false;
    QTest::newRow("a file under /proc that takes text") << "/proc/self/comm" << true;
    QTest::newRow("no such folder") << "missing/out.txt" << false;
}

void FilesTest::saveFailureGivesTheSystemsReason()
{
    QFETCH(QString, target);
    QFETCH(bool, saved);
    // Relative rows are placed in the temporary folder; the /proc rows are used as given.
    if (!target.startsWith('/'))
        target = path(target);
    if (!QFileInfo::exists(target) && target.startsWith("/proc"))
        QSKIP("no /proc here");
    // The expected reason comes from trying the same write directly. Rows that save expect no
    // error, and no probe is run for them.
    const std::string expected = saved ? std::string() : systemReasonForWriting(target.toStdString());

    std::string error;
    auto output = TextOutputStream::Create(item(target), error);
    // Create may already fail, as it does for the missing folder; in that case the error from
    // Create is what gets compared.
    if (output) {
        output->WriteLine("gridwell");
        output->Close(error);
    }
    QCOMPARE(error, expected);
    // As with reading, the reason must not include the path.
    QVERIFY2(error.find(target.toStdString()) == std::string::npos, "the reason names the file");
}

void FilesTest::folderItemName()
{
    const FolderItem file("/home/me/data/GeoGrid conversion.txt");
    // Name is only the last path component, while Path comes back unchanged.
    QCOMPARE(QString::fromStdString(file.Name()), "GeoGrid conversion.txt");
    QCOMPARE(QString::fromStdString(file.Path()), "/home/me/data/GeoGrid conversion.txt");
    // On this platform toNativeSeparators leaves the forward slashes as they are.
    QCOMPARE(QString::fromStdString(file.NativePath()), QDir::toNativeSeparators("/home/me/data/GeoGrid conversion.txt"));
}

void FilesTest::fileTypeRegistry()
{
    // The name must be unknown beforehand, so the later lookup can only find this registration.
    QVERIFY(!platform::FileType::Find("application/x-registry-test"));
    platform::FileType type;
    type.Name = "application/x-registry-test";
    type.Extensions = ".one";
    type.MacType = "TEXT";
    type.MacCreator = "????";
    type.Imported = true;
    type.UTI = "public.text";
    // Register stores a copy, so the change on the next line must not reach the registry.
    type.Register();

    type.Extensions = ".two"; // a change after Register stays with this copy only
    auto found = platform::FileType::Find("application/x-registry-test");
    QVERIFY(found);
    QCOMPARE(QString::fromStdString(found->Extensions), ".one");
    QCOMPARE(QString::fromStdString(found->MacCreator), "????");
    QCOMPARE(QString::fromStdString(found->UTI), "public.text");
    QVERIFY(found->Imported);
    // Fields that were never set come back empty.
    QVERIFY(found->MimeType.empty() && found->ConformsTo.empty());

    type.Register(); // registering the same name again replaces
    QCOMPARE(QString::fromStdString(platform::FileType::Find("application/x-registry-test")->Extensions), ".two");
    // Lookups match the name exactly, including its case.
    QVERIFY(!platform::FileType::Find("APPLICATION/X-REGISTRY-TEST"));
}

void FilesTest::chooserFilter_data()
{
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the program's text type")
        << ".txt;.asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text"
        << "text/plain (*.txt *.asc *.ascii *.bas *.c *.class *.cp *.cpp *.h *.hp *.hpp *.i3 *.java *.m2 *.m3 "
           "*.mak *.text);;All files (*)";
    // Entries are trimmed, empty ones are dropped and a missing leading point is added: " .csv ;
    // ;tsv;" gives *.csv and *.tsv.
    QTest::newRow("spaces, empty entries, no point") << " .csv ; ;tsv;" << "text/plain (*.csv *.tsv);;All files (*)";
    // With no extensions, only the catch-all entry remains.
    QTest::newRow("no extensions") << "" << "All files (*)";
}

void FilesTest::chooserFilter()
{
    QFETCH(QString, extensions);
    QFETCH(QString, expected);
    platform::FileType type;
    type.Name = "text/plain";
    type.Extensions = extensions.toStdString();
    // Registering text/plain again in each row replaces the extensions from the previous row.
    type.Register();
    QCOMPARE(QString::fromStdString(platform::ChooserFilter("text/plain")), expected);
    // A type that was never registered still gets the catch-all filter.
    QCOMPARE(QString::fromStdString(platform::ChooserFilter("image/png")), "All files (*)");
}

void FilesTest::fileLargerThanMemory()
{
    // A sparse file of 8 TiB: reading it whole cannot get the memory, which must be reported,
    // not thrown through the program. Where the system would grant any allocation, the read
    // would fill memory instead, so the case is left out there.
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer ends the program on a failed allocation instead of throwing");
#endif
    // On Linux, a value of 1 makes the kernel grant every allocation, so the read would fill
    // memory rather than fail.
    QFile overcommit(QStringLiteral("/proc/sys/vm/overcommit_memory"));
    if (overcommit.open(QIODevice::ReadOnly) && overcommit.readAll().trimmed() == "1")
        QSKIP("this system grants any allocation");
    QFile huge(path("huge.txt"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // qint64{8} << 40 is 8 × 2^40 bytes. resize extends the file without writing data where the
    // filesystem allows sparse files.
    if (!huge.resize(qint64{8} << 40))
        QSKIP("no sparse files of that size here");
    huge.close();

    std::string error;
    // Open must fail and give a reason, rather than let the failed allocation escape as an
    // exception.
    QVERIFY(!TextInputStream::Open(item(path("huge.txt")), error));
    QVERIFY(!error.empty());
}

// Runs the tests with a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(FilesTest)
#include "tst_files.moc"
