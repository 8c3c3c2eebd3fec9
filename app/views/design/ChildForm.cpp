#include "app/views/design/ChildForm.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyle>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Frame.h"
#include "platform/forms/ListView.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/UpDown.h"
#include "platform/automation/Format.h"
#include "controls/grid/FlexGridView.h"
#include "controls/grid/OVIGrid.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

namespace forms = platform::forms;

const char* typeNameOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::TabButton:
    case ControlKind::CommandButton: return "CommandButton";
    case ControlKind::Label: return "Label";
    case ControlKind::TextBox:
    case ControlKind::MultiLineTextBox: return "TextBox";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::OptionButton: return "OptionButton";
    case ControlKind::Frame:
    case ControlKind::BorderlessFrame: return "Frame";
    case ControlKind::PictureBox: return "PictureBox";
    case ControlKind::UpDown: return "UpDown";
    case ControlKind::DatePicker: return "DTPicker";
    case ControlKind::Chart: return "Chart2D";
    case ControlKind::UnitSelector: return "ovUnitControl";
    case ControlKind::Grid: return "OVIGrid";
    }
    return "";
}

double designFontHeight() {
    // The forms were designed at the toolkit's 8-point sans serif: the platform's general font
    // at 8 points stands in for it.
    static const double height = [] {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPointSize(8);
        return QFontMetricsF(font).height();
    }();
    return height;
}

namespace {

// cmdTab: reports how the focus reached it.
class TabButton : public QPushButton {
public:
    TabButton(QWidget* parent, std::function<void(Qt::FocusReason)> onFocus)
        : QPushButton(parent), onFocus_(std::move(onFocus)) {
        setFocusPolicy(Qt::StrongFocus);
        setAutoDefault(false);
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QPushButton::focusInEvent(event);
        if (onFocus_) onFocus_(event->reason());
    }

private:
    std::function<void(Qt::FocusReason)> onFocus_;
};

// An option button of the graphical style: a push button that stays pressed while it is the
// selected option of its group, showing its picture (or caption).
class GraphicalOption : public forms::OptionButton {
public:
    using forms::OptionButton::OptionButton;
    QSize sizeHint() const override { return {0, 0}; }  // takes the designed size

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton o;
        o.initFrom(this);
        o.text = text();
        o.icon = icon();
        o.iconSize = iconSize();
        o.state |= (isChecked() || isDown()) ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
        p.drawControl(QStyle::CE_PushButton, o);
    }
};

bool growsWithCaption(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::OptionButton || kind == ControlKind::CheckBox ||
           kind == ControlKind::CommandButton;
}

}  // namespace

ChildForm::ChildForm(int designWidth, int designHeight, float minWidth, float minHeight, QWidget* parent)
    : QWidget(parent),
      designWidth_(designWidth),
      designHeight_(designHeight),
      minWidth_(minWidth),
      minHeight_(minHeight),
      controls_(this) {
    // An MDI child without border or buttons, placed by the main window.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    forms::resizeTwips(*this, designWidth_, designHeight_);
}

ChildForm::~ChildForm() {
    // The checks leave their boxes before the boxes go (a focused box loses its focus then).
    for (const auto& [box, check] : inputChecks_) {
        if (!box) continue;
        box->removeEventFilter(check);
        QObject::disconnect(box, nullptr, check, nullptr);
    }
}

float ChildForm::xMinWidth() const {
    return std::max(static_cast<float>(minWidth_ * scale_), static_cast<float>(controlsExtent().width()));
}
float ChildForm::xMinHeight() const {
    return std::max(static_cast<float>(minHeight_ * scale_), static_cast<float>(controlsExtent().height()));
}

void ChildForm::setMinimumTwips(float minWidth, float minHeight) {
    minWidth_ = static_cast<float>(minWidth / scale_);
    minHeight_ = static_cast<float>(minHeight / scale_);
}

void ChildForm::stretchToEdges(QWidget& control, float minWidth, float minHeight) {
    // At the form's minimum the control ends at the minimum's edges, where the main window's
    // scrolling still reaches it.
    const auto place = forms::geometryTwips(control);
    const auto within = [](float minimum, int start) {
        return minimum < 0 ? minimum : std::max(0.0f, minimum - start);
    };
    ResizeControl(control, static_cast<float>(forms::pixelsToTwips(width()) - place.left),
                  static_cast<float>(forms::pixelsToTwips(height()) - place.top), within(minWidth, place.left),
                  within(minHeight, place.top));
}

