/*
 * Converts property values to the engine's units through an external unit library, reports
 * failures to the event log and owns the engine's input and threshold records. A single value goes
 * from GetConvertedValue through ConvertUnit to the library and is then coerced to its data type;
 * an array goes through ConvertArray2 in one call. bindExport throws when an export cannot be
 * bound, but both converters catch that, log it and set inputFailed. Callers therefore have to
 * look at that flag, since the returned value alone does not reveal a failure.
 */
#include "bridge/marshaller/MarshalContext.h"

#include "model/core/mod_Utility.h"
#include "numeric/unitconv/orf_unitcv.h"
#include "platform/automation/ComError.h"

namespace KV3WrapperZEHA {

using platform::automation::ComError;
using platform::automation::VarType;

namespace {

// The platform's errors of a library or export that cannot be bound.
constexpr int32_t kErrLibraryNotFound = 53;
constexpr int32_t kErrEntryPointNotFound = 453;

constexpr int32_t kUnitMetric = 70;
constexpr int32_t kUnitUSCS = 71;
// Goes with passing the same descriptor as source and target in ConvertArray2.
constexpr int32_t kConvertInPlace = 2;
constexpr int32_t kLibraryOk = 1;

using OneValueExport = int32_t (*)(tUnitConversion*);
using ArrayExport = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, ov_safearray**, ov_safearray**);

// The address of ZeroBytes stands for the module that contains it, so the libraries are looked for
// in that module's folder and not in the working directory. The file name is appended directly, so
// the folder must end in a separator.
std::string libraryPath(const char* file) {
    return platform::system::moduleFolder(reinterpret_cast<const void*>(&ZeroBytes)) + file;
}

std::string conversionText(int32_t from, int32_t to) {
    return "Attempt to convert from " + std::to_string(from) + " to " + std::to_string(to);
}

// The number a value holds: a text by its leading number, "." as the decimal point.
double numberOf(const Variant& value) {
    if (value.isString()) return platform::automation::Val(value.text());
    return value.toDouble();
}

}  // namespace

MarshalContext::MarshalContext()
    : engineLibrary(libraryPath("liborfkv3.so")),
      unitLibrary(libraryPath("liborf_unitcv.so")),
      inputs_(std::make_unique<EngineInputs>()),
      thresholds_(std::make_unique<ThresholdWork>()) {}

MarshalContext::~MarshalContext() = default;

void* MarshalContext::bindExport(platform::system::SharedLibrary& library, std::string_view name) {
    std::string why;
    void* address = library.symbol(name, why);
    if (address) return address;
    // The two causes are told apart by the wording of the library's message. If that wording
    // changes, a missing export would be reported as error 53 instead of 453.
    const bool loaded = why.find(" has no export ") != std::string::npos;
    throw ComError(loaded ? kErrEntryPointNotFound : kErrLibraryNotFound, "KV3WrapperZEHA", why);
}

void MarshalContext::logEvent(const std::optional<ovevent::ErrObject>& error, std::string_view source,
                              std::string_view description, int32_t type, LogWith with) {
    if (!eventLog) return;
    try {
        if (with == LogWith::AddEvent2) eventLog->AddEvent2(error, std::string(source), std::string(description), type);
        else eventLog->AddEvent(error, std::string(source), std::string(description), type);
    } catch (...) {
        // A log that cannot take the event changes nothing of the run.
    }
}

void MarshalContext::logCurrentError(std::string_view source, int32_t type, LogWith with) {
    // Takes the error being handled, so it belongs in a catch block, as in ConvertUnit.
    logEvent(ovevent::currentErrObject(), source, {}, type, with);
}

Variant MarshalContext::GetConvertedValue(const tProperty& property, int32_t dataType, int32_t targetUnit) {
    Variant v = property.vValue;
    // Unit 0 on either side means there is nothing to convert, and equal units skip the library
    // call. The value then keeps its own type up to the coercion, whereas a converted one has
    // passed through a float.
    if (targetUnit != 0 && property.iUnit != 0 && property.iUnit != targetUnit)
        v = Variant(ConvertUnit(property.iUnit, targetUnit, property.vValue));
    return CoerceToType(dataType, v);
}

