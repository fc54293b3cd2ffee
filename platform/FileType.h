#pragma once
// A file type the program registers so that its file choosers can offer it as a filter.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class FileType {
public:
    std::string Name;       // the name the choosers are asked for, e.g. "text/plain"
    std::string Extensions; // name extensions, each with its leading point, separated by ";"
    std::string MacType;
    std::string MacCreator;
    std::string MimeType;
    bool Imported = false;
    std::string ConformsTo;
    std::string UTI;

    // Adds this type, as it is now, to the types the choosers know, under its Name; a type
    // registered earlier under the same Name is replaced.
    void Register() const;

    // The registered type of that name (matched exactly), or nothing.
    static std::optional<FileType> Find(std::string_view name);
    // The first registered type (by Name) whose UTI is `uti` ("public.text"), or nothing: how
    // code that does not know the program's type set finds one of its types.
    static std::optional<FileType> FindByUTI(std::string_view uti);
};

// The name filter of a file chooser asked for `typeName`, in QFileDialog's notation: the
// registered type's extensions, then every file, e.g.
// "text/plain (*.txt *.asc);;All files (*)". An unregistered name, or a type without extensions,
// gives "All files (*)" alone. Empty entries and spaces in Extensions are skipped; a missing
// leading point is tolerated.
std::string ChooserFilter(std::string_view typeName);

} // namespace platform