QSize ChildForm::controlsExtent() const {
    // The minimum size holds what the form shows: the edges of controls that grew past their
    // designed size (a caption wider than its label) or were moved along by one that grew, and,
    // at a font larger than the design's, of every shown control (the designed minimum was measured with the
    // controls at their designed places).
    int right = 0;
    int bottom = 0;
    const bool larger = scale_ > 1.0;
    for (const Placed& p : placed_) {
        if (!p.widget || p.widget->parentWidget() != this || !p.widget->isVisibleTo(this)) continue;
        if (p.kind == ControlKind::TabButton) continue;
        const QRect g = p.widget->geometry();
        const QRect designed =
            forms::toPixels({scaled(p.design.left), scaled(p.design.top), scaled(p.design.width + p.grownWidth),
                             scaled(p.design.height + p.grownHeight)});
        if (p.kind == ControlKind::Chart || p.kind == ControlKind::Grid) {
            // Stretched to the form's edges by the form (never below the minimum it gives them):
            // at a larger font, grown for its texts, or moved along by a grid that grew, their
            // designed size (and growth) from where they are.
            if (larger || p.grownWidth > 0 || p.grownHeight > 0 || g.x() > designed.x() + 1 ||
                g.y() > designed.y() + 1) {
                right = std::max(right, g.x() + designed.width());
                bottom = std::max(bottom, g.y() + designed.height());
            }
            continue;
        }
        if (larger || g.width() > designed.width() + 1) right = std::max(right, g.right() + 1);
        if (larger || g.height() > designed.height() + 1) bottom = std::max(bottom, g.bottom() + 1);
        // A control moved along to make room keeps its designed size beyond its new place.
        if (g.x() > designed.x() + 1) right = std::max(right, g.x() + designed.width());
        if (g.y() > designed.y() + 1) bottom = std::max(bottom, g.y() + designed.height());
    }
    return {forms::pixelsToTwips(right), forms::pixelsToTwips(bottom)};
}

QWidget* ChildForm::cmdTab() const { return controlWidget("cmdTab"); }

QWidget* ChildForm::controlWidget(std::string_view name, int index) const {
    const forms::FormControl* c = controls_.find(name, index);
    return c ? c->widget.data() : nullptr;
}

std::shared_ptr<OVIGrid::OVIGrid> ChildForm::grid(std::string_view name) const {
    for (const auto& [n, g] : grids_)
        if (n == name) return g;
    return nullptr;
}

std::shared_ptr<OVUnitControl::ovUnitControl> ChildForm::unitSelector(std::string_view name, int index) const {
    for (const auto& [row, selector] : selectors_)
        if (row.name == name && row.index == index) return selector;
    return nullptr;
}

void ChildForm::Load() {
    if (loaded_) return;
    loaded_ = true;
    scale_ = currentScale();
    Form_Load();
    forms::resizeTwips(*this, scaled(designWidth_), scaled(designHeight_));
    mbWriteBack = true;
}

void ChildForm::Unload() {
    handle("Form_Unload", [this] { Form_Unload(); });
    hide();
}

int ChildForm::scaled(int twips) const { return static_cast<int>(std::lround(twips * scale_)); }

void ChildForm::placeDesigned(QWidget& control, const forms::TwipRect& design) {
    forms::setGeometryTwips(control,
                            {scaled(design.left), scaled(design.top), scaled(design.width), scaled(design.height)});
}

void ChildForm::setDesignTop(QWidget& control, int top) {
    for (Placed& p : placed_) {
        if (p.widget != &control) continue;
        p.design.top = top;
        placeDesigned(control, p.design);
        growCaption(control, p.kind);
        return;
    }
}

void ChildForm::setDesignHeight(QWidget& control, int height) {
    for (Placed& p : placed_) {
        if (p.widget != &control) continue;
        p.design.height = height;
        placeDesigned(control, p.design);
        return;
    }
}

void ChildForm::placeByCode(QWidget& control, const forms::TwipRect& design, ControlKind kind) {
    for (Placed& p : placed_)
        if (p.widget == &control) {
            p.design = design;
            placeDesigned(control, design);
            return;
        }
    placed_.push_back({&control, design, kind});
    placeDesigned(control, design);
    if (kind == ControlKind::Grid) watchGridTexts(control);
}

