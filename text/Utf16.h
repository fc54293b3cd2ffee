#pragma once
// Text saved as UTF-16 without its byte-order mark: the reader cannot tell it from bytes, and
// returns it byte for byte (TextInputStream), so that every other byte of its ASCII letters,
// digits and separators is 0. The readers that go on to split such bytes find no layout, no
// separator or no number, and would blame the wrong thing; this look at the bytes lets them say
// what the file is. Standard C++ only, in the platform's namespace like the text functions.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace platform {

// Whether `bytes`, a file as read and not decoded, look like UTF-16 without a byte-order mark: of
// their first 4096 bytes (at least two), half or more of those at even offsets (big-endian), or of
// those at odd offsets (little-endian), are 0. UTF-8 text holds no 0 byte; UTF-16 holds one in
// every character of the first 256, the digits, separators and Latin letters of a point file.
inline bool LooksLikeUtf16WithoutMark(std::string_view bytes)
{
    constexpr std::size_t Looked = 4096;
    const std::size_t size = std::min(bytes.size(), Looked) / 2 * 2;
    if (size < 2)
        return false;
    std::array<std::size_t, 2> zeros{};
    for (std::size_t at = 0; at < size; ++at)
        if (bytes[at] == '\0')
            ++zeros[at % 2];
    const std::size_t ofEach = size / 2;
    return 2 * zeros[0] >= ofEach || 2 * zeros[1] >= ofEach;
}

} // namespace platform
