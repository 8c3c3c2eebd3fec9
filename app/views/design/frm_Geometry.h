#pragma once
// The geometry page of both early-age strategy views: slab thickness, width, joint spacing,
// the existing slab of a bonded overlay and the desirable CRCP cracking characteristics of the
// strategy's clsGeometry, each with its unit selector; which rows show follows the strategy type.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsGeometry.h"

namespace kestravo3 {

class frm_Geometry : public ChildForm {
public:
    explicit frm_Geometry(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_Geometry"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: stores the object, InitControls (unit lists), LoadAllData.
    void setClsGeometry(std::shared_ptr<kv3dom::clsGeometry> geometry);
    const std::shared_ptr<kv3dom::clsGeometry>& clsGeometry() const { return mclsGeometry.object(); }

    // Stores the type and arranges the rows: 1 and 2 show the CRCP frame and hide the joint
    // spacing, 3 and 4 the other way round; 2 and 4 show the existing slab (2 in the joint
    // spacing's place); other values change nothing.
    int32_t iStrategyType() const { return iStrategyType_; }
    void setIStrategyType(int32_t type);

    // The property each unit selector of unitGeometry stands for (-1 for another index).
    static int32_t propertyOfSelector(int index);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_FontScaled() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsGeometry_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void showRow(int row, bool shown);
    bool showsCRCPFrame() const { return iStrategyType_ == 1 || iStrategyType_ == 2; }
    bool showsExistingSlab() const { return iStrategyType_ == 2 || iStrategyType_ == 4; }

    Bound<kv3dom::clsGeometry> mclsGeometry;
    int32_t iStrategyType_ = 0;
};

}  // namespace kestravo3
