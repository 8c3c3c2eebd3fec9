#pragma once
// One x/y data series of Single values with its axis limits and hole value (the y value of a
// point without data); changes are announced through DataChange.
#include <cstdint>
#include <string>
#include <vector>

#include "model/core/PropertyRecords.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"

namespace kv3dom {

class clsPlotData : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;
    // DataChange (PropertyName, vData, vIndexes); vIndexes holds no object.
    platform::automation::Event<const std::string&, const Variant&, const Variant&> DataChange;

    // Sets point iIndex when it is below iNumPoints; raises DataChange ("AddPoint", iIndex)
    // in every case. A negative index raises Subscript out of range.
    void AddPoint(int32_t iIndex, float xXData, float xYData);
    float xMinX() const noexcept { return xMinX_; }
    void setXMinX(float value) { letLimit(xMinX_, value, "xMinX"); }
    float xMinY() const noexcept { return xMinY_; }
    void setXMinY(float value) { letLimit(xMinY_, value, "xMinY"); }
    float xMaxX() const noexcept { return xMaxX_; }
    void setXMaxX(float value) { letLimit(xMaxX_, value, "xMaxX"); }
    float xMaxY() const noexcept { return xMaxY_; }
    void setXMaxY(float value) { letLimit(xMaxY_, value, "xMaxY"); }
    // One value; an index outside the arrays raises Subscript out of range. The lets raise nothing.
    float xXData(int16_t Index) const;
    void setXXData(int16_t Index, float value);
    float xYData(int16_t Index) const;
    void setXYData(int16_t Index, float value);
    int32_t iNumPoints() const noexcept { return iNumPoints_; }
    // n > 0: n points anew, x = 1 to n and y the hole value; n <= 0 changes only the count.
    void setINumPoints(int32_t n);
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    void setBAllowEvents(bool value) noexcept { bAllowEvents_ = value; }
    double xHoleValue() const noexcept { return xHoleValue_; }
    void setXHoleValue(double value) noexcept { xHoleValue_ = value; }

    // For the classes of the model. The tArray's values, converted to Single (which fills its
    // Single array), become the x or y values; iNumPoints stays.
    void SetXDataArray(tArray& values, int32_t iDataType);
    void SetYDataArray(tArray& values, int32_t iDataType);
    // n > 0: n points; old points stay up to the old count - 1, the points from there on get
    // x = index x 0.25 and y the hole value (an empty series: y 0).
    void ResizePoints(int32_t n);
    std::vector<float> GetXArray() const { return x_; }
    std::vector<float> GetYArray() const { return y_; }
    void SetXArray(std::vector<float> values) { x_ = std::move(values); }
    void SetYArray(std::vector<float> values) { y_ = std::move(values); }

    const platform::automation::MemberTable& memberTable() const override;

private:
    void letLimit(float& field, float value, const char* name);
    void raise(const std::string& name, const Variant& value) const;

    float xMinX_ = 0, xMinY_ = 0, xMaxX_ = 0, xMaxY_ = 0;
    std::vector<float> x_, y_;
    int32_t iNumPoints_ = 0;
    double xHoleValue_ = 0;
    bool bAllowEvents_ = true;
};

}  // namespace kv3dom
