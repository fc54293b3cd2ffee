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

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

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
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(contents_).starts_with(byteOrderMark))
        position_ = byteOrderMark.size();
}

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& file, std::string& error)
{
    QFile input(qPath(file));
    std::string contents;
    if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = input.errorString().toStdString();
        return nullptr;
    }
    try {
        if (!readAll(input, contents)) {
            error = input.errorString().toStdString();
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        error = "Not enough memory to read the whole file";
        return nullptr;
    } catch (const std::length_error&) {
        error = "Not enough memory to read the whole file";
        return nullptr;
    }
    return std::unique_ptr<TextInputStream>(new TextInputStream(std::move(contents)));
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

TextOutputStream::TextOutputStream(std::unique_ptr<QSaveFile> file) : file_(std::move(file)) {}

TextOutputStream::~TextOutputStream() = default; // an uncommitted QSaveFile discards its temporary file

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file, std::string& error)
{
    auto output = std::make_unique<QSaveFile>(qPath(file));
    if (!output->open(QIODevice::WriteOnly)) {
        error = output->errorString().toStdString();
        return nullptr;
    }
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(std::move(output)));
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
        if (!failed_ && !file_->commit())
            fail();
        file_.reset();
    }
    if (failed_)
        error = closeError_;
    return !failed_;
}

} // namespace platform
