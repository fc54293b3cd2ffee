#include "platform/Files.h"

#include "platform/Answerer.h"
#include "platform/FileType.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <QSaveFile>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

QString qPath(const FolderItem& item)
{
    return QString::fromStdString(item.Path());
}

std::optional<FolderItem> chosen(std::string path)
{
    if (path.empty())
        return std::nullopt;
    return FolderItem(std::move(path));
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::filesystem::path fsPath(const FolderItem& item)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(qPath(item).toStdWString());
#else
    const QByteArray name = QFile::encodeName(qPath(item));
    return std::filesystem::path(std::string(name.constData(), static_cast<std::size_t>(name.size())));
#endif
}

std::string notRegularReason(const std::string& kind)
{
    return "it is " + kind + ", not a regular file";
}

const char* kindOf(std::filesystem::file_type type)
{
    using std::filesystem::file_type;
    switch (type) {
    case file_type::regular:
    case file_type::none:
    case file_type::not_found:
        return "";
    case file_type::directory:
        return "a folder";
    case file_type::fifo:
        return "a named pipe";
    case file_type::socket:
        return "a socket";
    case file_type::block:
    case file_type::character:
        return "a device";
    default:
        return "a special file";
    }
}

#ifdef Q_OS_UNIX
std::string systemReason(int code)
{
    return std::generic_category().message(code);
}

// Opens a regular file without ever waiting, and without emptying it when it is opened for
// writing: the path is opened non-blocking, so a named pipe put there since it was examined is
// refused instead of waiting for the other end.
bool openRegular(const FolderItem& item, QIODevice::OpenMode mode, QFile& file, std::string& error)
{
    const QByteArray name = QFile::encodeName(qPath(item));
    const int access = mode.testFlag(QIODevice::WriteOnly) ? O_WRONLY : O_RDONLY;
    const int fd = ::open(name.constData(), access | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = systemReason(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = systemReason(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        using std::filesystem::file_type;
        const file_type type = S_ISDIR(info.st_mode)    ? file_type::directory
                               : S_ISFIFO(info.st_mode) ? file_type::fifo
                               : S_ISSOCK(info.st_mode) ? file_type::socket
                               : S_ISCHR(info.st_mode)  ? file_type::character
                               : S_ISBLK(info.st_mode)  ? file_type::block
                                                        : file_type::unknown;
        error = notRegularReason(kindOf(type));
        ::close(fd);
        return false;
    }
    // Reading stays non-blocking: a file on disk takes no notice, but a kernel file that waits
    // for news (as root, /proc/kmsg) then ends the read instead of holding the program for good.
    if (mode.testFlag(QIODevice::WriteOnly)) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    // An open descriptor is taken as it is: Qt empties nothing here.
    if (!file.open(fd, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        error = file.errorString().toStdString();
        ::close(fd);
        return false;
    }
    return true;
}

int reserveWithTheSystem(int fd, long long size)
{
#ifdef Q_OS_LINUX
    // Not posix_fallocate: where the filesystem cannot reserve, the C library would write a zero
    // byte into every block instead, which is no reservation on a special file.
    return ::fallocate(fd, 0, 0, static_cast<off_t>(size)) == 0 ? 0 : errno;
#else
    return ::posix_fallocate(fd, 0, static_cast<off_t>(size));
#endif
}
#else
bool openRegular(const FolderItem& item, QIODevice::OpenMode mode, QFile& file, std::string& error)
{
    file.setFileName(qPath(item));
    // Opened for reading too, as write-only would empty the file.
    if (mode.testFlag(QIODevice::WriteOnly))
        mode |= QIODevice::ReadOnly;
    if (!file.open(mode | QIODevice::Unbuffered)) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}

int reserveWithTheSystem(int, long long)
{
    return ENOSYS;
}
#endif

detail::ReserveFunction reserveSpace = reserveWithTheSystem;

// Filesystems that cannot reserve room say so in one of these ways; they are written without it.
bool reservationUnsupported(int code)
{
    return code == EOPNOTSUPP || code == ENOTSUP || code == ENOSYS || code == EINVAL;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 bytes (without their byte-order mark) as UTF-8. A surrogate without its partner and a
// final odd byte become U+FFFD, so nothing read is silently dropped.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    constexpr char32_t replacement = 0xFFFD;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
    };
    std::string out;
    // Most text files are ASCII: one byte out for every two in; more is added as it comes.
    out.reserve(bytes.size() / 2 + 16);
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t c = unit(2 * i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            const char32_t low = unit(2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, (c >= 0xD800 && c <= 0xDFFF) ? replacement : c);
    }
    if (bytes.size() % 2 != 0)
        appendUtf8(out, replacement);
    return out;
}

// Reads the rest of `file` into `contents`: a regular file in one read, anything else in blocks.
bool readAll(QFile& file, std::string& contents)
{
    constexpr std::size_t block = 64 * 1024;
    const auto expected = static_cast<std::size_t>(std::max<qint64>(file.size(), 0));
    // Room for the whole file and one more block, so that the read that meets the end needs
    // no second allocation of a large buffer.
    contents.reserve(expected + block);
    std::size_t filled = 0;
    std::size_t want = std::max(expected + 1, block);
    for (;;) {
        contents.resize(filled + want);
        const qint64 got = file.read(contents.data() + filled, static_cast<qint64>(want));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
        want = block;
    }
    contents.resize(filled);
    return true;
}

// Icons and type names for the choosers, by a file's name and kind alone. Qt's own provider asks
// the MIME database, which reads a file whose name tells nothing: reading a device-like file such as
// /proc/kmsg waits for good, and the chooser with it.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    NameOnlyIconProvider() { setOptions(DontUseCustomDirectoryIcons); }

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        if (info.isDir())
            return icon(Folder);
        const QMimeType type = byName(info);
        return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), icon(File)));
    }

    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot() || info.isDir())
            return QFileIconProvider::type(info);
        const QMimeType type = byName(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    QMimeType byName(const QFileInfo& info) const
    {
        return types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase types_;
};

// The chooser's path, "" when the user cancels. A save chooser asks before replacing an existing
// file (QFileDialog's default).
std::string choose(QFileDialog::AcceptMode mode, const std::string& typeName, const std::string& suggestedName)
{
    // Declared before the dialog, which uses it until the dialog is gone.
    NameOnlyIconProvider icons;
    QFileDialog dialog(QApplication::activeWindow(), QString(), QString::fromStdString(suggestedName),
                       QString::fromStdString(ChooserFilter(typeName)));
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0).toStdString();
}

} // namespace

