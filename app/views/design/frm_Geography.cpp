/*
 * Lets the user place a project's site on a map and see which weather stations then serve it.
 * Form_Load builds the controls, the map and the station list, and setClsEnvironment needs them in
 * place before it binds a project. A new site comes from a map click or from the coordinate boxes;
 * both paths ask about hourly data first and meet in SetSite, which writes the coordinates to the
 * environment and has it find stations. Change events bring the results back to the boxes, the
 * list and shapes_. mapEnv_AfterDraw paints the markers from that stored state.
 */
#include "app/views/design/frm_Geography.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include <filesystem>
#include <set>

#include "app/frame/services/ProgramState.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_ListView.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/inputs/clsWSList.h"
#include "model/inputs/clsWeatherStation.h"
#include "platform/automation/Format.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListView.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/MousePointer.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/SystemPath.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/PathText.h"

namespace kestravo3 {

namespace {

using platform::forms::ComboBox;
using platform::forms::TextBox;
using platform::map::MapMouseIcon;
using platform::map::MapPoint;
using platform::map::MapRecordset;
using platform::map::MapShape;
using platform::map::MapSymbol;
namespace e = kv3dom;

constexpr int kDesignWidth = 7044;
constexpr int kDesignHeight = 5784;
constexpr int kMapTop = 1980;
constexpr float kMinWidth = 7044;
constexpr float kMinHeight = kMapTop + 2900;

// Positions are in twips, and a row that names a parent is placed relative to it: txtLatitude at
// 1020 inside Frame1 at 4152 stands 5172 from the form's left edge.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Frame1", -1, ControlKind::Frame, nullptr, 4152, 60, 2892, 1872, "Selected Location"},
    {"Label1", 0, ControlKind::Label, "Frame1", 120, 270, 852, 252, "Latitude:", kTransparent},
    {"txtLatitude", -1, ControlKind::TextBox, "Frame1", 1020, 240, 792, 288},
    {"Label2", 0, ControlKind::Label, "Frame1", 1920, 270, 852, 252, "degrees", kTransparent},
    {"Label1", 1, ControlKind::Label, "Frame1", 120, 690, 852, 252, "Longitude:", kTransparent},
    {"txtLongitude", -1, ControlKind::TextBox, "Frame1", 1020, 660, 792, 288},
    {"Label2", 1, ControlKind::Label, "Frame1", 1920, 690, 852, 252, "degrees", kTransparent},
    {"Label1", 2, ControlKind::Label, "Frame1", 120, 1110, 852, 252, "Elevation:", kTransparent},
    {"txtElevation", -1, ControlKind::TextBox, "Frame1", 1020, 1080, 792, 288, nullptr, kLocked},
    {"cboUnits", -1, ControlKind::ComboBox, "Frame1", 1920, 1080, 852, 288},
    {"btnSet", -1, ControlKind::CommandButton, "Frame1", 1020, 1440, 1752, 372, "&Set Location"},
};
// Placed by code: the station list and the map's container (which the form stretches).
constexpr platform::forms::TwipRect kStationList{120, 96, 3936, 1872};
// The map starts at 1980, just below the station list, which ends at 96 + 1872 = 1968.
constexpr platform::forms::TwipRect kMapBox{120, kMapTop, 6912, 3972};

// The map's layers, added in this order (each on top of the ones before).
struct LayerRow {
    const char* file;  // under the layer folder
    const char* name;
    MapSymbol symbol;
    bool emptyTag;
};
// The order of the rows matters beyond drawing: AddStationShape fetches the station layer by
// position 0, not by name, so the stations must stay the last row and thus the topmost layer.
const LayerRow kLayers[] = {
    {"counties/counties.dbf", "CountyLayer", {8164689, 2, 0, 0}, false},
    {"states/states.dbf", "StateLayer", {0, 0, 0, 2}, false},
    {"interstates/InterstateSystem.shp", "InterstateLayer", {12632256, 2, 0, 0}, false},
    {"ws/wstation.dbf", "WSLayer", {255, 1, 1, 0}, true},
};

// Fields of the station layer's records, by position.
constexpr int kFieldName = 10;
// The id is read from a found record by this position, but FindEqual searches by the field's name,
// so this and kStationIdField must point at the same field.
constexpr int kFieldStationId = 12;
constexpr int kFieldState = 13;
constexpr const char* kStationIdField = "STATIONID";
// The share of the features' width and height left free on each side by zoom to fit.
constexpr double kFitMargin = 0.04;

constexpr int kPropLatitude = e::sLatitude, kPropLongitude = e::sLongitude, kPropElevation = e::sElevation;
// Unit numbers as the environment takes them in SetUnit. The unit texts are looked up with one
// less, so feet is 2 here and 1 there.
constexpr int32_t kUnitFeet = 2, kUnitMetres = 7;
constexpr int kWeightColumn = 2;
constexpr int32_t kBusyPage = 108;
// The other direction, ascending, is written as a plain 0 where the list is first sorted by
// station name.
constexpr int kSortDescending = 1;

// The marker colours (OLE 0x00BBGGRR).
constexpr int32_t kYellow = 65535, kGreyGreen = 8421440, kCyan = 16776960;

// First letter of each word upper case, the rest lower case (words end at white space).
QString properCase(const std::string& text) {
    QString out = QString::fromStdString(text).toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter()) c = c.toUpper();
        // Only white space starts a new word, and the mark is dropped after one character even if
        // that was no letter: "ST. LOUIS" becomes "St. Louis", but "(AFB)" becomes "(afb)".
        start = c.isSpace();
    }
    return out;
}

