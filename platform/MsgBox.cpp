#include "platform/MsgBox.h"

#include "platform/Answerer.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QString>

#include <cstdio>

namespace platform {

namespace {

// Qt's message box copies its text only on Windows.
class MessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy) && detail::copyMessage(this)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

} // namespace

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
    MessageBox box(QApplication::activeWindow());
    box.setText(QString::fromStdString(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool detail::copyMessage(const QWidget* window)
{
    const auto* box = qobject_cast<const QMessageBox*>(window);
    if (!box)
        return false;
    QGuiApplication::clipboard()->setText(box->text());
    return true;
}

} // namespace platform
