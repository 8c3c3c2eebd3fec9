#pragma once
// The developer inputs page of a strategy: the engine's switches and constants of its
// clsDevInputs in one grid, grouped by the categories the document lists, each value written
// back as it is edited (arrays as their elements separated by commas). No unit selectors, no
// refresh from the model: the grid is built each time an object is bound.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsDevInputs.h"

namespace kestravo3 {

class frm_DevInputs : public ChildForm {
public:
    explicit frm_DevInputs(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_DevInputs"; }
    void SetLocationTitle() override;

    // Keeps the object (no events are followed) and builds the grid from it.
    void setClsDevInputs(std::shared_ptr<kv3dom::clsDevInputs> inputs);
    const std::shared_ptr<kv3dom::clsDevInputs>& clsDevInputs() const { return inputs_; }

    OVIGrid::OVIGrid& grdInputs() const;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    void Form_FontScaled() override;

private:
    void BuildGrid();
    void SetHelpFont();
    int32_t idOfRow(int32_t row) const;
    void grdInputs_AfterEdit(int32_t row, const std::string& value);

    std::shared_ptr<kv3dom::clsDevInputs> inputs_;
};

}  // namespace kestravo3