// The weight column's text: the per cent, right-aligned in three characters.
QString weightText(float weight) {
    // The padding makes text order agree with number order. Weights of 1, 0.25 and 0.05 give
    // "100", " 25" and "  5", which sort correctly as text; unpadded, "5" would rank above "25".
    return QString::fromStdString(platform::automation::Format(Variant(weight * 100.0), "0")).rightJustified(3, ' ');
}

// Draws a small triangle on a transparent ground. Pixel rows count downwards, so the shape with
// its single point at y = 3 points up and stands for ascending.
QIcon sortIcon(bool descending) {
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(96, 96, 96));
    const QPointF up[] = {{6, 3}, {10, 9}, {2, 9}};
    const QPointF down[] = {{2, 3}, {10, 3}, {6, 9}};
    painter.drawPolygon(descending ? down : up, 3);
    return QIcon(p);
}

}  // namespace

const char* const frm_Geography::kWeatherDataQuestion =
    "Changing the geographic location will invalidate hourly weather data in your Strategies.\r\n"
    "Do you want the hourly weather data in all Strategies to be updated?";

frm_Geography::frm_Geography(QWidget* parent) : ChildForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, parent) {}

frm_Geography::~frm_Geography() = default;

void frm_Geography::SetLocationTitle() { SetLocationLabel("Geography"); }

QWidget& frm_Geography::picMap() const { return *picMap_; }

// Runs at load and again after a font change. Placing the map container puts it back at its design
// size, so Form_Resize must follow to stretch it to the form again. Until both widgets exist there
// is nothing to place.
void frm_Geography::placeCodeControls() {
    if (!stations_ || !picMap_) return;
    placeDesigned(*stations_, kStationList);
    placeDesigned(*picMap_, kMapBox);
    Form_Resize();
}

void frm_Geography::Form_FontScaled() { placeCodeControls(); }