int ChildForm::designTop(const QWidget& control) const {
    for (const Placed& p : placed_)
        if (p.widget == &control) return p.design.top;
    return 0;
}

double ChildForm::currentScale() const {
    const double h = QFontMetricsF(font()).height();
    const double d = designFontHeight();
    return d > 0 ? std::max(1.0, h / d) : 1.0;
}

void ChildForm::handle(const char* handlerName, const std::function<void()>& body) noexcept {
    try {
        body();
    } catch (...) {
        LogCurrentError(handlerName ? handlerName : "");
    }
}

void ChildForm::addInputCheck(forms::TextBox* box, PropertyRecordSource record) {
    addTextCheck(box, judgeAgainst(std::move(record)));
}

void ChildForm::addTextCheck(forms::TextBox* box, TextJudge judge) {
    if (!box || inputCheck(box)) return;
    inputChecks_.emplace_back(box, new InputCheck(*box, std::move(judge)));
}

InputCheck* ChildForm::inputCheck(const QObject* box) const {
    for (const auto& [b, check] : inputChecks_)
        if (b && b == box) return check;
    return nullptr;
}

void ChildForm::showStoredCell(OVIGrid::OVIGrid& grid, int32_t row, int32_t col, const Variant& value,
                               const char* format) {
    grid.flex().SetTextMatrix(row, col, format ? platform::automation::Format(value, format) : value.toString());
}

bool ChildForm::acceptsTyped(const QObject* box) {
    InputCheck* check = inputCheck(box);
    return !check || check->accepts();
}

bool ChildForm::selectorConverts(std::string_view name, int index) const {
    auto selector = unitSelector(name, index);
    return selector && selector->bConvert();
}

void ChildForm::onUnitChange(std::string_view name, int index, const char* handlerName,
                             std::function<void(int32_t)> body) {
    auto selector = unitSelector(name, index);
    if (!selector) return;
    selectorConnections_.push_back(selector->Change.connect(
        [this, handlerName, body = std::move(body)](int32_t unit) { handle(handlerName, [&] { body(unit); }); }));
}

