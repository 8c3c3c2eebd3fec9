#pragma once
// One design strategy: its own small table (title, status, type) and the fifteen objects it
// owns (eleven input objects, three analysis objects, its validation result). It links the
// children to itself, turns their input changes into a modified strategy and a changed
// project, invalidates the long-term strategies built on it, validates its inputs and switches
// them between unit systems.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/core/PropertyTableObject.h"
#include "model/core/clsValidation.h"
#include "model/inputs/InputObject.h"
#include "model/inputs/StrategyChildren.h"

namespace kv3dom {

class colStrategies;
class clsStrategyInfo;
class clsSlabSupport;
class clsGeometry;
class clsSteel;

enum ePropsStrategy : int32_t { sTitle = 1, iStatus = 2, iStrategyType = 3 };

enum eStatusTypes : int32_t {
    StatusNew = 1,
    StatusModified = 2,
    // StatusValidated (3) and StatusInvalid (5) come with the validation result.
    StatusAnalyzed = 4,
    StatusStrategyChanged = 6,
};

enum eStrategyTypes : int32_t { EA_CRCP = 1, EA_BCO_CRCP = 2, EA_JPCP = 3, EA_BCO_JPCP = 4, LT_JPCP = 5 };

class clsStrategy : public PropertyTableObject {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;

    // A strategy with all its children made and linked, events on, its tables empty.
    static std::shared_ptr<clsStrategy> create();
    ~clsStrategy() override;

    // The scalar value; iIndex is ignored.
    Variant GetPropValue(int32_t ai_ID, std::optional<int32_t> iIndex = std::nullopt) const override;
    // Stores a changed value (text compared case-sensitively) and, while events are on, raises
    // DataChange (id, value, nothing) and marks the project changed; iIndex is ignored.
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override;

    // The children. The getters of classes whose slot holds another class (a stand-in or a
    // test's fake) give none; child() always gives the slot's object.
    DispatchPtr child(StrategyChild which) const { return children_[static_cast<std::size_t>(which)]; }
    std::shared_ptr<clsStrategyInfo> strategyInfo() const;
    std::shared_ptr<clsSlabSupport> slabSupport() const;
    std::shared_ptr<clsGeometry> geometry() const;
    std::shared_ptr<clsSteel> steel() const;
    DispatchPtr eaConstruction() const { return child(StrategyChild::EAConstruction); }
    DispatchPtr ltDesign() const { return child(StrategyChild::LTDesign); }
    DispatchPtr cement() const { return child(StrategyChild::Cement); }
    DispatchPtr pcc() const { return child(StrategyChild::PCC); }
    DispatchPtr eaEnvironment() const { return child(StrategyChild::EAEnvironment); }
    DispatchPtr trafficLoading() const { return child(StrategyChild::TrafficLoading); }
    DispatchPtr analysisEAJPCP() const { return child(StrategyChild::AnalysisEAJPCP); }
    DispatchPtr analysisLTJPCP() const { return child(StrategyChild::AnalysisLTJPCP); }
    DispatchPtr analysisEACRCP() const { return child(StrategyChild::AnalysisEACRCP); }
    DispatchPtr devInputs() const { return child(StrategyChild::DevInputs); }
    // Replaces the developer inputs with the object given (relayed like the one it replaces).
    void setDevInputs(const DispatchPtr& object);
    std::shared_ptr<kv3dom::clsValidation> validation() const { return validation_; }
    void setValidation(const std::shared_ptr<kv3dom::clsValidation>& object) { validation_ = object; }

    std::string sKey() const { return sKey_; }
    void setSKey(std::string key) { sKey_ = std::move(key); }
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    // Stores the flag and passes it to the children in order (not to the validation result).
    void setBAllowEvents(bool value);

    // Validates the ten input objects in order (ranges, then the orders of their inputs), stamps
    // the result with the date and time it ran and sets iStatus to StatusValidated or
    // StatusInvalid; the result of the last section run.
    bool Validate();
    // Why a long-term strategy cannot run now (the text of the box the run shows): its base
    // and comparison strategies missing, the same, or not analysed; "" when it can, and for
    // every other type.
    std::string LongTermRefusal() const;
    // Switches the ten input objects to their metric or US customary default units; True.
    bool SetUnitSystem(bool ab_Metric);

    // For the model: the collection holding the strategy (not owned).
    std::shared_ptr<colStrategies> ParentCollection() const { return parentCollection_.lock(); }
    void setParentCollection(const std::shared_ptr<colStrategies>& collection) { parentCollection_ = collection; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    clsStrategy() = default;
    // The slot's object, whatever its class (the member table's getters).
    template <StrategyChild W>
    DispatchPtr slot() const {
        return child(W);
    }
    void setChild(StrategyChild which, DispatchPtr object);
    void onChildChange(StrategyChild which, int32_t iPropID);
    void raiseChange(int32_t id, const Variant& value, const Variant& indexes, bool markChanged);

    std::string sKey_;
    std::array<DispatchPtr, kStrategyChildCount> children_;
    std::array<DataChangeEvent::Connection, kStrategyChildCount> relays_;
    std::shared_ptr<kv3dom::clsValidation> validation_;
    std::weak_ptr<colStrategies> parentCollection_;
};

// The member-table entry of an input object's Parent (get).
namespace inputMembers {
using namespace platform::automation;
inline constexpr Member Parent = getter<&InputObject::Parent>("Parent");
}  // namespace inputMembers

}  // namespace kv3dom
