#pragma once
// The range check of one strategy's inputs: every property with a range, scalar or element by
// element, tested in its range unit; the findings kept for the user.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/core/PropertyRecords.h"
#include "platform/automation/Dispatch.h"

namespace kv3dom {

// One finding; values and limits are in the property's own unit.
struct tKV3Validation {
    static constexpr std::string_view kRecordName = "tKV3Validation";
    std::string sSection;
    std::string sPropString;
    std::string sMin;
    std::string sMax;
    std::string sValue;
    std::string sUnits;
    std::string sReason;  // why the value cannot be used ("-4 in is below the minimum of 4 in")
};

// Two inputs of one section whose values keep an order: the first never above the second in
// a common unit (a minimum and its maximum, a start and its end). sRelation reads between the
// first's value and the second's label ("is above", "is after").
struct tOrderedInputs {
    std::string sSection;
    int32_t iFirst = 0;
    int32_t iSecond = 0;
    std::string sRelation;
};

// The strategy statuses that validation sets.
inline constexpr int32_t StatusValidated = 3;
inline constexpr int32_t StatusInvalid = 5;

class clsValidation : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;

    bool bValidated() const noexcept { return bValidated_; }
    // The date and time of the last validation (a Date; 0 before the first).
    platform::automation::Variant dValidationDate() const {
        return platform::automation::Variant::fromDate(dValidationDate_);
    }
    int32_t iNumItems() const noexcept { return static_cast<int32_t>(items_.size()); }
    // A copy of finding iIndex (from 0); outside the list Subscript out of range.
    tKV3Validation Item(int32_t iIndex) const;

    // For the strategy.
    void setBValidated(bool value) noexcept { bValidated_ = value; }
    void setDValidationDate(double value) noexcept { dValidationDate_ = value; }
    // n <= 0 erases the findings; a larger n resizes the list, keeping what it holds.
    void setINumItems(int32_t n);
    // Checks every property of the object (by member name: iNumProperties, GetPropUDT,
    // GetArrayUDT) that has a range and appends a finding for each value out of range: Long
    // strictly, Single with a tolerance of 0.00001, other types never. False, with the
    // "clsValidation.ValidateClass" event, when a run-time error stopped it; the findings so
    // far stay.
    bool ValidateClass(const std::string& sSection, const DispatchPtr& object);
    // Appends one finding (iIndex -1 for a scalar, else the element) of a value out of range.
    void AddItem(const std::string& sSection, const tProperty& property, const tArray& values, int32_t iIndex);
    // Appends a finding for each pair of the section's object out of its order (both values
    // numbers). False, with the "clsValidation.ValidateOrder" event, after a run-time error.
    bool ValidateOrder(const tOrderedInputs& order, const DispatchPtr& object);
    // Appends a finding that is no range check's (a run's refusal, say).
    void AddFinding(tKV3Validation item) { items_.push_back(std::move(item)); }

    // The strategy's validation: the findings cleared, the sections validated in order until
    // one fails, the validation stamped, and iStatus set: StatusInvalid when there are
    // findings or a section failed (a validation that stopped half-way never reads as
    // passed), else StatusValidated. The result is that of the last section validated.
    // The orders of each section are checked after its ranges.
    bool ValidateSections(const std::vector<std::pair<std::string, DispatchPtr>>& sections, int32_t& iStatus,
                          const std::vector<tOrderedInputs>& orders = {});

    const platform::automation::MemberTable& memberTable() const override;

private:
    // A finding: the item's label, value and unit filled, its limits and reason as given.
    tKV3Validation finding(const std::string& sSection, const tProperty& property, const tArray& values,
                           int32_t iIndex) const;

    bool bValidated_ = false;
    double dValidationDate_ = 0;
    std::vector<tKV3Validation> items_;
};

}  // namespace kv3dom