void ChildForm::layoutControls(std::span<const ControlRow> rows) {
    for (const ControlRow& row : rows) {
        QWidget* parent = this;
        if (row.container) {
            parent = controlWidget(row.container, row.containerIndex);
            if (!parent) parent = this;
        }
        const QString caption = row.caption ? QString::fromUtf8(row.caption) : QString();
        QWidget* w = nullptr;
        std::shared_ptr<OVUnitControl::ovUnitControl> selector;
        switch (row.kind) {
        case ControlKind::TabButton:
            w = new TabButton(parent, [this](Qt::FocusReason r) { onTabButtonFocus(r); });
            break;
        case ControlKind::CommandButton: {
            auto* b = new QPushButton(caption, parent);
            b->setAutoDefault(false);
            w = b;
            break;
        }
        case ControlKind::Label: {
            auto* l = new QLabel(caption, parent);
            l->setTextFormat(Qt::PlainText);
            l->setAlignment(((row.flags & kAlignRight) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            l->setWordWrap(row.flags & kWordWrap);
            l->setAutoFillBackground(!(row.flags & kTransparent));
            w = l;
            break;
        }
        case ControlKind::TextBox: {
            auto* t = new forms::TextBox(parent);
            t->setTypingLimit(row.maxLength);
            if (row.flags & kAlignRight) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setReadOnly(row.flags & kLocked);
            t->setFrame(!(row.flags & kNoBorder));
            if (row.flags & kButtonFace) {
                QPalette p = t->palette();
                p.setColor(QPalette::Base, p.color(QPalette::Button));
                t->setPalette(p);
            }
            w = t;
            break;
        }
        case ControlKind::MultiLineTextBox: {
            auto* t = new forms::MultiLineTextBox(parent);
            t->setTypingLimit(row.maxLength);
            t->setVerticalScrollBar(row.flags & kVScroll);
            w = t;
            break;
        }
        case ControlKind::ComboBox: {
            auto* c = new forms::ComboBox(parent);
            c->setEditable(row.flags & kEditableCombo);
            w = c;
            break;
        }
        case ControlKind::CheckBox: w = new forms::CheckBox(caption, parent); break;
        case ControlKind::OptionButton:
            w = (row.flags & kGraphical) ? new GraphicalOption(caption, parent)
                                         : new forms::OptionButton(caption, parent);
            break;
        case ControlKind::Frame:
        case ControlKind::BorderlessFrame: {
            auto* f = new forms::Frame(parent);
            f->setTitle(caption);
            f->setBordered(row.kind == ControlKind::Frame);
            w = f;
            break;
        }
        case ControlKind::PictureBox: w = new QWidget(parent); break;
        case ControlKind::UpDown: w = new forms::UpDown(parent); break;
        case ControlKind::DatePicker: w = new forms::DatePicker(parent); break;
        case ControlKind::Chart: w = new platform::chart::ChartWidget(parent); break;
        case ControlKind::UnitSelector:
            selector = std::make_shared<OVUnitControl::ovUnitControl>();
            w = selector->widget();
            w->setParent(parent);
            break;
        case ControlKind::Grid: {
            auto g = std::make_shared<OVIGrid::OVIGrid>();
            w = g->widget();
            w->setParent(parent);
            grids_.emplace_back(row.name, std::move(g));
            break;
        }
        }
        if (!w) continue;
        w->setObjectName(QString::fromUtf8(row.name) + (row.index >= 0 ? QString("(%1)").arg(row.index) : QString()));
        if (row.flags & kDisabled) w->setEnabled(false);
        if (row.flags & kNoTabStop) w->setFocusPolicy(Qt::ClickFocus);
        if (row.flags & kBold) {
            QFont f = w->font();
            f.setBold(true);
            w->setFont(f);
        }
        w->setVisible(!(row.flags & kHidden));
        forms::FormControl entry{row.name, row.index, typeNameOf(row.kind), w};
        controls_.add(entry);
        if (selector) selectors_.emplace_back(entry, selector);
        placed_.push_back({w, {row.left, row.top, row.width, row.height}, row.kind});
        if (row.kind == ControlKind::Grid) watchGridTexts(*w);
    }
    applyScale();
}

void ChildForm::applyScale() {
    for (const Placed& p : placed_) {
        if (!p.widget) continue;
        placeDesigned(*p.widget,
                      {p.design.left, p.design.top, p.design.width + p.grownWidth, p.design.height + p.grownHeight});
        growCaption(*p.widget, p.kind);
    }
    scaleGrids();
    fitGrids();
    fitLists();
    makeRoom();
}

void ChildForm::fitLists() {
    // A list's columns widen to their heading and their rows' texts (a list scrolls sideways,
    // so the list itself keeps its width); columns the user or the form made wider stay so. The
    // rows are measured from the model, shown or not yet laid out alike.
    for (forms::ListView* list : findChildren<forms::ListView*>()) {
        QAbstractItemModel* model = list->model();
        if (!model) continue;
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        option.features |= QStyleOptionViewItem::HasDisplay;
        for (int c = 0; c < list->columnCount(); ++c) {
            if (list->isColumnHidden(c)) continue;
            int wanted = list->header()->sectionSizeHint(c);
            for (int r = 0; r < model->rowCount() && r < 500; ++r) {
                const QModelIndex index = model->index(r, c);
                const int indent = c == 0 && list->rootIsDecorated() ? list->indentation() : 0;
                wanted = std::max(wanted, list->itemDelegateForIndex(index)->sizeHint(option, index).width() + indent);
            }
            if (wanted > list->columnWidth(c)) list->setColumnWidth(c, wanted);
        }
    }
}

void ChildForm::fitToTexts() {
    // Nothing goes back to its designed place here (forms stretch and move controls by code):
    // captions, grids and lists' columns only grow, and their neighbours move along.
    const auto places = [this] {
        std::vector<QPoint> out;
        for (const Placed& p : placed_) out.push_back(p.widget ? p.widget->pos() : QPoint());
        return out;
    };
    const std::vector<QPoint> before = places();
    const QSizeF minimum(xMinWidth(), xMinHeight());
    for (const Placed& p : placed_)
        if (p.widget) growCaption(*p.widget, p.kind);
    const bool unscrolledGrew = fitGrids();
    fitLists();
    makeRoom();
    if ((!unscrolledGrew && places() == before) || !loaded_) return;
    // What the form stretches to its size by code follows the controls that moved; the main
    // window scrolls to a minimum that grew. (Only then: a form that sets a scrolling grid's
    // columns from the grid's width in Form_Resize would otherwise widen it again and again.)
    if (!gbScrolling) handle("Form_Resize", [this] { Form_Resize(); });
    if (QSizeF(xMinWidth(), xMinHeight()) != minimum) RefitShownForm(*this);
}

namespace {
// A hidden widget gets its resize event only when shown: delivered now, so that a grid's inner
// view has followed its surface's size when the pass measures it.
void followSize(QWidget& w) {
    if (!w.testAttribute(Qt::WA_PendingResizeEvent)) return;
    w.setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent resized(w.size(), QSize());
    QCoreApplication::sendEvent(&w, &resized);
}

// The inner grid's view of a grid's surface (the surface itself for a bare view).
OVIGrid::FlexGridView* gridViewOf(QWidget* surface) {
    if (auto* view = dynamic_cast<OVIGrid::FlexGridView*>(surface)) return view;
    return surface ? surface->findChild<OVIGrid::FlexGridView*>() : nullptr;
}
}  // namespace

void ChildForm::watchGridTexts(QWidget& surface) {
    // New texts in a grid are fitted once the present events have run (during a run, at most
    // once in each interval of the throttle and once at its end).
    OVIGrid::FlexGridView* view = gridViewOf(&surface);
    if (!view || !view->grid()) return;
    gridConnections_.push_back(view->grid()->CellsChanged.connect([this] {
        if (loaded_) fitThrottle_.request();
    }));
}

bool ChildForm::fitGrids() {
    bool unscrolledGrew = false;
    // Every row's texts widen their columns (and wrapped ones their rows). A grid whose columns
    // fitted beside its vertical scroll bar before goes on fitting: it widens by their growth.
    // A grid that cannot scroll one way (no scroll bar there) grows that way until its last
    // column or row shows whole. What a grid grew by is kept in designed twips for later font
    // changes; its neighbours move along (makeRoom).
    for (Placed& p : placed_) {
        OVIGrid::FlexGridView* view = p.kind == ControlKind::Grid ? gridViewOf(p.widget.data()) : nullptr;
        if (!view || !view->grid()) continue;
        OVIGrid::FlexGrid& g = *view->grid();
        const auto columnsPx = [&g] {
            int w = 0;
            for (int32_t c = 0; c < g.Cols(); ++c) w += g.colWidthPx(c);
            return w;
        };
        const auto rowsPx = [&g] {
            int h = 0;
            for (int32_t r = 0; r < g.Rows(); ++r) h += g.rowHeightPx(r);
            return h;
        };
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const bool scrollsAcross = g.ScrollBars() == 1 || g.ScrollBars() == 3;
        const bool scrollsDown = g.ScrollBars() == 2 || g.ScrollBars() == 3;
        const bool fitted = columnsPx() + 2 * g.framePx() + bar <= view->width();
        for (int32_t r = 0; r < g.Rows(); ++r) g.fitRowToText(r);
        if (!g.Redraw()) continue;
        QWidget& surface = *p.widget;
        followSize(surface);
        const int frames = 2 * g.framePx();
        // The room the cells want, with the bar of the other direction where it will show.
        const bool barDown = scrollsDown && rowsPx() + frames > view->height();
        int wantedWidth = columnsPx() + frames + (barDown || (fitted && scrollsDown) ? bar : 0);
        const bool barAcross = scrollsAcross && columnsPx() + frames + (barDown ? bar : 0) > view->width();
        const int wantedHeight = rowsPx() + frames + (barAcross ? bar : 0);
        const auto grow = [this](int& grown, int designed, int surfacePx, int wantedPx, int viewPx) {
            // The surface around the inner grid grows by what the inner grid lacks.
            const int surfaceWanted = surfacePx + wantedPx - viewPx;
            const int designedPx = forms::twipsToPixels(scaled(designed));
            grown =
                std::max(grown, static_cast<int>(std::ceil(forms::pixelsToTwips(surfaceWanted - designedPx) / scale_)));
        };
        // A grid its form stretched past the size given here (to the form's edge, by code) keeps
        // that size: grown, its far part and its scroll bar would leave the form, so its cells
        // scroll inside it, by a scroll bar it gets where it had none.
        const bool stretchedAcross = surface.width() > forms::twipsToPixels(scaled(p.design.width + p.grownWidth)) + 1;
        const bool stretchedDown = surface.height() > forms::twipsToPixels(scaled(p.design.height + p.grownHeight)) + 1;
        if (wantedWidth > view->width()) {
            if (!stretchedAcross && (!scrollsAcross || fitted))
                grow(p.grownWidth, p.design.width, surface.width(), wantedWidth, view->width());
            else if (!scrollsAcross) g.SetScrollBars(g.ScrollBars() | 1);
            unscrolledGrew = unscrolledGrew || !scrollsAcross;
        }
        if (!scrollsDown && wantedHeight > view->height()) {
            if (!stretchedDown) grow(p.grownHeight, p.design.height, surface.height(), wantedHeight, view->height());
            else g.SetScrollBars(g.ScrollBars() | 2);
            unscrolledGrew = true;
        }
        // Only a way it grew: a form may have made it smaller than designed the other way.
        QSize size = surface.size();
        if (p.grownWidth > 0)
            size.setWidth(std::max(size.width(), forms::twipsToPixels(scaled(p.design.width + p.grownWidth))));
        if (p.grownHeight > 0)
            size.setHeight(std::max(size.height(), forms::twipsToPixels(scaled(p.design.height + p.grownHeight))));
        if (size == surface.size()) continue;
        surface.resize(size);
        followSize(surface);
    }
    return unscrolledGrew;
}

void ChildForm::scaleGrids() {
    // A grid's designed column widths and row heights scale with the form's font as well: the
    // grids of the table and those a form made itself.
    for (auto* view : findChildren<QWidget*>())
        if (auto* v = dynamic_cast<OVIGrid::FlexGridView*>(view); v && v->grid()) v->grid()->setCellScale(scale_);
}

void ChildForm::makeRoom() {
    // Inside the containers first, then the containers that grew among their neighbours.
    pushNeighbours(Qt::Vertical);
    pushNeighbours(Qt::Horizontal);
    fitContainers();
    pushNeighbours(Qt::Horizontal);
}

void ChildForm::pushNeighbours(Qt::Orientation way) {
    // Within each container, in the order of the designed starts along the way: a control that
    // reaches past its designed far edge pushes every control designed beyond it that shares
    // some of its span across (as they stand) to its far edge plus the designed gap between the
    // two. Across, any control wider than its place; down, only a grid that grew and what it
    // pushed (forms lengthen controls to their bottom by code).
    const bool down = way == Qt::Vertical;
    const auto start = [down](const forms::TwipRect& r) { return down ? r.top : r.left; };
    const auto end = [down](const forms::TwipRect& r) { return down ? r.bottom() : r.right(); };
    const auto farEdge = [down](const QRect& g) { return (down ? g.bottom() : g.right()) + 1; };
    const auto apart = [down](const QRect& a, const QRect& b) {
        return down ? b.right() < a.left() || b.left() > a.right() : b.bottom() < a.top() || b.top() > a.bottom();
    };
    std::vector<const Placed*> order;
    for (const Placed& p : placed_)
        if (p.widget) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(),
                     [&](const Placed* a, const Placed* b) { return start(a->design) < start(b->design); });
    for (const Placed* a : order) {
        QWidget& wa = *a->widget;
        if (wa.isHidden() || a->kind == ControlKind::TabButton) continue;
        const bool pushes = down ? a->grownHeight > 0 || wa.y() > forms::twipsToPixels(scaled(a->design.top)) + 1
                                 : farEdge(wa.geometry()) > forms::twipsToPixels(scaled(end(a->design))) + 1;
        if (!pushes) continue;
        for (const Placed* b : order) {
            if (b == a || b->widget->parentWidget() != wa.parentWidget() || start(b->design) < end(a->design)) continue;
            QWidget& wb = *b->widget;
            if (apart(wa.geometry(), wb.geometry())) continue;
            const int wanted = farEdge(wa.geometry()) + forms::twipsToPixels(scaled(start(b->design) - end(a->design)));
            if (down && wb.y() < wanted) wb.move(wb.x(), wanted);
            if (!down && wb.x() < wanted) wb.move(wanted, wb.y());
        }
    }
}

void ChildForm::fitContainers() {
    // A container grows to keep its designed right and bottom margins around a control that
    // widened itself past its place (controls inside a frame are cut at the frame's edge).
    for (const Placed& c : placed_) {
        if (!c.widget || (c.kind != ControlKind::Frame && c.kind != ControlKind::BorderlessFrame &&
                          c.kind != ControlKind::PictureBox))
            continue;
        int designRight = 0, designBottom = 0, right = 0, bottom = 0;
        for (const Placed& p : placed_) {
            if (!p.widget || p.widget->parentWidget() != c.widget || !p.widget->isVisibleTo(c.widget)) continue;
            designRight = std::max(designRight, p.design.right());
            designBottom = std::max(designBottom, p.design.bottom());
            right = std::max(right, p.widget->geometry().right() + 1);
            bottom = std::max(bottom, p.widget->geometry().bottom() + 1);
        }
        const int width = right + forms::twipsToPixels(scaled(std::max(0, c.design.width - designRight)));
        const int height = bottom + forms::twipsToPixels(scaled(std::max(0, c.design.height - designBottom)));
        if (width > c.widget->width() || height > c.widget->height())
            c.widget->resize(std::max(width, c.widget->width()), std::max(height, c.widget->height()));
    }
}

void ChildForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scaleGrids();
    fitToTexts();  // the controls inside have taken their sizes and lists their items by now
}

