/*
 * Holds the points of one plot as parallel x and y arrays of single precision, with axis limits
 * and a change event. Points arrive one at a time through AddPoint or the indexed setters, or as
 * whole arrays that are converted first. Sizing fills the arrays with default x values, and y
 * values come from xHoleValue_ where a point has no data yet. Only AddPoint and changed limits
 * raise DataChange, and only while bAllowEvents_ is set.
 */
#include "model/core/clsPlotData.h"

#include "model/core/mod_Utility.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

// Returns a reference, so the same range check serves reading and writing.
float& pointOf(std::vector<float>& values, int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= values.size())
        throw ComError(errors::SubscriptOutOfRange, "clsPlotData", "Subscript out of range");
    return values[static_cast<std::size_t>(index)];
}

}  // namespace

void clsPlotData::raise(const std::string& name, const Variant& value) const {
    if (bAllowEvents_) DataChange.raise(name, value, Variant());
}

void clsPlotData::letLimit(float& field, float value, const char* name) {
    // Setting the same value again is silent, which spares listeners needless events.
    if (field == value) return;
    // Stored before the event, so a listener that reads the limit back sees the new value.
    field = value;
    raise(name, Variant(value));
}

void clsPlotData::AddPoint(int32_t iIndex, float xXData, float xYData) {
    // An index past the last point is skipped without an error, but a negative one passes this
    // test and raises in pointOf.
    if (iIndex <= iNumPoints_ - 1) {
        pointOf(x_, iIndex) = xXData;
        pointOf(y_, iIndex) = xYData;
    }
    // Raised even when the index was past the end and nothing was stored.
    raise("AddPoint", Variant(iIndex));
}

// The cast only lets the const getter share pointOf; nothing is written through it.
float clsPlotData::xXData(int16_t Index) const { return pointOf(const_cast<std::vector<float>&>(x_), Index); }
void clsPlotData::setXXData(int16_t Index, float value) { pointOf(x_, Index) = value; }
float clsPlotData::xYData(int16_t Index) const { return pointOf(const_cast<std::vector<float>&>(y_), Index); }
void clsPlotData::setXYData(int16_t Index, float value) { pointOf(y_, Index) = value; }

// Starts the points afresh: n = 3 gives x 1, 2, 3 and every y the hole value. Zero or less changes
// only the count and leaves the arrays as they were.
void clsPlotData::setINumPoints(int32_t n) {
    iNumPoints_ = n;
    if (n <= 0) return;
    x_.assign(static_cast<std::size_t>(n), 0.0f);
    y_.assign(static_cast<std::size_t>(n), static_cast<float>(xHoleValue_));
    for (int32_t i = 0; i < n; ++i) x_[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
}

// The caller's array is itself converted to single precision. Its length becomes that of x_, while
// iNumPoints_ is not touched, so the count has to be set separately. Setting it afterwards through
// setINumPoints would overwrite these values.
void clsPlotData::SetXDataArray(tArray& values, int32_t iDataType) {
    ConvertArray(values, iDataType, DataTypeSingle);
    x_ = values.xSingle;
}

void clsPlotData::SetYDataArray(tArray& values, int32_t iDataType) {
    ConvertArray(values, iDataType, DataTypeSingle);
    y_ = values.xSingle;
}

// Changes the count while keeping the earlier points, unlike setINumPoints. x runs in quarter
// steps from index 0.
void clsPlotData::ResizePoints(int32_t n) {
    if (n <= 0) return;
    const int32_t old = iNumPoints_;
    const auto size = static_cast<std::size_t>(n);
    x_.resize(size, 0.0f);
    y_.resize(size, 0.0f);
    // Filling starts at the last old point, not after it. Going from 3 to 5 points keeps indexes 0
    // and 1 and gives indexes 2, 3 and 4 the x values 0.5, 0.75 and 1.0 with the hole value as y.
    const int32_t from = old > 0 ? old - 1 : 0;
    // With no earlier points, every y starts at 0 instead of the hole value.
    const float y = old > 0 ? static_cast<float>(xHoleValue_) : 0.0f;
    for (int32_t i = from; i < n; ++i) {
        x_[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.25f;
        y_[static_cast<std::size_t>(i)] = y;
    }
    iNumPoints_ = n;
}

const MemberTable& clsPlotData::memberTable() const {
    using C = clsPlotData;
    // Callers by name reach only the members listed here; the whole-array setters and ResizePoints
    // are for direct C++ calls.
    static const MemberTable table("clsPlotData", {
                                                      method<&C::AddPoint>("AddPoint"),
                                                      getter<&C::xMinX>("xMinX"),
                                                      letter<&C::setXMinX>("xMinX"),
                                                      getter<&C::xMinY>("xMinY"),
                                                      letter<&C::setXMinY>("xMinY"),
                                                      getter<&C::xMaxX>("xMaxX"),
                                                      letter<&C::setXMaxX>("xMaxX"),
                                                      getter<&C::xMaxY>("xMaxY"),
                                                      letter<&C::setXMaxY>("xMaxY"),
                                                      getter<&C::xXData>("xXData"),
                                                      letter<&C::setXXData>("xXData"),
                                                      getter<&C::xYData>("xYData"),
                                                      letter<&C::setXYData>("xYData"),
                                                      getter<&C::iNumPoints>("iNumPoints"),
                                                      letter<&C::setINumPoints>("iNumPoints"),
                                                      getter<&C::bAllowEvents>("bAllowEvents"),
                                                      letter<&C::setBAllowEvents>("bAllowEvents"),
                                                      getter<&C::xHoleValue>("xHoleValue"),
                                                      letter<&C::setXHoleValue>("xHoleValue"),
                                                  });
    return table;
}

}  // namespace kv3dom
