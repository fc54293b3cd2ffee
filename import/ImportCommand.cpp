// File > Import Data Table.
#include "mainwindow/Window1.h"

#include "import/ParseTextFileWindow.h"
#include "platform/Files.h"

#include <optional>

bool Window1::FileImportDataTable_Action()
{
    const std::optional<platform::FolderItem> file = platform::GetOpenFolderItem("text/plain");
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
