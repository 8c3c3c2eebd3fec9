#pragma once
// The concrete properties page of both early-age strategy views: 28-day strength, modulus,
// shrinkage, thermal expansion and the strength coefficients of the strategy's clsPCC; in the
// early-age JPCP view the geometry's dowel switch shows or hides the compressive coefficients.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsPCC.h"

namespace kestravo3 {

class frm_PCCProperties : public ChildForm {
public:
    explicit frm_PCCProperties(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_PCCProperties"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The strategy's geometry (early-age JPCP view, before each clsPCC binding): from then on its
    // dowel switch reaches the form.
    void SetGeometry(std::shared_ptr<kv3dom::clsGeometry> geometry);
    // The binder: keeps the object, InitControls, LoadAllData.
    void setClsPCC(std::shared_ptr<kv3dom::clsPCC> pcc);
    const std::shared_ptr<kv3dom::clsPCC>& clsPCC() const { return mclsPCC.object(); }

    // 3: compressive coefficients shown, coefficient of variation hidden; else the reverse.
    void SetStrategyType(int32_t type);
    int32_t GetStrategyType() const { return iStrategyType_; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_FontScaled() override;
    void showEvent(QShowEvent* event) override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsPCC_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsGeometry_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void enableCoefficients(bool enabled);
    void enableCTE();
    void enableEntry(const char* box, int selector, const char* unitLabel, bool enabled);
    void showStrengthUnit(int32_t unit);
    void writeOptions(const char* options, std::initializer_list<int32_t> ids);
    void unitPCCProperties_Change(int index, int32_t iNewUnit);
    void setRelationFont();
    void keepRightColumnClear();

    Bound<kv3dom::clsPCC> mclsPCC;
    Bound<kv3dom::clsGeometry> mclsGeometry;
    int32_t iStrategyType_ = 0;
};

}  // namespace kestravo3
