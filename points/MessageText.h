#pragma once
// Pieces of the messages the program shows. A message quotes what the user's file or table holds,
// and a cell can hold anything: a field note of 300 lines, a megabyte on one line. Every message
// quotes cells through `quoted`, so that it stays a few lines tall and comes at once.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace MessageText {

// How many characters of a cell a message quotes.
inline constexpr std::size_t QuotedCharacters = 40;

// The cell in double quotes as a message shows it: its first line only, at most QuotedCharacters
// characters (UTF-8 code points, never a byte of one cut apart), and "…" where the cell holds more.
// A cell that holds less is quoted whole: "40,7" gives "\"40,7\"".
std::string quoted(std::string_view cell);

// Items joined as a sentence lists them: "a", "a and b", "a, b and c"; `last` joins the last two
// (", or " for alternatives).
std::string joined(const std::vector<std::string>& items, std::string_view last = " and ");

} // namespace MessageText
