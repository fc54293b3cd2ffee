#pragma once
// The lines of a text held whole in memory, with the rules of TextInputStream::ReadLine: lines
// end at LF, CRLF or a lone CR, the line end is not part of the line, and a final line end makes
// no extra empty line (an empty text has no line at all). Each line is a view into the text,
// which must outlive it, so a reader that goes over a large file twice copies nothing.
// Standard C++ only, in the platform's namespace like the text functions beside it.

#include <cstddef>
#include <string_view>

namespace platform {

class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}

    // The next line into `line`; false (and `line` left alone) after the last one.
    bool Next(std::string_view& line)
    {
        if (position_ >= text_.size())
            return false;
        std::size_t end = position_;
        while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r')
            ++end;
        if (end == text_.size()) {
            line = text_.substr(position_);
            position_ = end;
            return true;
        }
        line = text_.substr(position_, end - position_);
        position_ = end + 1;
        if (text_[end] == '\r' && position_ < text_.size() && text_[position_] == '\n')
            ++position_;
        return true;
    }

    // Back to the first line.
    void Rewind() { position_ = 0; }

    bool AtEnd() const { return position_ >= text_.size(); }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace platform
