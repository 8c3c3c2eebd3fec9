#pragma once
// The engine's sixteen input records and nine input arrays as the marshaller holds them, the
// general record in its host form (the folder in 16-bit characters), and its conversion to and
// from the engine's 8-bit form for a call.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bridge/marshaller/Export.h"
#include "engine/frame/records/EngineRecords.h"

namespace KV3WrapperZEHA {

// The general record as the host keeps it: the 80-character folder in 16-bit characters
// (160 bytes), then the engine form's 40 bytes of numbers, unchanged (200 bytes).
struct alignas(4) general_wide {
    char16_t c_path[80];
    std::byte numbers[sizeof(orfkv3::general) - sizeof(orfkv3::general::c_path)];

    // A number field of the general record, by its member in the engine's form.
    template <class T>
    T get(T orfkv3::general::*member) const {
        T value;
        std::memcpy(&value, numbers + offsetInNumbers(member), sizeof value);
        return value;
    }
    template <class T>
    void set(T orfkv3::general::*member, const T& value) {
        std::memcpy(numbers + offsetInNumbers(member), &value, sizeof value);
    }

private:
    template <class T>
    static std::size_t offsetInNumbers(T orfkv3::general::*member) {
        static const orfkv3::general probe{};
        const auto offset = reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe);
        return static_cast<std::size_t>(offset) - sizeof(orfkv3::general::c_path);
    }
};
static_assert(sizeof(general_wide) == 200);

// The engine form of the host form: the folder as UTF-8, cut at a character boundary at 80
// bytes and blank-padded; the numbers copied.
KV3WRAPPERZEHA_API orfkv3::general toEngineForm(const general_wide& wide);
// The host form of the engine form: the folder's 80 bytes read as UTF-8 (invalid bytes become
// U+FFFD), blank-padded to 80 characters; the numbers copied.
KV3WRAPPERZEHA_API general_wide fromEngineForm(const orfkv3::general& engine);
// The folder of the host form as UTF-8, trailing blanks removed.
KV3WRAPPERZEHA_API std::string folderText(const general_wide& wide);
// Sets the folder: blank-padded to 80 characters, cut at 80 (at a character boundary).
KV3WRAPPERZEHA_API void setFolder(general_wide& wide, const std::string& utf8);

inline constexpr std::size_t kHourlyRows = orfkv3::hourly_weather_rows;

// Everything the engine call takes, zero at construction and after clearing.
struct EngineInputs {
    orfkv3::ea_analysis_info ea_analysis_info;
    orfkv3::lt_analysis_info lt_analysis_info;
    general_wide general;
    orfkv3::horizontal_geometry horizontal_geometry;
    orfkv3::geolayer_general geolayer_general;
    orfkv3::slab_support slab_support;
    orfkv3::material_general material_general;
    orfkv3::enviroment_info enviroment_info;
    orfkv3::monthly_weatherdata monthly_weatherdata;
    orfkv3::bco_bond bco_bond;
    orfkv3::construction construction;
    orfkv3::traffic_parameters traffic_parameters;
    orfkv3::vehicle_spectra vehicle_spectra;
    orfkv3::traffic_volume traffic_volume;  // with its growth record: argument 14
    orfkv3::esal_conversion esal_conversion;
    orfkv3::traffic_loading traffic_loading;
    orfkv3::master_layertable master_layertable[10];
    orfkv3::layer_group layer_group[3];
    orfkv3::aggregate aggregate[5];
    orfkv3::cement cement[5];
    orfkv3::pcc_material pcc_material[5];
    orfkv3::subbase_subgrade subbase_subgrade[5];
    float hourly_weatherdata[kHourlyRows][8];
    orfkv3::unit_id hourly_units[8];
    orfkv3::ltdistress_threshold ltdistress_threshold[9];
};

// The long-term threshold work data: a copy of the long-term plot array and the threshold
// years of both runs (1-9 base case, 10-18 comparison).
struct ThresholdWork {
    orfkv3::ltjpcp_plot_array plot;
    float years[18];
    // Set when the scan of a pass (0 base case, 1 comparison) failed: its years are incomplete.
    bool scanFailed[2];
};

// Sets count bytes from address on to zero.
KV3WRAPPERZEHA_API void ZeroBytes(void* address, std::size_t count) noexcept;

}  // namespace KV3WrapperZEHA
