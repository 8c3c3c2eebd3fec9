#pragma once
// The monthly weather page of a JPCP project: the twelve monthly average rainfall values of the
// site (estimated from the picked stations or typed by the user) as a grid with their total and
// as the chart the project environment draws.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsProjectEnv.h"

namespace kestravo3 {

class frm_WeatherData : public ChildForm {
public:
    explicit frm_WeatherData(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_WeatherData"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: stores the object, InitControls (the unit selector), InitPlot with the
    // form's chart, LoadAllData.
    void setClsEnvironment(std::shared_ptr<kv3dom::clsProjectEnv> environment);
    const std::shared_ptr<kv3dom::clsProjectEnv>& clsEnvironment() const { return mo_Environment.object(); }

    // Enables (user-defined data) or greys the unit and the month cells.
    void EnableUserData(bool enabled);

    // The grid's total: the sum of the shown month texts (each formatted "0.0"; a text that is
    // no number is left empty and counts 0), in the general number format.
    struct GridFill {
        std::string months[12];
        std::string total;
    };
    static GridFill fillOf(const Variant (&values)[12]);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;

private:
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mo_Environment_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void FillGrid();
    void plot();
    std::shared_ptr<platform::chart::Chart> chart() const;

    Bound<kv3dom::clsProjectEnv> mo_Environment;
};

}  // namespace kestravo3