// Failures come back as 0.0f with inputFailed set. A true result can be 0 as well, so the flag is
// what tells them apart.
float MarshalContext::ConvertUnit(int32_t fromUnit, int32_t toUnit, const Variant& value) {
    try {
        // A unit-system marker is no unit: nothing can be converted from it.
        if (fromUnit == kUnitMetric || fromUnit == kUnitUSCS) {
            inputFailed = true;
            logEvent(std::nullopt, "KV3WrapperZEHA.Wrapper.ConvertUnit", conversionText(fromUnit, toUnit),
                     kEventTypeWarning);
            return 0.0f;
        }
        tUnitConversion record{};
        record.iOldUnit = fromUnit;
        record.iNewUnit = toUnit;
        record.iReserved = 0;
        record.xOldValue = static_cast<float>(numberOf(value));
        const auto convert = reinterpret_cast<OneValueExport>(bindExport(unitLibrary, "unit_conv_wrapper"));
        if (convert(&record) == kLibraryOk) return record.xNewValue;
        inputFailed = true;
        logEvent(std::nullopt, "KV3WrapperZEHA.Wrapper.ConvertUnit", conversionText(fromUnit, toUnit),
                 kEventTypeWarning);
        return 0.0f;
    } catch (...) {
        inputFailed = true;
        logCurrentError("ConvertUnit", kEventTypeWarning);
        return 0.0f;
    }
}

// Returns the library's status, where 1 is success. The result is 0 when no conversion was needed,
// so 0 by itself is no sign of failure.
int32_t MarshalContext::ConvertArray2(const tArray& values, SafeArray& out, const tProperty& property,
                                      int32_t targetUnit) {
    int32_t result = 0;
    try {
        const auto bounds = [&] { return std::vector<SafeArray::Bound>{{values.iLowerBound, values.iUpperBound}}; };
        // Bounds of 1 to 20 give 20 values; an upper bound below the lower one gives 0 instead of
        // a negative count.
        const auto count = [&] {
            return values.iUpperBound < values.iLowerBound ? 0 : values.iUpperBound - values.iLowerBound + 1;
        };
        // Integer and text arrays are copied to Singles with their bounds kept; for other data
        // types out stays as the caller passed it. Fewer stored values than the bounds promise
        // make at() throw, which ends in the catch below.
        switch (property.iDataType) {
        case kv3dom::DataTypeInteger:
            out = SafeArray(VarType::Single, bounds());
            for (int32_t i = 0; i < count(); ++i)
                out.data<float>()[i] = static_cast<float>(values.iInteger.at(static_cast<std::size_t>(i)));
            break;
        case kv3dom::DataTypeString:
            out = SafeArray(VarType::Single, bounds());
            for (int32_t i = 0; i < count(); ++i)
                out.data<float>()[i] =
                    static_cast<float>(platform::automation::Val(values.sString.at(static_cast<std::size_t>(i))));
            break;
        default: break;
        }
        if (targetUnit != 0 && property.iUnit != 0 && property.iUnit != targetUnit) {
            // The log handle built next points at the eventLog member without owning it, so it
            // must not be used once this context is gone.
            const auto convert = reinterpret_cast<ArrayExport>(bindExport(unitLibrary, "unit_conv_arrwrapper"));
            // The library is told where the marshaller's event log reference lives.
            platform::automation::ScopedHandle logHandle(
                std::shared_ptr<std::shared_ptr<ovevent::clsEventLog>>(std::shared_ptr<void>(), &eventLog));
            // The library is told iNumElements, not the count from the bounds, so a shorter array
            // would be written past its end.
            if (out.dims() != 1 || static_cast<int64_t>(out.count()) < values.iNumElements)
                throw ComError(platform::automation::errors::SubscriptOutOfRange, "KV3WrapperZEHA",
                               "The array holds fewer values than its element count");
            ov_safearray* descriptor = out.descriptor();
            result = convert(kConvertInPlace, property.iUnit, targetUnit, values.iNumElements, logHandle.get(),
                             &descriptor, &descriptor);
            if (result != kLibraryOk) {
                inputFailed = true;
                logEvent(
                    std::nullopt, "ConvertArray2",
                    "Org Unit : " + std::to_string(property.iUnit) + " Target Unit : " + std::to_string(targetUnit),
                    kEventTypeDefault);
            }
        }
    } catch (...) {
        // After an exception, out may be partly filled or still in its old unit.
        inputFailed = true;
        logEvent(ovevent::currentErrObject(), "ConvertArray2",
                 "Org Unit : " + std::to_string(property.iUnit) + " Target Unit : " + std::to_string(targetUnit),
                 kEventTypeDefault);
    }
    return result;
}

Variant MarshalContext::CoerceToType(int32_t dataType, const Variant& value) {
    return kv3dom::ConvertToDataType(dataType, value);
}

// Clears raw bytes without running constructors or destructors, so both types must stay plain
// data; a string or owning pointer added to them would be corrupted. Fields that the fill steps
// set conditionally read as 0 afterwards until a step writes them.
void MarshalContext::zeroRecords() noexcept {
    ZeroBytes(inputs_.get(), sizeof(EngineInputs));
    ZeroBytes(thresholds_.get(), sizeof(ThresholdWork));
}

}  // namespace KV3WrapperZEHA
