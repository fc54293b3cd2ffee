#include "platform/MsgBox.h"

#include "platform/Answerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdio>

namespace platform {

void MsgBox(const std::string& text)
{
    if (Answerer* answerer = Answerer::Installed()) {
        answerer->Message(text);
        return;
    }
    // Without an application object there is no screen to show it on; the text must still reach
    // someone rather than crash the program.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setText(QString::fromStdString(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace platform