// The order counts: the list and the map must exist before they are filled, and the event handlers
// are connected last, so that filling the unit box or loading layers does not run them on a
// half-built form.
void frm_Geography::Form_Load() {
    layoutControls(kControls);
    picMap_ = new QWidget(this);
    picMap_->setObjectName("picMap");
    QWidget& box = *picMap_;
    box.setAutoFillBackground(true);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, QColor(132, 193, 255));
    box.setPalette(palette);
    map_ = new platform::map::MapControl(&box);
    map_->setObjectName("mapEnv");
    map_->setGeometry(box.contentsRect());
    // The map is a child of the coloured container and does not follow its size by itself;
    // eventFilter watches the container and resizes the map with it.
    box.installEventFilter(this);

    stations_ = new platform::forms::ListView(this);
    stations_->setObjectName("lvStations");
    stations_->setColumnHeaders({"Station", "State", "Weight (%)"});
    placeCodeControls();
    stations_->show();
    box.show();

    FillStationList();
    InitMapLayers();
    shapes_ = std::make_unique<colMapShapes>();

    auto& units = *control<ComboBox>("cboUnits");
    // The unit texts come from the application when there is one, else from the shared state. With
    // neither, the plain "ft" and "m" are used, so the box has its two entries in each case.
    const auto definitions = gApplication ? gApplication->clsDefinitions() : e::sharedState().definitions;
    units.addItemWithData(definitions ? QString::fromStdString(definitions->sUnitText(kUnitFeet - 1)) : "ft",
                          kUnitFeet);
    units.addItemWithData(definitions ? QString::fromStdString(definitions->sUnitText(kUnitMetres - 1)) : "m",
                          kUnitMetres);
    // The first icon is for ascending and the second for descending, matching the sort order
    // values 0 and 1.
    stations_->setColumnHeaderIcons({sortIcon(false), sortIcon(true)});

    // One handler serves both the click and the change event of the box. The unit is taken from
    // the item's data, not its text, so translated or altered unit texts do no harm.
    const auto unitChanged = [this] {
        WriteBack wb(*this);
        if (!wb || !mo_Environment) return;
        auto& combo = *control<ComboBox>("cboUnits");
        mo_Environment->SetUnit(kPropElevation, combo.itemDataAt(combo.listIndex()), true);
    };
    on(&units, &ComboBox::clickEvent, "cboUnits_Click", unitChanged);
    on(&units, &ComboBox::change, "cboUnits_Change", unitChanged);
    on(control<QPushButton>("btnSet"), &QPushButton::clicked, "btnSet_Click", [this] { btnSet_Click(); });
    QObject::connect(stations_, &platform::forms::ListView::columnClick, this, [this](int column) {
        handle("lvStations_ColumnClick", [&] { SortByColumnClick(*stations_, column); });
    });
    QObject::connect(map_, &platform::map::MapControl::MouseDown, this, [this](int button, int, double x, double y) {
        handle("mapEnv_MouseDown", [&] { mapEnv_MouseDown(button, x, y); });
    });
    QObject::connect(map_, &platform::map::MapControl::MouseMove, this, [this](int, int, double x, double y) {
        handle("mapEnv_MouseMove", [&] { mapEnv_MouseMove(x, y); });
    });
    QObject::connect(map_, &platform::map::MapControl::MouseUp, this, [this](int button, int, double x, double y) {
        handle("mapEnv_MouseUp", [&] { mapEnv_MouseUp(button, x, y); });
    });
    QObject::connect(map_, &platform::map::MapControl::AfterDraw, this,
                     [this] { handle("mapEnv_AfterLayerDraw", [&] { mapEnv_AfterDraw(); }); });
}

void frm_Geography::Form_Unload() {
    // The bindings are released before the shapes go. A map redraw can still arrive afterwards,
    // which is why mapEnv_AfterDraw tests shapes_ first.
    mo_colWeatherStations.release();
    mo_Environment.release();
    shapes_.reset();
}

void frm_Geography::Form_Resize() {
    // A resize can come before Form_Load has made the container.
    if (!picMap_) return;
    QWidget& box = picMap();
    const auto place = platform::forms::geometryTwips(box);
    // Stretches the container from its fixed top left corner to the form's right and bottom edges.
    // The last two arguments are the smallest width and height it may shrink to.
    ResizeControl(box, static_cast<float>(platform::forms::pixelsToTwips(width()) - place.left),
                  static_cast<float>(platform::forms::pixelsToTwips(height()) - place.top), xMinWidth() - 300, 2800);
}

bool frm_Geography::eventFilter(QObject* watched, QEvent* event) {
    // Only the container's own resize is handled, and the event is still passed on, so the base
    // class sees it as usual.
    if (map_ && watched == map_->parent() && event->type() == QEvent::Resize)
        map_->setGeometry(static_cast<QWidget*>(watched)->contentsRect());
    return ChildForm::eventFilter(watched, event);
}

// --- the station list

