// The dowels, steel and post-72-hour temperature pages bound to the template's strategies, drawn off screen at the design
// font and at 14 points.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <cmath>
#include <cstdlib>

#include "SampleStrategy.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/frm_CRCPEnv.h"
#include "app/views/design/frm_Dowels.h"
#include "app/views/design/frm_Steel.h"
#include "platform/forms/tests/QtTestApp.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

class DesignFormPicture : public testing::SampleStrategyTest {
protected:
    // Draws the form at its minimum size and checks that no control leaves it and no label is cut.
    void draw(ChildForm& form, const std::string& name, int points) {
        form.show();  // shown first, as the main window does: captions grow to their font then
        form.resize(static_cast<int>(std::ceil(form.xMinWidth() / 15)),
                    static_cast<int>(std::ceil(form.xMinHeight() / 15)));
        const auto folder = ovtest::freshFolder("DesignFormPicture");
        const QString file = QString::fromStdString((folder / (name + "_" + std::to_string(points) + ".png")).string());
        ASSERT_TRUE(form.grab().save(file));
        if (const char* keep = std::getenv("KV3_PICTURES"))
            form.grab().save(QDir(keep).filePath(QFileInfo(file).fileName()));
        const QRect room = form.rect().adjusted(0, 0, 2, 2);
        for (const auto& c : form.Controls()) {
            if (!c.widget || c.name == "cmdTab" || c.widget->parentWidget() != &form) continue;
            EXPECT_TRUE(room.contains(c.widget->geometry()))
                << name << " " << c.name << "(" << c.index << ") at " << points << " pt";
        }
        for (const auto& c : form.Controls()) {
            if (auto* label = qobject_cast<QLabel*>(c.widget.data())) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << name << " " << c.index << " at " << points;
            }
        }
    }
    platform::forms::testing::WithApplication app;
    testing::ScopedHosts hosts;
};

TEST_F(DesignFormPicture, DowelsSteelAndPost72HourTemperaturesAtTheDefaultFontAndAtFourteenPoints) {
    for (int points : {0, 14}) {
        platform::forms::testing::ApplicationFontPoints font(points);
        frm_Dowels dowels;
        dowels.Load();
        dowels.setClsGeometry(strategy("KV3ST2")->geometry());
        draw(dowels, "frm_Dowels", points);
        frm_Steel steel;
        steel.Load();
        steel.setClsSteel(strategy("KV3ST1")->steel());
        draw(steel, "frm_Steel", points);
        frm_CRCPEnv env;
        env.Load();
        env.setClsEAEnvironment(
            std::dynamic_pointer_cast<kv3dom::clsEAEnvironment>(strategy("KV3ST1")->eaEnvironment()));
        draw(env, "frm_CRCPEnv", points);
    }
    EXPECT_EQ(eventsText(), "");
}

}  // namespace
}  // namespace kestravo3
