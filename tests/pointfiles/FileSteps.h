#pragma once
// The shared steps of the point-file window tests: files written and read as they are, and File >
// Open with its datum dialog answered; with them the expected coordinates these tests compare with.

#include "../points/Reference.h"
#include "mainwindow/SelectDatumDialog.h"
#include "mainwindow/Window1.h"
#include "platform/Testing.h"

#include <QFile>
#include <QString>

#include <string>

namespace reference {

// Writes `contents` to `path` as they are; false when that fails.
inline bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Queues the answers of the datum dialog: Okay on the datum of that index, or Cancel for -1.
inline void answerDatum(int index)
{
    platform::testing::queueModal([index](platform::Window& window) {
        auto& dialog = static_cast<SelectDatumDialog&>(window);
        if (index < 0) {
            dialog.PushButton2().Push();
            return;
        }
        dialog.PopupMenu1().SetListIndex(index);
        dialog.PushButton1().Push();
    });
}

// File > Open of `path`, the datum dialog answered with the datum of that index.
inline bool openFile(const QString& path, int datum = 0)
{
    platform::testing::queueChooser(path.toStdString());
    answerDatum(datum);
    return Window1::instance().RunMenuHandler("FileOpen");
}

} // namespace reference
