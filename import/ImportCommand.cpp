// File > Import Data Table.
#include "mainwindow/Window1.h"

#include "import/ParseTextFileWindow.h"
#include "platform/FileType.h"
#include "platform/Files.h"

#include <optional>
#include <string>

namespace {

// The chooser lists the files that spreadsheets and GIS programs write columns to, all together:
// .csv and .tsv beside .txt, which the program's plain-text type has but those two not. Both
// cases, since choosers on some systems match names case by case.
const std::string& columnFileTypeName()
{
    static const std::string name = [] {
        platform::FileType type;
        type.Name = "Text and CSV files";
        type.Extensions = ".csv;.tsv;.txt;.CSV;.TSV;.TXT";
        type.Register();
        return type.Name;
    }();
    return name;
}

} // namespace

bool Window1::FileImportDataTable_Action()
{
    const std::optional<platform::FolderItem> file = platform::GetOpenFolderItem(columnFileTypeName());
    if (!file)
        return false;
    // A file that cannot be read has been reported; its window goes without being shown.
    if (!ParseTextFileWindow::instance().ParseTextFile(*file)) {
        ParseTextFileWindow::instance().Close();
        return true;
    }
    ParseTextFileWindow::instance().ShowModal();
    return true;
}
