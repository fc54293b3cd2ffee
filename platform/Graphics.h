#pragma once
// A drawing context handed to paint events: a painter clipped to one area (a list-box cell, a
// canvas), with coordinates relative to that area's top-left corner.

#include <cstdint>
#include <string>

class QPainter;

namespace platform {

class Picture;

// A colour as &HRRGGBB.
using Color = std::uint32_t;

class Graphics {
public:
    // `painter` must outlive the Graphics; (x, y, width, height) is the area in painter coordinates.
    Graphics(QPainter& painter, int x, int y, int width, int height);

    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color color) { foreColor_ = color; }

    int Width() const { return width_; }
    int Height() const { return height_; }

    void FillRect(int left, int top, int width, int height);
    // Fills the rectangle with the background colour of what is painted (a canvas: its window's),
    // whatever ForeColor is.
    void ClearRect(int left, int top, int width, int height);
    // Draws the picture at its own size with its top-left corner at (left, top).
    void DrawPicture(const Picture& picture, int left, int top);

    // One line of UTF-8 text in ForeColor and the font of what is painted, the left end of its
    // baseline at (left, baseline).
    void DrawString(const std::string& text, int left, int baseline);
    // Width of that line in pixels, and the font's line height and ascent.
    int StringWidth(const std::string& text) const;
    int TextHeight() const;
    int TextAscent() const;

private:
    QPainter& painter_;
    int x_, y_, width_, height_;
    Color foreColor_ = 0x000000;
};

// A list box's row stripes: fills the whole area of `g` with `even` on even rows (the first) and
// `odd` on odd ones, for a CellBackgroundPaint handler that then has the cell's content drawn over
// it.
void PaintRowStripe(Graphics& g, std::int64_t row, Color even, Color odd);

} // namespace platform
