#pragma once
// A picture decoded from the program's Qt resources.

#include <QImage>
#include <memory>
#include <string>

namespace platform {

class Picture {
public:
    // Loads a PNG from the program's resources (":/<name>"); nullptr when it cannot be loaded.
    static std::shared_ptr<Picture> FromResource(const std::string& name);
    explicit Picture(QImage image) : image_(std::move(image)) {}

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

} // namespace platform
