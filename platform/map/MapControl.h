#pragma once
// The map window: layers drawn with QPainter from the last to the first, an extent that keeps
// the window's aspect ratio, zooming by extent, interactive panning, conversions between control
// units (twips, 15 per pixel) and map units, a tooltip text, flashing a shape, and an after-draw
// event in which the owner draws its own shapes with DrawShape.
//
// Map units are degrees, drawn as a plain grid of longitude and latitude (north up).
#include <QColor>
#include <QPointF>
#include <QWidget>

#include <memory>
#include <optional>

#include "platform/map/MapLayer.h"

class QPainter;

namespace platform::map {

class MapControl : public QWidget {
    Q_OBJECT
public:
    explicit MapControl(QWidget* parent = nullptr);
    ~MapControl() override;

    MapLayers& Layers() { return layers_; }
    const MapLayers& Layers() const { return layers_; }

    // The extent shown: the one set, widened in one direction to the window's aspect ratio.
    MapRectangle Extent() const;
    void setExtent(const MapRectangle& extent);
    // The extent of every layer; setting it as the extent shows all of them.
    MapRectangle FullExtent() const { return layers_.extent(); }
    // The same extent size about a new centre.
    void CenterAt(double x, double y);
    // Starts interactive panning (from a mouse-down handler): until the button is released the
    // map follows the mouse.
    void Pan();
    bool panning() const { return panning_; }

    // Control units (twips from the window's top left) to map units.
    MapPoint ToMapPoint(double x, double y) const;
    double ToMapDistance(double controlUnits) const;
    // A map point in the window's pixels.
    QPointF toPixels(const MapPoint& p) const;

    // Draws again: everything, or after a change of one layer (position as in Layers).
    void Refresh();
    void RefreshLayer(int position);
    // Shows the shape highlighted for a moment.
    void FlashShape(const MapShape& shape);
    // Draws a shape with a symbol; only while the after-draw event runs (ignored elsewhere).
    void DrawShape(const MapShape& shape, const MapSymbol& symbol);

    QString ToolTipText() const { return toolTipText_; }
    void setToolTipText(const QString& text);

    // The colour drawn behind the layers; none (the default) lets the parent's background show.
    void setBackColor(std::optional<QColor> color);

    // How often the window was drawn (each draw raises AfterDraw once), and how often a redraw
    // was asked for (Refresh, RefreshLayer).
    int drawCount() const { return drawCount_; }
    int refreshCount() const { return refreshCount_; }

signals:
    // Buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x and y in control units.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    // After the layers are drawn: the owner's DrawShape calls are drawn on top.
    void AfterDraw();
    void ShapeFlashed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Pixels per map unit and the shown extent for the current window size.
    double scale() const;
    void drawLayer(QPainter& painter, const MapLayer& layer) const;
    void drawShapeWith(QPainter& painter, const MapShape& shape, const MapSymbol& symbol) const;

    MapLayers layers_;
    MapRectangle extent_{0, 1, 1, 0};
    bool panning_ = false;
    QPointF panFrom_;
    MapRectangle panExtent_;
    QPointF lastPress_;
    QString toolTipText_;
    std::optional<QColor> backColor_;
    std::optional<MapShape> flash_;
    QPainter* afterDrawPainter_ = nullptr;
    int drawCount_ = 0;
    int refreshCount_ = 0;
};

}  // namespace platform::map
