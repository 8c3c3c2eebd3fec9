// What a project file holds, byte for byte: projects of early-age JPCP strategies made from the
// template, with and without the results of a run, saved, and the unpacked XML compared with the
// XML these projects were saved as when it was recorded (its length and a 64-bit FNV-1a hash).
// Dates that follow the clock (construction and analysis dates) are set to fixed ones first.
// Each file opened again is saved as the same XML. With OV_RECORD_PROJECT_XML set to a folder, the unpacked XML is also written there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bridge/endtoend/ProjectSession.h"
#include "bridge/endtoend/tests/ProjectSessionTest.h"
#include "model/core/Projects.h"
#include "model/core/SharedState.h"
#include "model/inputs/clsStrategyInfo.h"
#include "shared/utility/CompressedContainer.h"
#include "testsupport/TestSupport.h"

namespace endtoend {
namespace {

using platform::automation::Variant;

constexpr int32_t kAnalysisDate = 2;  // clsStrategyInfo

uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

class ProjectFileBytesTest : public ProjectSessionTest {
protected:

    // The unpacked XML of a project of `count` strategies, run when `results`.
    std::string savedXml(int count, bool results) {
        auto project = session_->newProject();
        for (int s = 0; s < count; ++s) {
            auto strategy = session_->addStrategy(*project, kv3dom::EA_JPCP);
            buildOn(*strategy, kFixedDay);
            if (results) {
                EXPECT_EQ(session_->runAnalysis(*project, *strategy), 1) << eventsText();
            }
            // The run records its own date.
            strategy->strategyInfo()->SetPropValue(kAnalysisDate, Variant::fromDate(kFixedDay + 0.5));
        }
        const std::string name = "project-" + std::to_string(count) + (results ? "-results" : "");
        const std::string xml = savedAs(*project, name);
        if (const char* record = std::getenv("OV_RECORD_PROJECT_XML"))
            std::ofstream(std::filesystem::path(record) / (name + ".xml"), std::ios::binary) << xml;
        // What was read back is saved as it was.
        const auto reopened = session_->application().Projects()->Add();
        if (!reopened || !reopened->OpenFile((dir_ / (name + ".kv3")).string())) {
            ADD_FAILURE() << "the saved project did not open: " << eventsText();
            return xml;
        }
        EXPECT_TRUE(savedAs(*reopened, name + "-again") == xml);
        return xml;
    }

    std::string savedAs(kv3dom::Project& project, const std::string& name) {
        const std::string file = (dir_ / (name + ".kv3")).string();
        EXPECT_TRUE(project.SaveFile(file, true));
        const auto content = ovutillib::readContainer(file, *kv3dom::sharedState().zlib);
        EXPECT_EQ(content.status, ovutillib::ContainerStatus::Ok) << content.reason;
        return content.bytes;
    }

    std::string eventsText() const {
        std::string out;
        for (const auto& e : session_->events()) out += e.source + ": " + e.description + "\n";
        return out;
    }

};

TEST_F(ProjectFileBytesTest, ProjectsAreSavedAsTheyWereRecorded) {
    struct Case {
        int count;
        bool results;
        std::size_t length;
        uint64_t hash;
    };
    const Case cases[] = {
        {5, false, 599159, 10967802685845375383ull},
        {5, true, 764054, 15143275289329852351ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.results ? " strategies with results" : " strategies"));
        const std::string xml = savedXml(c.count, c.results);
        EXPECT_EQ(xml.size(), c.length);
        EXPECT_EQ(fnv1a(xml), c.hash) << "0x" << std::hex << fnv1a(xml);
    }
}

}  // namespace
}  // namespace endtoend
