#pragma once
// The state of one input marshaller: the references it took, its run flags, the engine's input
// records, the libraries it binds, and the routines every fill step shares: logging of a step's
// failure, the unit conversions and the value coercion.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/callback/Wrapper.h"
#include "bridge/marshaller/EngineInputs.h"
#include "bridge/marshaller/Export.h"
#include "model/core/PropertyRecords.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Handles.h"
#include "platform/system/SharedLibrary.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/eventlog/clsEventLog.h"

namespace KV3WrapperZEHA {

using kv3dom::tArray;
using kv3dom::tProperty;
using platform::automation::SafeArray;
using platform::automation::Variant;
using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;

// Which member of the event log a failure is logged with: AddEvent2 also saves the log file.
enum class LogWith { AddEvent, AddEvent2 };

inline constexpr int32_t kEventTypeDefault = -1;
inline constexpr int32_t kEventTypeWarning = 48;

class KV3WRAPPERZEHA_API MarshalContext {
public:
    MarshalContext();
    ~MarshalContext();
    MarshalContext(const MarshalContext&) = delete;
    MarshalContext& operator=(const MarshalContext&) = delete;

    // References and flags.
    std::shared_ptr<ovevent::clsEventLog> eventLog;
    bool releaseBuild = false;
    DispatchPtr project;
    DispatchPtr strategy;          // the strategy whose inputs fill the records
    DispatchPtr longTermStrategy;  // the long-term strategy of a long-term run
    Variant weatherCache;
    std::shared_ptr<KV3CalcWrapper::Wrapper> callback;
    platform::automation::ScopedHandle callbackHandle;  // what the general record's host field holds
    std::array<int32_t, 4> plotAddresses{};
    bool longTerm = false;
    bool crcp = false;
    bool baseCase = false;
    bool dowels = false;
    // The private folder made for the debug files when the project's folder cannot hold them.
    std::string privateDebugFolder;
    // Set when a fill step or a conversion of the input stage failed: the engine is not called.
    bool inputFailed = false;

    EngineInputs& inputs() noexcept { return *inputs_; }
    const EngineInputs& inputs() const noexcept { return *inputs_; }
    ThresholdWork& thresholds() noexcept { return *thresholds_; }
    const ThresholdWork& thresholds() const noexcept { return *thresholds_; }

    // Libraries bound by full path in the folder of this library.
    platform::system::SharedLibrary engineLibrary;
    platform::system::SharedLibrary unitLibrary;
    // An export of the library; raises the platform's "File not found" (53) or "Can't find DLL
    // entry point" (453) with the reason when it cannot be bound.
    void* bindExport(platform::system::SharedLibrary& library, std::string_view name);

    // Logs one event when an event log is set. The source names the failing operation.
    void logEvent(const std::optional<ovevent::ErrObject>& error, std::string_view source, std::string_view description,
                  int32_t type, LogWith with = LogWith::AddEvent);
    // Logs the error being handled (call inside a catch block) with an empty description, so
    // the log takes the error's own.
    void logCurrentError(std::string_view source, int32_t type, LogWith with = LogWith::AddEvent);

    // Runs body; a failure is logged under source, marks the input stage failed and ends the
    // body. False when it failed.
    template <class Body>
    bool trap(std::string_view source, int32_t type, LogWith with, Body&& body) {
        try {
            body();
            return true;
        } catch (...) {
            inputFailed = true;
            logCurrentError(source, type, with);
            return false;
        }
    }

    // The property's value in the data type (eDataTypes) and, when target is not 0 and the
    // property has another unit, converted into the target unit first.
    Variant GetConvertedValue(const tProperty& property, int32_t dataType, int32_t targetUnit);
    // A value (a number, or a text by its leading number) from one unit into another by the unit
    // library; any failure gives 0.0, logs and marks the input stage failed.
    float ConvertUnit(int32_t fromUnit, int32_t toUnit, const Variant& value);
    // An Integer or String array property as Singles in out (its bounds), converted into the
    // target unit in place; other types leave out untouched. The library's status, 0 when no
    // conversion was asked.
    int32_t ConvertArray2(const tArray& values, SafeArray& out, const tProperty& property, int32_t targetUnit);
    // A value coerced to a data type code by the document model's rules; raises on overflow.
    static Variant CoerceToType(int32_t dataType, const Variant& value);

    // Zeroes every record, array and the threshold work data.
    void zeroRecords() noexcept;

private:
    std::unique_ptr<EngineInputs> inputs_;
    std::unique_ptr<ThresholdWork> thresholds_;
};

}  // namespace KV3WrapperZEHA