FolderItem::FolderItem(std::string path) : path_(std::move(path)) {}

std::string FolderItem::Name() const
{
    return QFileInfo(qPath(*this)).fileName().toStdString();
}

std::string FolderItem::NativePath() const
{
    return QDir::toNativeSeparators(qPath(*this)).toStdString();
}

std::string NotRegularFileKind(const FolderItem& file)
{
    std::error_code failed;
    const std::filesystem::file_status status = std::filesystem::status(fsPath(file), failed);
    return failed ? std::string() : std::string(kindOf(status.type()));
}

std::optional<FolderItem> GetOpenFolderItem(const std::string& typeName)
{
    if (Answerer* answerer = Answerer::Installed())
        return chosen(answerer->ChooseFile("GetOpenFolderItem(" + quoted(typeName) + ")"));
    return chosen(choose(QFileDialog::AcceptOpen, typeName, std::string()));
}

std::optional<FolderItem> GetSaveFolderItem(const std::string& typeName, const std::string& suggestedName)
{
    if (Answerer* answerer = Answerer::Installed())
        return chosen(answerer->ChooseFile("GetSaveFolderItem(" + quoted(typeName) + ", " + quoted(suggestedName)
                                           + ")"));
    return chosen(choose(QFileDialog::AcceptSave, typeName, suggestedName));
}

TextInputStream::TextInputStream(std::string contents) : contents_(std::move(contents))
{
    const std::string_view text(contents_);
    if (text.starts_with("\xFF\xFE") && !text.starts_with(std::string_view("\xFF\xFE\0\0", 4)))
        contents_ = utf16ToUtf8(text.substr(2), false);
    else if (text.starts_with("\xFE\xFF"))
        contents_ = utf16ToUtf8(text.substr(2), true);
    else if (text.starts_with("\xEF\xBB\xBF"))
        position_ = 3;
}

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& file, std::string& error)
{
    if (const std::string kind = NotRegularFileKind(file); !kind.empty()) {
        error = notRegularReason(kind);
        return nullptr;
    }
    QFile input;
    if (!openRegular(file, QIODevice::ReadOnly, input, error))
        return nullptr;
    try {
        std::string contents;
        if (!readAll(input, contents)) {
            error = input.errorString().toStdString();
            return nullptr;
        }
        return std::unique_ptr<TextInputStream>(new TextInputStream(std::move(contents)));
    } catch (const std::bad_alloc&) {
        error = "Not enough memory to read the whole file";
        return nullptr;
    } catch (const std::length_error&) {
        error = "Not enough memory to read the whole file";
        return nullptr;
    }
}

