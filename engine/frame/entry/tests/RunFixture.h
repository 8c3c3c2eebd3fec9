#pragma once
// The 25 records and arrays of one engine run, zeroed, with the general record pointing at a
// folder of the test's own and at a host handle; calls an export with them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/frame/entry/orfkv3_exports.h"

namespace orfkv3::testing_support {

struct RunRecords {
    ea_analysis_info ea{};
    lt_analysis_info lt{};
    general gen{};
    horizontal_geometry hgeo{};
    geolayer_general geogen{};
    slab_support suprt{};
    material_general matgen{};
    enviroment_info env{};
    monthly_weatherdata mnthenv{};
    bco_bond bcobnd{};
    construction cnstr{};
    traffic_parameters trfpar{};
    vehicle_spectra vehspc{};
    traffic_volume trfvol{};
    esal_conversion esal{};
    traffic_loading trfld{};
    master_layertable mlyrtbl[10]{};
    layer_group lyrgrp[3]{};
    aggregate agg[5]{};
    cement cmnt[5]{};
    pcc_material pcc[5]{};
    subbase_subgrade sbsg[5]{};
    float hourly[8784][8]{};
    int32_t hourlyUnits[8]{};
    ltdistress_threshold ltdistr[9]{};

    // Debug folder (with its final separator), debug index, analysis type and host handle.
    void setGeneral(const std::filesystem::path& folder, int32_t debugIndex, int32_t analysisType, int32_t host);

    int32_t run(orfkv3_wrapper_fn wrapper);
};

// A fresh, empty folder of the test's own with a short path of its own per process
// (tests of one binary may run in parallel): the general record holds a folder of up
// to 79 characters.
std::filesystem::path fresh_folder();

// The file's text, empty when it is missing.
std::string read_text(const std::filesystem::path& file);

}  // namespace orfkv3::testing_support
