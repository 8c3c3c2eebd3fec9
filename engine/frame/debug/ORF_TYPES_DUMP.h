#pragma once
// The record dump: every input record of a run written field by field, each with its label,
// to an open text file. The engine writes it before dispatching and again after the analysis.
//
// The fields, their labels and value forms come from the records' field table; this module
// holds the order of the sections, the loops over elements and the line layouts.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "engine/frame/records/EngineRecords.h"

namespace orfkv3::debug {

// The records of one run, as the main routine hands them over: the arrays with their fixed
// extents, the main routine's own top-layer and hourly weather records.
struct dump_records {
    const ea_analysis_info& ea;
    const lt_analysis_info& lt;
    const general& gen;
    const horizontal_geometry& hgeo;
    const geolayer_general& geogen;
    std::span<const master_layertable, 10> mlyrtbl;
    std::span<const layer_group, 3> lyrgrp;
    const slab_support& suprt;
    const toplayer_properties& toplyrprop;
    const material_general& matgen;
    std::span<const aggregate, 5> agg;
    std::span<const cement, 5> cmnt;
    std::span<const pcc_material, 5> pcc;
    std::span<const subbase_subgrade, 5> sbsg;
    const enviroment_info& env;
    const monthly_weatherdata& mnthenv;
    const hourly_weatherdata& hrlyenv;
    const bco_bond& bcobnd;
    const construction& cnstr;
    const traffic_parameters& trfpar;
    const vehicle_spectra& vehspc;
    const traffic_volume& trfvol;  // with its traffic_growth
    const esal_conversion& esal;
    const traffic_loading& trfld;
    std::span<const ltdistress_threshold, 9> ltdistr;
};

// Writes the 35 sections of the dump. Stops quietly at the first write that fails; nothing
// for a null file or a unit that is not connected.
void DUMP_ORF_TYPES(std::FILE* file, const dump_records& records);
void DUMP_ORF_TYPES(int32_t unit, const dump_records& records);

// The first 15 characters of a unit id's name as the dump shows it (UTF-8); an id outside
// the unit table is shown as its number in the same 15 columns.
std::string dump_unit_name(int32_t id);

}  // namespace orfkv3::debug
