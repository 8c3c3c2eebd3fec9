#pragma once
// A plain jointed slab for the tests of the long-term routines: a 10-inch slab of 4,000,000 psi
// on a composite k of 200 pci, lanes of 12 ft and joints every 15 ft (both in feet, as the
// marshaller gives them), 1.25-inch dowels at 12 in where the load-transfer type puts them,
// saw cuts of a quarter of the depth, 120 psi tires and a million ESALs a year. Debug level 1
// and a clean error state; folder() gives the records a debug folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/longterm/types/LongTermTypes.h"
#include "numeric/errhandler/FixedText.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "testsupport/TestSupport.h"

namespace orfkv3::testing {

struct slab_records {
    lt_analysis_info info{};
    general gen{};
    horizontal_geometry hzgeo{};
    layer_group groups[3]{};
    slab_support support{};
    traffic_loading traffic{};
    construction cnstr{};
    toplayer_properties top{};
    season_record season{};
    pcc_material pcc[5]{};
    subbase_subgrade sbsg[5]{};
    enviroment_info env{};

    slab_records() {
        info.i_runidx = 1;
        info.i_curyear = 1;
        info.i_cumseason = 1;
        info.i_curseason = 1;
        info.i_curtimeidx = 1;
        info.i_jointopen = 2;
        info.i_fatiguemethod = 2;
        info.x_reldesignfct = 1.0f;
        set_fixed(gen.c_path, "");
        gen.i_dbug_prt = 1;
        gen.i_analysistype = 5;
        gen.x_reliability = 90.0f;
        hzgeo.i_shouldertype = 1;
        hzgeo.x_lanewidth = 12.0f;
        hzgeo.i_lanewidthunit = 2;
        hzgeo.i_edgedrainflg = 1;

        geometric_layers& l = layer();
        l.x_thickness = 10.0f;
        l.i_thicknessunit = 1;
        l.x_jointspace[0] = 12.0f;
        l.x_jointspace[1] = 15.0f;
        l.i_jointspaceunit[0] = l.i_jointspaceunit[1] = 2;
        l.x_dowelsupport = 1.5e6f;
        l.i_dowelsupportunit = 161;
        l.i_loadtransfer = 1;
        for (steelbar& bar : l.t_loadtransfer) {
            bar.x_bardiameter = 1.25f;
            bar.i_bardiameterunit = 1;
            bar.x_barspacing = 12.0f;
            bar.i_barspacingunit = 1;
            bar.x_steelmodulus = 2.9e7f;
            bar.i_steelmodulusunit = 16;
        }
        support.i_layertype = 1;
        support.x_kcomposite = 200.0f;
        support.i_kvalueunit = 161;
        traffic.i_trfldspflg = 2;
        traffic.x_tirepress = 120.0f;
        traffic.i_tirepressunit = 16;
        traffic.x_annualesal = 1.0e6f;
        traffic.t_growth.i_growthfunction = 1;
        cnstr.x_sawdepth[0] = cnstr.x_sawdepth[1] = 25.0f;
        top = toplayer_properties{1, 1, 1, 1, 1, 10.0f, 4.0e6f, 650.0f};
        season.x_traffactacum = 0.25f;
        for (pcc_material& m : pcc) {
            m.x_ultshrnk = 700.0f;
            m.i_ultshrnkunit = 99;
        }
        sbsg[1].i_aashtoidx = 5;
        sbsg[1].i_passrtnidx = 1;
        sbsg[1].x_sieve[12] = 30.0f;
        env.x_frzidx = 100.0f;
        env.i_frzidxunit = 97;
    }

    geometric_layers& layer() { return groups[0].t_geolyr[0]; }

    // Debug files go into a fresh folder of the running test.
    std::filesystem::path folder() {
        const std::filesystem::path dir = ovtest::shortFolder("lt");
        set_fixed(gen.c_path, dir.string() + "/");
        return dir;
    }
};

class LongTermTest : public ::testing::Test {
protected:
    void SetUp() override { ERRHNDLR_INI(); }

    static std::string message() { return std::string(trimmed(orf_err_state().message)); }
    static std::string trail() { return std::string(trimmed(orf_err_state().trail)); }

    // The error state a failing routine leaves (severity 2).
    static void expect_failure(std::string_view text, int32_t code, std::string_view routine_trail) {
        EXPECT_TRUE(ORF_ERR());
        EXPECT_EQ(message(), text);
        EXPECT_EQ(orf_err_state().code, code);
        EXPECT_EQ(orf_err_state().severity, SeveritySomeFailure);
        EXPECT_EQ(trail(), routine_trail);
    }

    slab_records r;
};

}  // namespace orfkv3::testing
