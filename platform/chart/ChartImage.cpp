/*
 * Draws a chart into an image in memory and writes it out as PNG or JPEG. Export checks its
 * arguments, renders, converts the pixels for JPEG and then writes through a temporary file that
 * takes the target's place last. Rendering first makes sure that a graphical Qt application
 * exists, since text cannot be drawn without one.
 */
#include "platform/chart/ChartImage.h"

#include <QApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include "platform/chart/Chart.h"
#include "platform/chart/ChartRenderer.h"
#include "platform/system/SystemPath.h"

namespace platform::chart {

namespace {
// 96 / 0.0254 m is 3779.5, rounded to whole dots.
constexpr int DotsPerMeter96 = 3780;  // 96 dots per inch

bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}
}  // namespace

bool ensureGuiApplication() {
    // Qt allows one application object per process, so an existing one is kept and its kind
    // decides the result.
    if (QCoreApplication* app = QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(app) != nullptr;
    // A process without a display (a service, a test, CI) draws on the off-screen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "ov_chart";
    static char* argv[] = {name, nullptr};
    // Lives for the rest of the process; a widgets application, so charts can be shown as well.
    new QApplication(argc, argv);
    return true;
}

QImage renderImage(const Chart& chart, QSize size, bool transparent) {
    if (size.width() < 1 || size.height() < 1 || size.width() > MaxImagePixels || size.height() > MaxImagePixels)
        return {};
    if (!ensureGuiApplication()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(DotsPerMeter96);
    image.setDotsPerMeterY(DotsPerMeter96);
    // A new QImage holds uninitialised pixels, so it is filled even when transparent.
    image.fill(transparent ? QColor(Qt::transparent) : QColor(Qt::white));
    QPainter painter(&image);
    RenderOptions options;
    options.transparentBackground = transparent;
    renderChart(painter, chart, QRectF(QPointF(0, 0), QSizeF(size)), options);
    painter.end();
    return image;
}

bool exportImage(const Chart& chart, const std::string& path, ImageFormat format, QSize size,
                 const ImageOptions& options, std::string* error) {
    if (path.empty()) return fail(error, "no file name");
    // Tested before rendering so that a bad size gets its own message, not the one for a null
    // image.
    if (size.width() < 1 || size.height() < 1 || size.width() > MaxImagePixels || size.height() > MaxImagePixels)
        return fail(error, "image size out of range");
    if (format == ImageFormat::Jpeg && (options.quality < 1 || options.quality > 100))
        return fail(error, "JPEG quality must be 1 to 100");
    // JPEG has no alpha channel, so transparency is ignored there and the chart lies on white.
    QImage image = renderImage(chart, size, format == ImageFormat::Png && options.transparent);
    if (image.isNull()) return fail(error, "no graphical application to draw with");
    if (format == ImageFormat::Jpeg)
        image = image.convertToFormat(options.grayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB32);

    QSaveFile file(QString::fromStdString(platform::system::toSystemPath(path)));
    if (!file.open(QIODevice::WriteOnly)) return fail(error, file.errorString().toStdString());
    // The format is named here, so the extension of path does not choose it.
    QImageWriter writer(&file, format == ImageFormat::Jpeg ? "jpeg" : "png");
    if (format == ImageFormat::Jpeg) {
        writer.setQuality(options.quality);
        writer.setOptimizedWrite(options.optimize);
        writer.setProgressiveScanWrite(options.progressive);
    }
    if (!writer.write(image)) {
        // Drops the temporary file; a file already at path stays as it was.
        file.cancelWriting();
        return fail(error, writer.errorString().toStdString());
    }
    if (!file.commit()) return fail(error, file.errorString().toStdString());
    return true;
}

}  // namespace platform::chart
