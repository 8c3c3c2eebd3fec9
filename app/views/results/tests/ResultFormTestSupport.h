#pragma once
// The fixture of the result-form tests: the installed template opened as a project, its early-
// age JPCP strategy with construction starting at 7 AM, the recording hosts, recording options.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DocumentTestSupport.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/results/ResultForms.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategy.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3::testing {

// A picture of a form, into the test's folder.
inline void saveFormPicture(QWidget& form, const QString& name) {
    const QImage image = form.grab().toImage();
    EXPECT_FALSE(image.isNull());
    const QString dir = QString::fromLocal8Bit(qgetenv("OV_TEST_TMP"));
    if (!dir.isEmpty()) image.save(dir + "/" + name);
}

class ResultFormTest : public kv3dom::testing::DocumentTest {
protected:
    using Variant = platform::automation::Variant;
    void SetUp() override {
        DocumentTest::SetUp();
        loadTemplate();
        giTwipsPerPixelX = giTwipsPerPixelY = 15;
        // The options live in a registry hive of this test alone.
        ::setenv("OV_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
        gOptions = std::make_unique<clsKV3Options>();
        projects = kv3dom::Projects::create();
        project = projects->Add();
        ASSERT_TRUE(project->OpenFile(kv3dom::testing::kInstalledTemplate.string()));
        strategy = project->colStrategies()->Item(Variant("KV3ST2"));
        analysis = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(strategy->analysisEAJPCP());
        ASSERT_NE(analysis, nullptr);
        environment()->SetPropValue(kv3dom::iConstructionTime, Variant(7));
    }
    void TearDown() override {
        gOptions.reset();
        DocumentTest::TearDown();
    }
    std::shared_ptr<kv3dom::PropertyTableObject> environment() const {
        return std::dynamic_pointer_cast<kv3dom::PropertyTableObject>(strategy->eaEnvironment());
    }
    std::shared_ptr<kv3dom::clsEAConstruction> construction() const {
        return std::dynamic_pointer_cast<kv3dom::clsEAConstruction>(strategy->eaConstruction());
    }
    void setDowels(bool on) const { strategy->geometry()->SetPropValue(kv3dom::bIncludeDowels, Variant(on)); }
    // One run's points in the order of the seven series per hour (stress and strength series,
    // then the dowel series), n points in all.
    void feed(int n) const {
        static constexpr int32_t ids[] = {2, 3, 4, 5, 8, 12, 14};
        for (int k = 0; k < n; ++k) analysis->AddPoint(ids[k % 7], (k / 7) % 73, 100.0f + static_cast<float>(k));
    }
    static void savePicture(QWidget& form, const QString& name) { saveFormPicture(form, name); }

    platform::forms::testing::WithApplication app;
    ScopedHosts hosts;
    std::shared_ptr<kv3dom::Projects> projects;
    std::shared_ptr<kv3dom::Project> project;
    std::shared_ptr<kv3dom::clsStrategy> strategy;
    std::shared_ptr<kv3dom::clsAnalysisEAJPCP> analysis;
};

}  // namespace kestravo3::testing
