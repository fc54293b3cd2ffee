#pragma once
// Files as the program sees them: a chosen file, the choosers that pick one, and text streams
// that read and write it line by line. Text is UTF-8 held in std::string. Nothing here throws:
// a file that cannot be opened, read or written is reported to the caller with the reason.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QFileDevice;

namespace platform {

// A file named by its path. The file need not exist.
class FolderItem {
public:
    explicit FolderItem(std::string path);

    // The last component of the path ("points.txt" of "/home/me/points.txt").
    std::string Name() const;
    // The path as given (the choosers give absolute paths with "/" separators).
    const std::string& Path() const { return path_; }
    // The path with the system's own separators, for showing to the user.
    std::string NativePath() const;

private:
    std::string path_;
};

// Asks the user for an existing file, offering the registered file type `typeName` as a filter
// (see ChooserFilter in platform/FileType.h). Nothing when the user cancels.
// With an Answerer installed (platform/Answerer.h), it answers instead ("" = cancelled).
std::optional<FolderItem> GetOpenFolderItem(const std::string& typeName);

// Asks the user where to save, offering `suggestedName` and the registered file type `typeName`
// as a filter; the chooser asks before replacing an existing file. Nothing when the user cancels.
// With an Answerer installed (platform/Answerer.h), it answers instead ("" = cancelled).
std::optional<FolderItem> GetSaveFolderItem(const std::string& typeName, const std::string& suggestedName);

// What the path names when that is not a regular file ("a folder", "a named pipe", "a socket",
// "a device"); "" for a regular file and for a path that does not exist or cannot be examined.
// Symbolic links are followed. Never opens the path, so it cannot block.
std::string NotRegularFileKind(const FolderItem& file);

// Reads a text file line by line. The whole file is read when it is opened, so reading lines
// costs no system call. Lines end at LF, CRLF or a lone CR, and the line end is not part of the
// line; a final line end makes no extra empty line.
// A file that starts with a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) is
// decoded to UTF-8, a lone surrogate or a final odd byte becoming U+FFFD. Anything else is
// returned byte for byte as it is in the file (no check that it is valid UTF-8), less a leading
// UTF-8 byte-order mark. FF FE 00 00 is taken for UTF-32, which is not decoded.
class TextInputStream {
public:
    // nullptr when the file cannot be opened or read (missing, no permission...), with the
    // system's reason in `error` (e.g. "No such file or directory"); the reason names no file, the
    // caller does. `error` is left alone on success. A path that is not a regular file (a folder,
    // a named pipe, a socket, a device) is refused before it is opened, with a reason that says
    // what it is ("it is a named pipe, not a regular file"): opening a pipe would wait for a
    // writer, and reading a device might never end. A file whose read would wait (a kernel file
    // such as /proc/kmsg) fails with the system's reason instead of waiting.
    static std::unique_ptr<TextInputStream> Open(const FolderItem& file, std::string& error);

    TextInputStream(const TextInputStream&) = delete;
    TextInputStream& operator=(const TextInputStream&) = delete;

    // The next line without its line end; "" at the end of the file.
    std::string ReadLine();
    // The text not yet read (the whole file after its byte-order mark, before any ReadLine), for
    // readers that go over it more than once with TextLines; valid until Close or ReadLine.
    std::string_view UnreadText() const;
    // True when every line has been read (at once for an empty file), or after Close. (Not named
    // EOF, which the C library defines as a macro.)
    bool AtEOF() const;
    // Lets the contents go; reading afterwards gives "".
    void Close();

private:
    explicit TextInputStream(std::string contents);

    std::string contents_;
    std::size_t position_ = 0;
};

// Writes a text file line by line. The lines go to a temporary file beside the target, which
// replaces the target only when Close has written everything: a failed write, or a stream
// destroyed without Close, leaves any earlier file of that name as it was.
// When the folder takes no temporary file but the target is an existing regular file that can be
// written, the lines are written into the target itself. They are then gathered in memory until
// Close, which first reserves the room for all of them in the file: when the disk (or a quota, or
// a size limit) cannot give it, the earlier file stays byte for byte as it was and Close gives the
// system's reason. A filesystem that reserves nothing is written all the same. Only a write that
// fails once the room is reserved (a failing device) leaves the file incomplete.
class TextOutputStream {
public:
    // nullptr when the file cannot be created (no such folder, no permission...), with the
    // system's reason in `error`; the reason names no file, the caller does. An existing path
    // that is not a regular file (a folder, a named pipe, a device...) is refused and left as it
    // is, with a reason that says what it is ("it is a named pipe, not a regular file").
    static std::unique_ptr<TextOutputStream> Create(const FolderItem& file, std::string& error);

    ~TextOutputStream();
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    // Appends `line` and "\n". Buffered; a write error shows at Close. Ignored after Close.
    void WriteLine(std::string_view line);
    // Writes what is buffered and puts the file in place. False, with the reason in `error`, when
    // any write failed or the file could not be put in place; the earlier file then stays
    // (see above for the stream that writes in place). A second Close gives the first one's result.
    bool Close(std::string& error);

    // True when the lines go into the target itself (see above).
    bool WritesInPlace() const { return inPlace_; }

private:
    TextOutputStream(std::unique_ptr<QFileDevice> file, bool inPlace);
    void flush();
    void writeInPlace();
    void fail();
    void fail(std::string reason);

    std::unique_ptr<QFileDevice> file_;
    bool inPlace_ = false;
    std::string buffer_;
    bool closed_ = false;
    bool failed_ = false;
    std::string closeError_;
};

namespace detail {
// Reserves the first `size` bytes of the open file `fd` as posix_fallocate does, giving 0 or the
// system's error number; a stream that writes in place asks it before it overwrites anything.
// Tests put their own in to play a full disk or a filesystem that reserves nothing; nullptr puts
// the system's back.
using ReserveFunction = int (*)(int fd, long long size);
void setReserveFunction(ReserveFunction reserve);
} // namespace detail

} // namespace platform