void frm_Geography::FillStationList() {
    const auto list = gApplication ? gApplication->clsWSList() : e::sharedState().wsList;
    const auto hWnd = platform::forms::windowHandle(stations_);
    // Redrawing is off while the rows are added, so a long station list is painted once at the
    // end. Each path must reach the call that turns it on again.
    SetRedraw(hWnd, false);
    if (list) {
        for (int32_t i = 1; i <= list->iNumStations(); ++i) {
            // The row key must equal the station's sKey, because the weight and deselection code
            // finds rows by it. The id is trimmed since a padded one would give a different key.
            const QString id = QString::fromStdString(list->sStationID(i)).trimmed();
            const int item = stations_->addItem("WS" + id, QString::fromStdString(list->sDescription(i)));
            stations_->setSubItem(item, 1, QString::fromStdString(list->sState(i)));
        }
    }
    AutoSizeColumn(*stations_, 0);
    SetRedraw(hWnd, true);
}

// Resets only how the list looks; the selection in the environment's station collection is left
// alone. SetLVStationWeights writes bold type and weights again for the selected stations.
void frm_Geography::ClearStationMarks() {
    const auto hWnd = platform::forms::windowHandle(stations_);
    SetRedraw(hWnd, false);
    for (int i = 0; i < stations_->count(); ++i) {
        if (stations_->checked(i)) stations_->setChecked(i, false);
        stations_->setSubItem(i, kWeightColumn, QString());
        stations_->setBold(i, false);
    }
    SetRedraw(hWnd, true);
}

void frm_Geography::SetLVStationWeights() {
    handle("SetLVStationWeights", [this] {
        if (!mo_Environment) return;
        const auto stations = mo_Environment->colWeatherStations();
        for (int32_t i = 1; stations && i <= stations->Count(); ++i) {
            const auto station = stations->Item(Variant(i));
            // Unselected rows are passed over, not blanked. Their old weights must already have
            // been cleared by ClearStationMarks or by the deselection event.
            if (!station->bSelected()) continue;
            const int item = stations_->findKey(QString::fromStdString(station->sKey()));
            stations_->setSubItem(item, kWeightColumn, weightText(station->xWeight()));
            stations_->setBold(item, true);
        }
        // Sorting is switched off while the key and direction change and on again last, so the
        // list is ordered once, with the new weights and the heaviest station on top.
        stations_->setSorted(false);
        stations_->setSortKey(kWeightColumn);
        stations_->setSortOrder(kSortDescending);
        stations_->setSorted(true);
        ShowSortIcons(*stations_);
    });
}

// --- binding and refreshing

void frm_Geography::setClsEnvironment(std::shared_ptr<kv3dom::clsProjectEnv> environment) {
    // The environment is bound first because the station collection is taken from it. A null
    // environment gives a null collection, and LoadAllData then returns at once.
    bind(mo_Environment, std::move(environment), &frm_Geography::mo_Environment_DataChange,
         "mo_Environment_DataChange");
    mo_colWeatherStations.set(mo_Environment ? mo_Environment->colWeatherStations() : nullptr,
                              [this](const std::string& name, const Variant& vData, Variant&, const std::string& sKey) {
                                  handle("mo_colWeatherStations_DataChange",
                                         [&] { mo_colWeatherStations_DataChange(name, vData, sKey); });
                              });
    // Everything found or marked for the previous project is dropped before the new one is loaded,
    // or its markers would be painted on the new project's map.
    if (shapes_) shapes_->Clear();
    moSiteStation_.reset();
    moSitePoint_.reset();
    mousePoint_ = {};
    foundStations_ = {};
    foundCounties_ = {};
    zoomRectangle_.reset();
    if (map_->Layers().Count() > 2) map_->RefreshLayer(3);
    ClearStationMarks();
    // A newly bound project starts with the list in ascending order of station name; LoadAllData
    // changes this to weight order.
    stations_->setSorted(false);
    stations_->setSortKey(0);
    stations_->setSortOrder(0);
    stations_->setSorted(true);
    ShowSortIcons(*stations_);
    LoadAllData();
}

