#pragma once
// Off-screen drawing and image export of a chart that need not ever be shown. In a process that
// has no Qt application yet, the first call creates one on the off-screen platform when no
// display is set, so programs without a window (the document model) can export images too.
#include <string>

#include <QImage>
#include <QSize>

namespace platform::chart {

class Chart;

enum class ImageFormat { Png, Jpeg };

struct ImageOptions {
    int quality = 100;  // JPEG, 1 to 100
    bool grayscale = false;
    bool optimize = false;
    bool progressive = false;
    bool transparent = false;  // PNG
};

// A Qt application fit for drawing exists (created here when there was none). False when the
// process holds a non-graphical core application that cannot draw text.
bool ensureGuiApplication();

// The chart drawn at size (pixels), at 96 dots per inch. A null image when the size is not
// 1 to 20000 pixels a side or no application can be had.
QImage renderImage(const Chart& chart, QSize size, bool transparent = false);

// Writes the chart at size into path (replacing a file there only with a complete new file).
// Returns false, with the reason in *error when given, for a bad size, quality or path.
bool exportImage(const Chart& chart, const std::string& path, ImageFormat format, QSize size,
                 const ImageOptions& options = {}, std::string* error = nullptr);

}  // namespace platform::chart
