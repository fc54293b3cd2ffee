/*
 * Keeps one process-wide map of registered file types keyed by Name. Types are looked up by exact
 * name, or by a scan for a UTI, and a registered type's extensions become a QFileDialog filter
 * string.
 */
#include "platform/FileType.h"

#include "text/Text.h"

#include <map>

namespace platform {

namespace {

// A function-local static is built on first use, so registering from another file's static
// initialiser finds it ready; std::less<> lets find take a string_view without building a string.
std::map<std::string, FileType, std::less<>>& registry()
{
    static std::map<std::string, FileType, std::less<>> types;
    return types;
}

} // namespace

void FileType::Register() const
{
    registry().insert_or_assign(Name, *this);
}

std::optional<FileType> FileType::Find(std::string_view name)
{
    const auto& types = registry();
    const auto found = types.find(name);
    if (found == types.end())
        return std::nullopt;
    return found->second;
}

std::optional<FileType> FileType::FindByUTI(std::string_view uti)
{
    // The map is ordered by Name, so with shared UTIs the alphabetically first type wins.
    for (const auto& [name, type] : registry())
        if (type.UTI == uti)
            return type;
    return std::nullopt;
}

std::string ChooserFilter(std::string_view typeName)
{
    const std::string everything = "All files (*)";
    const auto type = FileType::Find(typeName);
    if (!type)
        return everything;
    std::string patterns;
    // The extensions ".txt; asc" give "*.txt *.asc": each entry is trimmed and loses one leading
    // point, and empty entries add nothing.
    for (const std::string& entry : Split(type->Extensions, ";")) {
        std::string extension = Trim(entry);
        if (!extension.empty() && extension.front() == '.')
            extension.erase(0, 1);
        if (extension.empty())
            continue;
        if (!patterns.empty())
            patterns += ' ';
        patterns += "*." + extension;
    }
    if (patterns.empty())
        return everything;
    return type->Name + " (" + patterns + ");;" + everything;
}

} // namespace platform
