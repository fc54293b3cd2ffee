#include "platform/Files.h"

#include "platform/Answerer.h"
#include "platform/FileType.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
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
#include <cstdlib>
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

// Opens a regular file for reading without ever waiting: the path is opened non-blocking, so a
// named pipe put there since it was examined is refused instead of waiting for a writer.
bool openRegularForReading(const FolderItem& item, QFile& file, std::string& error)
{
    const QByteArray name = QFile::encodeName(qPath(item));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        error = file.errorString().toStdString();
        ::close(fd);
        return false;
    }
    return true;
}
#else
bool openRegularForReading(const FolderItem& item, QFile& file, std::string& error)
{
    file.setFileName(qPath(item));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}
#endif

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

// The system's reason when the folder of `item` takes no new file for want of room (a full disk, a
// quota); "" when it does, or refuses for any other reason.
std::string diskFullReason(const FolderItem& item)
{
#ifdef Q_OS_UNIX
    QByteArray probe = QFile::encodeName(QFileInfo(qPath(item)).absolutePath() + QStringLiteral("/.gridwell-XXXXXX"));
    const int fd = ::mkstemp(probe.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        return {};
    }
    if (errno == ENOSPC || errno == EDQUOT)
        return systemReason(errno);
#else
    Q_UNUSED(item);
#endif
    return {};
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
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                                      QString::fromStdString(ChooserFilter(typeName)));
    return chosen(path.toStdString());
}

std::optional<FolderItem> GetSaveFolderItem(const std::string& typeName, const std::string& suggestedName)
{
    if (Answerer* answerer = Answerer::Installed())
        return chosen(answerer->ChooseFile("GetSaveFolderItem(" + quoted(typeName) + ", " + quoted(suggestedName)
                                           + ")"));
    // QFileDialog asks before replacing an existing file unless told not to.
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                                      QString::fromStdString(suggestedName),
                                                      QString::fromStdString(ChooserFilter(typeName)));
    return chosen(path.toStdString());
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
    if (!openRegularForReading(file, input, error))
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
    // A full disk takes no temporary file either; writing in place there would empty the earlier
    // file and then fail.
    if (const std::string full = diskFullReason(file); !full.empty()) {
        error = full;
        return nullptr;
    }
    auto direct = std::make_unique<QFile>(qPath(file));
    // Unbuffered, so that a write error shows with its own reason at the write that met it.
    if (!direct->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        error = direct->errorString().toStdString();
        return nullptr;
    }
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(std::move(direct), true));
}

void TextOutputStream::WriteLine(std::string_view line)
{
    constexpr std::size_t flushAt = 1 << 20;
    if (closed_)
        return;
    buffer_.append(line);
    buffer_ += '\n';
    if (buffer_.size() >= flushAt)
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
    failed_ = true;
    closeError_ = file_->errorString().toStdString();
    if (closeError_.empty())
        closeError_ = "Unknown error";
}

bool TextOutputStream::Close(std::string& error)
{
    if (!closed_) {
        closed_ = true;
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

} // namespace platform
