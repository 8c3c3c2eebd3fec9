#pragma once
// A recording double of the property scheme of the document model, for tests of child forms:
// a property table of n text properties (ids 1 to n) that records every GetPropValue,
// SetPropValue and SetUnit a form makes, stores and raises DataChange as the model does (only
// for a changed value), and changes values "from the model side" without being recorded.
#include <string>
#include <vector>

#include "model/core/PropertyTableObject.h"

namespace kestravo3::testing {

class RecordingObject : public kv3dom::PropertyTableObject {
public:
    struct Write {
        int32_t id;
        std::string value;
        int32_t index;
        bool operator==(const Write&) const = default;
    };
    struct UnitCall {
        int32_t id, unit;
        bool convert;
        bool operator==(const UnitCall&) const = default;
    };

    explicit RecordingObject(int32_t count) {
        properties_.resize(static_cast<std::size_t>(count) + 1);
        arrays_.resize(static_cast<std::size_t>(count) + 1);
        iNumProperties_ = count;
        for (auto& p : properties_) {
            p.iDataType = kv3dom::DataTypeString;
            p.vValue = Variant(std::string());
        }
    }

    Variant GetPropValue(int32_t id, std::optional<int32_t> index = std::nullopt) const override {
        reads.push_back(id);
        return PropertyTableObject::GetPropValue(id, index);
    }
    void SetPropValue(int32_t id, const Variant& value, std::optional<int32_t> index = std::nullopt) override {
        writes.push_back({id, value.toString(), index.value_or(-1)});
        if (failWrites) throw std::runtime_error("the model refused the value");
        PropertyTableObject::SetPropValue(id, value, index);
    }
    void SetUnit(int32_t id, int32_t unit, bool convert) override {
        units.push_back({id, unit, convert});
        propertyAt(id).iUnit = unit;
        raiseDataChange(id, PropertyTableObject::GetPropValue(id), nothing());
    }

    // A change made elsewhere (another form, a computation): stored and raised, not recorded.
    void changeFromModel(int32_t id, const std::string& value) {
        PropertyTableObject::SetPropValue(id, Variant(value));
    }
    // A DataChange for any id, as a class raises for event codes.
    void raiseFor(int32_t id, const Variant& value) { raiseDataChange(id, value, nothing()); }

    const platform::automation::MemberTable& memberTable() const override {
        static const platform::automation::MemberTable table("RecordingObject", {});
        return table;
    }

    mutable std::vector<int32_t> reads;
    std::vector<Write> writes;
    std::vector<UnitCall> units;
    bool failWrites = false;
};

}  // namespace kestravo3::testing
