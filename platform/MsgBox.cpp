#include "platform/MsgBox.h"

#include "platform/Answerer.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QString>
#include <QStyle>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

// Qt's message box grows as tall as its text, past the screen's edge and its own OK button; it cuts
// off a word wider than itself (a long path) unseen, takes seconds to lay out a megabyte, and
// copies its text only on Windows. This one shows as much of the beginning as fits the screen,
// ending in "…", breaks long words, and copies the whole text.
class MessageBox final : public QMessageBox {
public:
    MessageBox(QWidget* parent, QString text) : QMessageBox(parent), text_(std::move(text))
    {
        setTextFormat(Qt::PlainText);
        showUpTo(budget());
    }

    const QString& wholeText() const { return text_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy) && detail::copyMessage(this)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    // The box is visible by now but not yet on the screen, so its size can still be mended: Qt
    // sizes it to its text only while it is visible.
    void showEvent(QShowEvent* event) override
    {
        if (!event->spontaneous())
            fitToScreen();
        QMessageBox::showEvent(event);
    }

private:
    // The height the box may take below its title bar.
    int roomHeight() const
    {
        const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * fontMetrics().lineSpacing();
        return std::max(screen()->availableGeometry().height() - titleBar, 1);
    }

    // Where the text is cut, cheaply, at no more lines and characters than the screen could show.
    qsizetype budget() const
    {
        const QFontMetrics metrics = fontMetrics();
        const qsizetype lines = std::max(roomHeight() / std::max(metrics.lineSpacing(), 1), 1);
        const int width = screen()->availableGeometry().width();
        const qsizetype perLine = std::max(width / std::max(metrics.averageCharWidth(), 1), 1);
        qsizetype end = std::min(text_.size(), lines * perLine);
        qsizetype breaks = 0;
        for (qsizetype at = 0; at < end; ++at)
            if (text_[at] == u'\n' && ++breaks == lines)
                end = at;
        return end;
    }

    // Shows the text up to `end`. The box wraps lines at blanks only: a run of more than LongRun
    // characters without one (a path) gets a zero-width space every ten characters to break at.
    void showUpTo(qsizetype end)
    {
        end_ = std::clamp<qsizetype>(end, 0, text_.size());
        QString shown;
        shown.reserve(end_ + end_ / 8 + 1);
        qsizetype run = 0;
        for (qsizetype at = 0; at < end_; ++at) {
            const QChar c = text_[at];
            run = c.isSpace() ? 0 : run + 1;
            if (run > LongRun && run % 10 == 1)
                shown += QChar(0x200B);
            shown += c;
        }
        if (end_ < text_.size())
            shown += u'…';
        setText(shown);
    }

    // Shortens the text until the box fits the screen, by how far it overflows (wrapped lines make
    // the height hard to foresee; a few tries settle it).
    void fitToScreen()
    {
        showUpTo(end_); // sizes the box now that it is visible
        const int allowed = roomHeight();
        while (height() > allowed && end_ > 0)
            showUpTo(std::min(end_ - 1, static_cast<qsizetype>(static_cast<double>(end_) * allowed / height() * 0.9)));
    }

    static constexpr qsizetype LongRun = 40;
    QString text_;
    qsizetype end_ = 0;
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
    MessageBox box(QApplication::activeWindow(), QString::fromStdString(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool detail::copyMessage(const QWidget* window)
{
    const auto* box = qobject_cast<const QMessageBox*>(window);
    if (!box)
        return false;
    const auto* ours = dynamic_cast<const MessageBox*>(box);
    QGuiApplication::clipboard()->setText(ours ? ours->wholeText() : box->text());
    return true;
}

} // namespace platform