void ChildForm::growCaption(QWidget& w, ControlKind kind) {
    int wanted = 0;
    if (growsWithCaption(kind)) {
        if (auto* l = qobject_cast<QLabel*>(&w); l && l->wordWrap()) return;
        wanted = w.sizeHint().width();
    } else if (kind == ControlKind::Frame) {
        // A frame's caption in its border, with the border's corners beside it.
        auto* frame = qobject_cast<forms::Frame*>(&w);
        if (!frame || frame->title().isEmpty()) return;
        const QFontMetrics fm(frame->font());
        wanted = fm.horizontalAdvance(frame->title()) + 2 * fm.averageCharWidth() + 4;
    } else if (kind == ControlKind::ComboBox) {
        // Every item of a list shows whole (its arrow and frame beside it).
        auto* combo = qobject_cast<QComboBox*>(&w);
        if (!combo || combo->count() == 0) return;
        QStyleOptionComboBox o;
        o.initFrom(combo);
        o.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, combo);
        const QFontMetrics fm(combo->font());
        int text = 0;
        for (int i = 0; i < combo->count(); ++i) text = std::max(text, fm.horizontalAdvance(combo->itemText(i)));
        wanted = combo->width() - field.width() + text + (combo->isEditable() ? 6 : 4);
    } else {
        return;
    }
    if (wanted > w.width()) w.resize(wanted, w.height());
}

void ChildForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange || !loaded_) return;
    const double s = currentScale();
    if (s == scale_) return;
    scale_ = s;
    applyScale();
    handle("Form_FontScaled", [this] { Form_FontScaled(); });
    // The designed places are back: what the form stretches to its size by code follows again.
    if (!gbScrolling) handle("Form_Resize", [this] { Form_Resize(); });
}

void ChildForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (gbScrolling || !loaded_) return;
    handle("Form_Resize", [this] { Form_Resize(); });
}

void ChildForm::onTabButtonFocus(Qt::FocusReason reason) {
    handle("cmdTab_GotFocus", [&] { HandleFormTab(bExternalTab_, GetFocusKey(reason)); });
}

bool ChildForm::focusNextPrevChild(bool next) {
    // The form's own chain, cmdTab first: the focus wraps within the form, so that passing the
    // last control (or, backwards, the first) lands on cmdTab, which hands it to the main window.
    std::vector<QWidget*> chain;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(this))
            continue;
        if (w->focusProxy()) continue;
        chain.push_back(w);
    }
    if (chain.empty()) return QWidget::focusNextPrevChild(next);
    QWidget* current = QApplication::focusWidget();
    while (current && current->focusProxy()) current = current->focusProxy();
    auto it = std::find(chain.begin(), chain.end(), current);
    if (it == chain.end()) {
        // The focus is inside a composite control (a part of a control): find its owner.
        for (QWidget* p = current; p && p != this; p = p->parentWidget()) {
            it = std::find(chain.begin(), chain.end(), p);
            if (it != chain.end()) break;
        }
    }
    if (it == chain.end()) return QWidget::focusNextPrevChild(next);
    const std::size_t i = static_cast<std::size_t>(it - chain.begin());
    const std::size_t n = chain.size();
    QWidget* target = chain[next ? (i + 1) % n : (i + n - 1) % n];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace kestravo3
