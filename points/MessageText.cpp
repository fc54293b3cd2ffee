/*
 * Builds pieces of messages: a cell quoted as its first line, cut at a set number of UTF-8
 * characters, and a list joined as a sentence.
 */
#include "points/MessageText.h"

namespace MessageText {

std::string quoted(std::string_view cell)
{
    const std::size_t lineEnd = cell.find_first_of("\r\n");
    std::string_view line = cell.substr(0, lineEnd);
    std::size_t characters = 0;
    std::size_t at = 0;
    // A UTF-8 character starts at every byte that is not a continuation byte (10xxxxxx).
    for (; at < line.size(); ++at) {
        // characters++ == QuotedCharacters is true at the first byte of the 41st character, so
        // `at` stops just after the whole 40th character.
        if ((static_cast<unsigned char>(line[at]) & 0xC0) != 0x80 && characters++ == QuotedCharacters)
            break;
    }
    const bool cut = at < line.size() || lineEnd != std::string_view::npos;
    std::string text = "\"";
    text.append(line.substr(0, at));
    if (cut)
        text += "\xE2\x80\xA6"; // …
    text += '"';
    return text;
}

std::string joined(const std::vector<std::string>& items, std::string_view last)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? last : std::string_view(", ");
        text += items[i];
    }
    return text;
}

} // namespace MessageText
