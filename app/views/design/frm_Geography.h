#pragma once
// The geography page of a project: a map of the counties, states, interstates and weather
// stations with the site and the picked stations marked, the site's latitude, longitude and
// elevation, and the list of every station of the station database with the picked ones in bold
// with their weights. A click on the map with the select tool, or "&Set Location", sets the
// site; the project environment then picks, weights and loads the stations around it.
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/views/design/ChildForm.h"
#include "app/views/design/colMapShapes.h"
#include "model/inputs/clsProjectEnv.h"
#include "platform/forms/ListView.h"
#include "platform/map/MapControl.h"
#include "platform/map/MapMouseIcons.h"

namespace kestravo3 {

class frm_Geography : public ChildForm {
public:
    explicit frm_Geography(QWidget* parent = nullptr);
    ~frm_Geography() override;

    std::string formTypeName() const override { return "frm_Geography"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: the project's environment and its stations (see the source for the order).
    void setClsEnvironment(std::shared_ptr<kv3dom::clsProjectEnv> environment);
    const std::shared_ptr<kv3dom::clsProjectEnv>& clsEnvironment() const { return mo_Environment.object(); }

    // Rebuilds the map's layers from the options' environment data folder ("Layers" under it),
    // each only when its file is there, then zooms to fit.
    void InitMapLayers();

    // The map tools the toolbar sets. Select, zoom in and pan are modes (the map container takes
    // their mouse icon); zoom out and zoom to fit act each time they are set True.
    bool bButtonSelect() const { return bButtonSelect_; }
    void setBButtonSelect(bool value);
    bool bButtonZoomIn() const { return bButtonZoomIn_; }
    void setBButtonZoomIn(bool value);
    bool bButtonZoomOut() const { return bButtonZoomOut_; }
    void setBButtonZoomOut(bool value);
    bool bButtonZoomFit() const { return bButtonZoomFit_; }
    void setBButtonZoomFit(bool value);
    bool bButtonPan() const { return bButtonPan_; }
    void setBButtonPan(bool value);

    // For the view, the pictures and the tests.
    platform::map::MapControl& mapEnv() const { return *map_; }
    QWidget& picMap() const;
    platform::forms::ListView& lvStations() const { return *stations_; }
    const colMapShapes* mcolMapShapes() const { return shapes_.get(); }
    const std::optional<platform::map::MapPoint>& moSitePoint() const { return moSitePoint_; }
    const std::shared_ptr<const platform::map::MapShape>& moSiteStation() const { return moSiteStation_; }

    // The text of the question before a new site (asked only when the project has strategies).
    static const char* const kWeatherDataQuestion;

    // "&Set Location".
    void btnSet_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    void Form_FontScaled() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mo_Environment_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mo_colWeatherStations_DataChange(const std::string& PropertyName, const Variant& vData,
                                          const std::string& sKey);
    void FillStationList();
    void ClearStationMarks();
    void SetLVStationWeights();
    void AddStationShape(const std::string& sStationID, bool flash);
    platform::map::MapPoint& sitePoint();
    // The question of a new site: No without strategies, else the user's answer.
    int32_t AskWeatherData();
    // Setting the site: the county search at searchPoint, then the site (newSite, when given,
    // becomes the site point and is written to the environment).
    void SetSite(int32_t answer, const platform::map::MapPoint& searchPoint,
                 const std::optional<platform::map::MapPoint>& newSite);
    platform::map::MapRecordset Identify(const char* layerName, const platform::map::MapPoint& at,
                                         double controlUnits) const;
    // One message box naming the layer files not reported before (none when all are).
    void ReportMissingLayers(const std::vector<std::string>& problems);
    void ZoomToFit();
    void ZoomOut();
    void mapEnv_MouseDown(int button, double x, double y);
    void mapEnv_MouseMove(double x, double y);
    void mapEnv_MouseUp(int button, double x, double y);
    void mapEnv_AfterDraw();
    void setMapIcon(platform::map::MapMouseIcon icon);
    void placeCodeControls();

    Bound<kv3dom::clsProjectEnv> mo_Environment;
    Bound<kv3dom::colWeatherStations> mo_colWeatherStations;
    std::unique_ptr<colMapShapes> shapes_;
    std::optional<platform::map::MapPoint> moSitePoint_;
    std::shared_ptr<const platform::map::MapShape> moSiteStation_;

    // The map's state.
    bool bButtonSelect_ = false, bButtonZoomIn_ = false, bButtonZoomOut_ = false, bButtonZoomFit_ = false,
         bButtonPan_ = false;
    platform::map::MapPoint mousePoint_;
    platform::map::MapRecordset foundStations_, foundCounties_;
    std::optional<platform::map::MapRectangle> zoomRectangle_;

    QPointer<QWidget> picMap_;
    QPointer<platform::map::MapControl> map_;
    QPointer<platform::forms::ListView> stations_;
};

}  // namespace kestravo3
