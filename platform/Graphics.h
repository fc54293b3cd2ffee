#pragma once
// A drawing context handed to paint events: a painter clipped to one area (a list-box cell, a
// canvas), with coordinates relative to that area's top-left corner.

#include <cstdint>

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
    // Draws the picture at its own size with its top-left corner at (left, top).
    void DrawPicture(const Picture& picture, int left, int top);

private:
    QPainter& painter_;
    int x_, y_, width_, height_;
    Color foreColor_ = 0x000000;
};

} // namespace platform
