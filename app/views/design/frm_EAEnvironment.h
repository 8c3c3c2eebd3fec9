#pragma once
// The hourly environment page of both early-age strategy views: the 73 hourly values (hour 0,
// the start of construction, to hour 72) of one of the four weather variables of the
// strategy's clsEAEnvironment as a grid column and a chart curve, the construction date and
// start hour, the estimates from the project's weather stations, and the chart's editing modes
// (single point, highs and lows re-fitted with half-sine arcs, neighbours following a dragged
// temperature).
#include <array>
#include <memory>

#include "app/views/design/ChildForm.h"
#include "app/views/design/HourlyCurveEditing.h"
#include "model/inputs/clsEAEnvironment.h"

namespace platform::chart {
class Chart;
}

namespace kestravo3 {

class frm_EAEnvironment : public ChildForm {
public:
    explicit frm_EAEnvironment(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_EAEnvironment"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: stores the object, then InitControls and LoadAllData.
    void setClsEAEnvironment(std::shared_ptr<kv3dom::clsEAEnvironment> environment);
    const std::shared_ptr<kv3dom::clsEAEnvironment>& clsEAEnvironment() const { return mclsEAEnvironment.object(); }
    // The construction object of the early-age JPCP view: kept and given back, nothing else.
    void setClsEAConstruction(std::shared_ptr<platform::automation::Dispatch> construction) {
        construction_ = std::move(construction);
    }
    const std::shared_ptr<platform::automation::Dispatch>& clsEAConstruction() const { return construction_; }

    // The editing state, for the views' tests.
    std::shared_ptr<platform::chart::Chart> chart() const;
    int32_t selectedPoint() const { return miSelectedPoint; }
    int32_t selectedMarker() const { return miSelectedMarker; }
    const hourly::Values& hourlyValues() const { return mxHourly; }
    const std::array<int32_t, hourly::kHours>& markerCount() const { return miMarkerCount; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;

private:
    enum Mode { SinglePoint = 0, HighLow = 1, Neighbour = 2 };
    bool modeOn(Mode mode) const;
    int32_t shownVariable() const;

    void InitControls();
    void InitGrid();
    void SetValueHeading(int32_t variable);
    void FillValueColumn(int32_t variable, int32_t index);
    void PrepareChart();
    // The chart set up anew for the shown variable and unit: curve, time axis and markers.
    void RedrawCurve();
    void UpdatePlot(int32_t variable, int32_t point);
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void SelectVariable(int32_t v);
    void UpdateTimeAxis();
    void EstimateAll();
    void askToEstimate(const char* prompt);
    void mclsEAEnvironment_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);

    // The chart editing.
    void copySeries1();
    bool markerShown() const;
    void SelectPoint(int32_t p);
    void MarkHiLo();
    void ClearHiLo();
    void SyncMarkers();
    void RefitAroundMarker();
    void FitHalfSine(int32_t a, int32_t b, bool rising);
    void DragNeighbours(float xValue);
    // The neighbour mode's store of the whole curve, after a drag or a typed value.
    void StoreNeighbourTemperatures();
    void chartHourly_MouseMove(int button, double x, double y);
    void chartHourly_MouseUp(int button);
    void optTemp_Click(int index);

    // The write-backs and commands.
    void cboSelectedData_Click();
    void cboConstructionTime_Click();
    void dtpConstructionDate_Change();
    void grdHourly_AfterEdit(int32_t row, const Variant& newValue);
    void grdHourly_Updated();
    void unitControls_Change(int32_t iNewUnit);
    void cmdTools_Click(int index);

    Bound<kv3dom::clsEAEnvironment> mclsEAEnvironment;
    std::shared_ptr<platform::automation::Dispatch> construction_;
    int32_t miSelectedPoint = 0;
    int32_t miSelectedMarker = 0;
    hourly::Values mxHourly{};
    std::array<int32_t, hourly::kHours> miMarkerCount{};
    bool mbInMouseMove = false;
};

}  // namespace kestravo3
