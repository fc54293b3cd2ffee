/*
 * Implements Graphics by shifting every coordinate by the area's origin (x_, y_) before handing it
 * to the shared QPainter, so callers draw relative to their cell or canvas. Text is measured with
 * the painter's current font metrics. The file also has the list box's row-stripe helper and the
 * loading of pictures from Qt resources.
 */
#include "platform/Graphics.h"

#include "platform/Picture.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QWidget>

namespace platform {

Graphics::Graphics(QPainter& painter, int x, int y, int width, int height)
    : painter_(painter), x_(x), y_(y), width_(width), height_(height)
{
}

void Graphics::FillRect(int left, int top, int width, int height)
{
    // Only the origin moves; width and height pass through as given, so (0, 0, Width(), Height())
    // covers exactly the area.
    painter_.fillRect(x_ + left, y_ + top, width, height, QColor::fromRgb(foreColor_));
}

void PaintRowStripe(Graphics& g, std::int64_t row, Color even, Color odd)
{
    // Row 0 is even. A negative row gives a negative remainder (-3 % 2 is -1), so it takes the odd
    // colour.
    g.SetForeColor(row % 2 == 0 ? even : odd);
    g.FillRect(0, 0, g.Width(), g.Height());
}

void Graphics::ClearRect(int left, int top, int width, int height)
{
    // On a widget, its palette's background brush is used; on any other device, the painter's own
    // background.
    const auto* widget = dynamic_cast<const QWidget*>(painter_.device());
    painter_.fillRect(x_ + left, y_ + top, width, height,
                      widget ? widget->palette().brush(widget->backgroundRole()) : painter_.background());
}

void Graphics::DrawPicture(const Picture& picture, int left, int top)
{
    painter_.drawImage(x_ + left, y_ + top, picture.image());
}

std::shared_ptr<Picture> Picture::FromResource(const std::string& name)
{
    // The name is looked up as a Qt resource path (":/" + name). A missing or undecodable image
    // gives nullptr.
    QImage image(QStringLiteral(":/") + QString::fromStdString(name));
    if (image.isNull())
        return nullptr;
    return std::make_shared<Picture>(std::move(image));
}

void Graphics::DrawString(const std::string& text, int left, int baseline)
{
    // save/restore keeps the pen change from reaching later painting on the same painter.
    painter_.save();
    painter_.setPen(QColor::fromRgb(foreColor_));
    painter_.drawText(x_ + left, y_ + baseline, QString::fromStdString(text));
    painter_.restore();
}

int Graphics::StringWidth(const std::string& text) const
{
    return painter_.fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

int Graphics::TextHeight() const { return painter_.fontMetrics().height(); }

int Graphics::TextAscent() const { return painter_.fontMetrics().ascent(); }

} // namespace platform