void frm_Geography::LoadAllData() {
    if (!mo_Environment) return;
    // Stays in force to the end of the method, so it also covers the selection made in the unit
    // box below.
    Refresh scope(*this);
    const int32_t n = mo_Environment->iNumProperties();
    // Property ids run from 1 to the count. Each value goes through the same RefreshProperty as a
    // later change event, so loading and editing show values alike.
    for (int32_t id = 1; id <= n; ++id) RefreshProperty(id, mo_Environment->GetPropValue(id), Variant());
    const auto stations = mo_Environment->colWeatherStations();
    for (int32_t i = 1; stations && i <= stations->Count(); ++i) {
        const auto station = stations->Item(Variant(i));
        // Stations already selected in the project get their markers back without the flash that a
        // new pick gets.
        if (station->bSelected()) AddStationShape(station->sStationID(), false);
    }
    mo_Environment->LoadEnvData();
    SetLVStationWeights();
    if (map_->Layers().Count() > 2) map_->RefreshLayer(3);
    SelectComboItemData(*control<ComboBox>("cboUnits"), mo_Environment->GetPropUDT(kPropElevation).iUnit);
    mo_Environment->CalcDailyData();
}

void frm_Geography::mo_Environment_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

MapPoint& frm_Geography::sitePoint() {
    // The point at control position 300, 300 is only a starting value, to be overwritten by the
    // coordinates. The result refers into moSitePoint_, so it must not be kept across a reset of
    // that member.
    if (!moSitePoint_) moSitePoint_ = map_->ToMapPoint(300, 300);
    return *moSitePoint_;
}

void frm_Geography::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    using platform::automation::Format;
    using platform::automation::IsNumeric;
    switch (iPropID) {
    case kPropLatitude:
        control<TextBox>("txtLatitude")->setText(QString::fromStdString(Format(vData, "###0.0")));
        // Latitude is the map's y and longitude its x. The box shows one decimal, so 39.7392
        // appears as 39.7 while the site point keeps the full value; a value that is not numeric
        // leaves the point as it was.
        if (IsNumeric(vData)) sitePoint().y = vData.toDouble();
        break;
    case kPropLongitude:
        control<TextBox>("txtLongitude")->setText(QString::fromStdString(Format(vData, "###0.0")));
        if (IsNumeric(vData)) sitePoint().x = vData.toDouble();
        break;
    case kPropElevation: control<TextBox>("txtElevation")->setText(QString::fromStdString(Format(vData, "0"))); break;
    default: break;
    }
}

void frm_Geography::AddStationShape(const std::string& sStationID, bool flash) {
    if (!mo_Environment || !map_->Layers().Item("WSLayer")) return;
    const auto shape = map_->Layers().Item(0)->FindEqual(kStationIdField, sStationID);
    // A station that the map layer does not contain gets no marker, though it can still be
    // selected and weighted.
    if (!shape) return;
    if (flash) map_->FlashShape(*shape);
    // Stored under the station id, not the list key, so the removal on deselection must use the id
    // as well.
    shapes_->Add(shape, sStationID);
}

void frm_Geography::mo_colWeatherStations_DataChange(const std::string& PropertyName, const Variant& vData,
                                                     const std::string& sKey) {
    if (PropertyName == "bSelected") {
        const auto station = mo_Environment->colWeatherStations()->Item(Variant(sKey));
        const std::string id = station->sStationID();
        if (vData.toBoolean()) {
            AddStationShape(id, true);
        } else {
            if (shapes_->Exists(id)) {
                shapes_->Remove(id);
                // When the last station marker goes, the site marker goes with it.
                if (shapes_->Count() == 0) {
                    moSitePoint_.reset();
                    moSiteStation_.reset();
                }
            }
            stations_->setSubItem(stations_->findKey(QString::fromStdString(sKey)), kWeightColumn, QString());
        }
        // While the environment is calculating, only the marker and row are updated. Otherwise the
        // weights are recalculated first, because the list shown next reads them.
        if (!mo_Environment->bCalculating()) {
            mo_Environment->RecalcWeights();
            SetLVStationWeights();
            mo_Environment->CalcMonthlyData();
            mo_Environment->CalcDailyData();
            map_->RefreshLayer(1);
        }
    }
    platform::system::yieldEvents();
}

// --- setting the site