std::string TextInputStream::ReadLine()
{
    const char* const data = contents_.data();
    const char* const end = data + contents_.size();
    const char* const begin = data + std::min(position_, contents_.size());
    const char* lineEnd = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
    std::string line(begin, lineEnd);
    if (lineEnd != end) {
        if (*lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n')
            ++lineEnd;
        ++lineEnd;
    }
    position_ = static_cast<std::size_t>(lineEnd - data);
    return line;
}

std::string_view TextInputStream::UnreadText() const
{
    return std::string_view(contents_).substr(std::min(position_, contents_.size()));
}

bool TextInputStream::AtEOF() const
{
    return position_ >= contents_.size();
}

void TextInputStream::Close()
{
    contents_ = std::string();
    position_ = 0;
}

TextOutputStream::TextOutputStream(std::unique_ptr<QFileDevice> file, bool inPlace)
    : file_(std::move(file)), inPlace_(inPlace)
{
}

TextOutputStream::~TextOutputStream() = default; // an uncommitted QSaveFile discards its temporary file

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file, std::string& error)
{
    // Replacing a pipe or a device by a regular file would break whatever uses it; a folder
    // cannot be replaced at all.
    if (const std::string kind = NotRegularFileKind(file); !kind.empty()) {
        error = notRegularReason(kind);
        return nullptr;
    }
    auto output = std::make_unique<QSaveFile>(qPath(file));
    // Unbuffered: QSaveFile's own buffer is written out only in commit(), which puts the file in
    // place even when that last write failed (a full disk). Lines are gathered in buffer_ instead.
    if (output->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return std::unique_ptr<TextOutputStream>(new TextOutputStream(std::move(output), false));

    // The folder took no temporary file (or the file is not writable, which the direct open
    // tells with the system's own words; QSaveFile's text would name the file a second time).
    std::error_code failed;
    if (!std::filesystem::is_regular_file(fsPath(file), failed)) {
        error = output->errorString().toStdString();
        return nullptr;
    }
    // The file is emptied only once Close has reserved the room for what replaces it.
    auto direct = std::make_unique<QFile>();
    if (!openRegular(file, QIODevice::WriteOnly, *direct, error))
        return nullptr;
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(std::move(direct), true));
}

void TextOutputStream::WriteLine(std::string_view line)
{
    constexpr std::size_t flushAt = 1 << 20;
    if (closed_ || failed_)
        return;
    try {
        buffer_.append(line);
        buffer_ += '\n';
    } catch (const std::bad_alloc&) {
        fail("Not enough memory to write the whole file");
    } catch (const std::length_error&) {
        fail("Not enough memory to write the whole file");
    }
    // In place, nothing may be written before Close has reserved the room for all of it.
    if (!inPlace_ && buffer_.size() >= flushAt)
        flush();
}

void TextOutputStream::flush()
{
    // After a failed write the file is lost anyway: keep the first reason and write no more.
    // A short write (the disk filled up) carries no reason; writing the rest once more fails with
    // the system's own ("No space left on device").
    const auto size = static_cast<qint64>(buffer_.size());
    qint64 written = 0;
    while (written < size && !failed_) {
        const qint64 n = file_->write(buffer_.data() + written, size - written);
        if (n <= 0)
            fail();
        else
            written += n;
    }
    buffer_.clear();
}

void TextOutputStream::fail()
{
    fail(file_->errorString().toStdString());
}

void TextOutputStream::fail(std::string reason)
{
    failed_ = true;
    closeError_ = reason.empty() ? std::string("Unknown error") : std::move(reason);
    buffer_ = std::string();
}

void TextOutputStream::writeInPlace()
{
    const auto size = static_cast<long long>(buffer_.size());
#ifdef Q_OS_UNIX
    const int fd = file_->handle();
    struct stat before {};
    if (size > 0 && ::fstat(fd, &before) == 0) {
        if (const int refused = reserveSpace(fd, size); refused != 0 && !reservationUnsupported(refused)) {
            // A reservation that ran out of room part of the way may have lengthened the file.
            struct stat after {};
            if (::fstat(fd, &after) == 0 && after.st_size > before.st_size)
                static_cast<void>(::ftruncate(fd, before.st_size));
            fail(systemReason(refused));
            return;
        }
    }
#endif
    flush();
    // A shorter text leaves the earlier file's tail behind it.
    if (!failed_ && file_->size() > size && !file_->resize(size))
        fail();
}

bool TextOutputStream::Close(std::string& error)
{
    if (!closed_) {
        closed_ = true;
        if (inPlace_ && !failed_)
            writeInPlace();
        else
            flush();
        if (!failed_) {
            if (inPlace_) {
                file_->close();
                if (file_->error() != QFileDevice::NoError)
                    fail();
            } else if (!static_cast<QSaveFile&>(*file_).commit()) {
                fail();
            }
        }
        file_.reset();
    }
    if (failed_)
        error = closeError_;
    return !failed_;
}

void detail::setReserveFunction(ReserveFunction reserve)
{
    reserveSpace = reserve ? reserve : reserveWithTheSystem;
}

} // namespace platform
