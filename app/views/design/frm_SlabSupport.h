#pragma once
// The slab support page of both early-age strategy views: the material under the slab, the
// subgrade stiffness, the subbase and the axial restraint model of the strategy's
// clsSlabSupport, with the restraint curve the model draws on the form's chart.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsSlabSupport.h"

namespace kestravo3 {

class frm_SlabSupport : public ChildForm {
public:
    explicit frm_SlabSupport(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_SlabSupport"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: stores the object, InitPlot with the form's chart, InitControls, LoadAllData.
    void setClsSlabSupport(std::shared_ptr<kv3dom::clsSlabSupport> support);
    const std::shared_ptr<kv3dom::clsSlabSupport>& clsSlabSupport() const { return mclsSlabSupport.object(); }
    // Given by the views; the form does not depend on it.
    void setIStrategyType(int32_t) {}

    // The property each unit selector of unitSlabSupport stands for (-1 for another index).
    static int32_t propertyOfSelector(int index);
    // The restraint option last drawn (6, 7 or 8; 0 before the first).
    int32_t plottedRestraint() const { return miPlottedRestraint; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsSlabSupport_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void enableRestraintInputs(int32_t option);
    void setEnabled(const char* name, int index, bool enabled);
    std::shared_ptr<platform::chart::Chart> chart() const;

    Bound<kv3dom::clsSlabSupport> mclsSlabSupport;
    int32_t miPlottedRestraint = 0;
};

}  // namespace kestravo3