int32_t frm_Geography::AskWeatherData() {
    namespace mb = platform::forms::msgbox;
    // Only the first project is asked for its strategies, and items count from 1, hence the test
    // of the count before Item(1).
    const auto projects = gApplication ? gApplication->Projects() : nullptr;
    const auto project = projects && projects->Count() > 0 ? projects->Item(Variant(int32_t{1})) : nullptr;
    const auto strategies = project ? project->colStrategies() : nullptr;
    // No is returned without asking: the caller goes on to set the site but skips the reload of
    // hourly data, as there is no strategy to hold any.
    if (!strategies || strategies->Count() < 1) return mb::No;
    platform::forms::MessageBoxRequest question;
    question.prompt = kWeatherDataQuestion;
    question.flags = mb::YesNoCancel | mb::Question;
    question.title = "Weather Data";
    return platform::forms::messageBox(question, this);
}

// The search radius is given in the map control's units and converted at the current zoom, so the
// catch area stays the same size on screen. A layer that was not loaded gives an empty result,
// which callers treat as nothing found.
MapRecordset frm_Geography::Identify(const char* layerName, const MapPoint& at, double controlUnits) const {
    const auto layer = map_->Layers().Item(layerName);
    if (!layer) return {};
    return layer->SearchByDistance(at, map_->ToMapDistance(controlUnits));
}

void frm_Geography::btnSet_Click() {
    const int32_t answer = AskWeatherData();
    // Cancel is handled before the site point is touched, so it leaves everything as it was.
    if (answer == platform::forms::msgbox::Cancel) return;
    // This is a reference to the stored point, so the two assignments move the site itself;
    // nullopt then tells SetSite that there is no other point to take over.
    MapPoint& site = sitePoint();
    site.x = platform::automation::Val(control<TextBox>("txtLongitude")->text().toStdString());
    site.y = platform::automation::Val(control<TextBox>("txtLatitude")->text().toStdString());
    SetSite(answer, site, std::nullopt);
}

void frm_Geography::SetSite(int32_t answer, const MapPoint& searchPoint, const std::optional<MapPoint>& newSite) {
    foundCounties_ = Identify("CountyLayer", searchPoint, 10);
    // A site needs a county within 10 control units, or a tooltip on the map. mapEnv_MouseMove
    // shows the tooltip only while the pointer is near a station, so a station just off the county
    // outlines can still be picked.
    if (foundCounties_.Count() == 0 && map_->ToolTipText().isEmpty()) return;
    platform::system::yieldEvents();
    // Must come before the new search: deselection events then find no shape to remove, and so do
    // not reach the code that resets the site point when the last shape goes.
    shapes_->Clear();
    moSiteStation_.reset();
    ClearStationMarks();
    if (newSite) moSitePoint_ = *newSite;
    if (mo_Environment) {
        // A copy, because each SetPropValue can raise a change event that writes to the stored
        // point while this code is still using it.
        const MapPoint site = sitePoint();
        mo_Environment->SetPropValue(kPropLatitude, Variant(Variant(site.y).toString()), -1);
        mo_Environment->SetPropValue(kPropLongitude, Variant(Variant(site.x).toString()), -1);
        // Needs both coordinates set, since the stations are sought around them. The weights are
        // shown only after this step.
        mo_Environment->FindWeatherStations();
    }
    SetLVStationWeights();
    if (moSitePoint_) {
        // If a station lies within 100 control units of the site, its shape is kept and marked in
        // place of the bare point.
        foundStations_ = Identify("WSLayer", *moSitePoint_, 100);
        if (foundStations_.Count() > 0)
            moSiteStation_ =
                map_->Layers().Item("WSLayer")->FindEqual(kStationIdField, foundStations_.Field(kFieldStationId));
    }
    map_->Refresh();
    // Only a Yes reloads the hourly data of the strategies; with No the site and its stations have
    // changed and the strategies keep their values.
    if (answer == platform::forms::msgbox::Yes) {
        platform::forms::setScreenMousePointer(platform::forms::MousePointer::Hourglass);
        if (gPopUp) {
            gPopUp->ShowResourcePage(kBusyPage);
            gPopUp->SetPopUpStatus("Updating Weather Data...");
        }
        ShowPopUp("Please wait...", false, 300, 200);
        // Lets the waiting window paint itself before the long load keeps the program busy.
        platform::system::yieldEvents();
        LoadHourlyDataAllStrategies();
        HidePopUp();
    }
    platform::forms::setScreenMousePointer(platform::forms::MousePointer::Default);
}

// --- the map: layers, tools, mouse and markers

void frm_Geography::InitMapLayers() {
    // The outer call adds the separator at the end, which is needed because each row's file name
    // is appended directly to this text.
    const std::string folder = platform::system::toSystemPath(ovutillib::pathtext::AddDirSep(
        ovutillib::pathtext::AddDirSep(gOptions ? gOptions->sEnvDataPath() : std::string()) + "Layers"));
    if (map_->isVisible()) {
        map_->setVisible(false);
        if (map_->Layers().Count() > 0) map_->Layers().Clear();
        map_->setVisible(true);
    } else {
        map_->Layers().Clear();
    }
    // A missing or unreadable file does not stop the others: its path and reason are collected,
    // and one message after the loop names them all.
    std::vector<std::string> problems;
    for (const LayerRow& row : kLayers) {
        const std::string file = folder + row.file;
        std::string error;
        if (!std::filesystem::exists(file)) {
            problems.push_back(file + " (not found)");
            continue;
        }
        auto layer = platform::map::MapLayer::open(file, error);
        if (!layer) {
            problems.push_back(file + " (" + error + ")");
            continue;
        }
        layer->Name = row.name;
        layer->Symbol = row.symbol;
        if (row.emptyTag) layer->Tag.clear();
        layer->Visible = true;
        map_->Layers().Add(std::move(layer));
    }
    ReportMissingLayers(problems);
    ZoomToFit();
}

void frm_Geography::ReportMissingLayers(const std::vector<std::string>& problems) {
    // Each file is named once while the program runs, not again for every project opened.
    static std::set<std::string> reported;
    std::string list;
    for (const std::string& problem : problems)
        if (reported.insert(problem).second) list += "\r\n" + problem;
    if (list.empty()) return;
    ovutillib::showMessageBox("The map cannot show these layers of the environment data:" + list +
                                  "\r\nPlease check the Environment Data Path in Options.",
                              platform::forms::msgbox::Exclamation, gsTitle);
}

void frm_Geography::ZoomToFit() {
    // Every layer's features with a margin around them, so that no outline lies on the edge.
    auto extent = map_->FullExtent();
    // A negative inset enlarges the extent on each side: a width of 100 gains 4 at the left and 4
    // at the right and becomes 108.
    extent.Inset(-kFitMargin * extent.Width(), -kFitMargin * extent.Height());
    map_->setExtent(extent);
}

void frm_Geography::ZoomOut() {
    auto extent = map_->Extent();
    // Adds 22 per cent on each side, so a width of 100 becomes 144. Zooming in takes the same
    // share off, giving 56, so one step out does not exactly undo one step in.
    extent.Inset(-0.22 * extent.Width(), -0.22 * extent.Height());
    map_->setExtent(extent);
    zoomRectangle_ = map_->Extent();
    platform::system::yieldEvents();
}

void frm_Geography::setMapIcon(MapMouseIcon icon) {
    // Called on mouse moves, so the pointer is set only when its icon really changes.
    if (!platform::map::holdsPointer(picMap(), icon)) platform::map::setCustomPointer(picMap(), icon);
}

void frm_Geography::setBButtonSelect(bool value) {
    // Setting one tool does not clear the others. If several are on, a mouse release tries select
    // before zoom in, and a press pans only while zoom in is off. Switching a tool off leaves its
    // icon until another is set.
    bButtonSelect_ = value;
    if (value) setMapIcon(MapMouseIcon::Select);
}

void frm_Geography::setBButtonZoomIn(bool value) {
    bButtonZoomIn_ = value;
    if (value) setMapIcon(MapMouseIcon::ZoomIn);
}

void frm_Geography::setBButtonPan(bool value) {
    bButtonPan_ = value;
    if (value) setMapIcon(MapMouseIcon::Pan);
}

void frm_Geography::setBButtonZoomOut(bool value) {
    bButtonZoomOut_ = value;
    if (value) ZoomOut();
}

void frm_Geography::setBButtonZoomFit(bool value) {
    bButtonZoomFit_ = value;
    if (value) ZoomToFit();
}

void frm_Geography::mapEnv_MouseDown(int button, double, double) {
    // Panning begins on the press because it follows the drag; select and zoom in act on the
    // release.
    if (button == 1 && bButtonPan_ && !bButtonZoomIn_) map_->Pan();
}

void frm_Geography::mapEnv_MouseMove(double x, double y) {
    // Kept for the release, where it serves as the point of the county search while the release
    // position itself becomes the site.
    mousePoint_ = map_->ToMapPoint(x, y);
    foundStations_ = Identify("WSLayer", mousePoint_, 100);
    if (foundStations_.Count() > 0) {
        // The custom pointer with the icon the container holds (the select icon when none yet).
        if (bButtonSelect_ || !platform::map::holdsCustomPointer(picMap())) setMapIcon(MapMouseIcon::Select);
        // Only the station name is recased, the state stays as stored: "DENVER" and "CO" give
        // "Denver, CO".
        map_->setToolTipText(properCase(foundStations_.Field(kFieldName)) + ", " +
                             QString::fromStdString(foundStations_.Field(kFieldState)));
        return;
    }
    // The text must be cleared away from stations, because SetSite takes any text left here as a
    // sign that a station is under the pointer.
    if (!map_->ToolTipText().isEmpty()) map_->setToolTipText(QString());
    if (!bButtonSelect_) return;
    // With the select tool, the pointer shows in advance whether a click would be accepted: the
    // select icon near a county, the default pointer elsewhere.
    foundCounties_ = Identify("CountyLayer", mousePoint_, 10);
    if (foundCounties_.Count() > 0) setMapIcon(MapMouseIcon::Select);
    else platform::map::setDefaultPointer(picMap());
}

void frm_Geography::mapEnv_MouseUp(int button, double x, double y) {
    if (button != 1) return;
    if (bButtonSelect_) {
        const int32_t answer = AskWeatherData();
        if (answer == platform::forms::msgbox::Cancel) return;
        SetSite(answer, mousePoint_, map_->ToMapPoint(x, y));
    } else if (bButtonZoomIn_) {
        const auto hWnd = platform::forms::windowHandle(map_);
        // Centring and zooming are two changes of the extent; with redrawing off they appear as
        // one step.
        SetRedraw(hWnd, false);
        // The clicked position is converted before CenterAt moves the map, since the same control
        // position would mean another place afterwards. The extent is read after centring, so the
        // even inset keeps the clicked point in the middle.
        const MapPoint centre = map_->ToMapPoint(x, y);
        map_->CenterAt(centre.x, centre.y);
        auto extent = map_->Extent();
        extent.Inset(0.22 * extent.Width(), 0.22 * extent.Height());
        map_->setExtent(extent);
        zoomRectangle_ = map_->Extent();
        platform::system::yieldEvents();
        SetRedraw(hWnd, true);
    }
}

void frm_Geography::mapEnv_AfterDraw() {
    if (!shapes_) return;
    // The markers are painted over the finished map and belong to no layer, so they must be drawn
    // again after each redraw. The largest goes first: sizes 10, 7 and 5 leave visible rings,
    // while the reverse order would hide the smaller ones. A site on a station is drawn with two
    // rings, a free point with three.
    if (moSiteStation_) {
        map_->DrawShape(*moSiteStation_, {kYellow, 0, 0, 10});
        map_->DrawShape(*moSiteStation_, {kGreyGreen, 0, 0, 7});
    } else if (moSitePoint_) {
        const MapShape site(platform::map::ShapeKind::Point, {*moSitePoint_});
        map_->DrawShape(site, {kYellow, 0, 0, 10});
        map_->DrawShape(site, {kGreyGreen, 0, 0, 7});
        map_->DrawShape(site, {kCyan, 0, 0, 5});
    }
    for (const auto& [id, shape] : *shapes_)
        if (shape) map_->DrawShape(*shape, {kYellow, 0, 2, 0});
}

}  // namespace kestravo3
