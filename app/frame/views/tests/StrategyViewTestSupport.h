#pragma once
// The strategy views on the installed template project (KV3ST1 early-life CRCP, KV3ST2
// early-age JPCP, KV3ST3 long-term): the views made through the program's factory, the hint
// form, a contents tree, and the views' steps and event yields recorded in one list.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TemplateProjectForms.h"
#include "app/frame/Views.h"
#include "app/frame/frm_Helper.h"
#include "app/frame/mod_Main.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/views/StrategyViewBase.h"
#include "app/frame/views/ViewFactory.h"
#include "model/core/Project.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategy.h"
#include "platform/chart/Chart.h"
#include "platform/system/YieldHook.h"

namespace kestravo3::testing {

class StrategyViewTest : public TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        gHelperForm = std::make_unique<frm_Helper>();
        gHelperForm->Form_Load();
        RegisterViews();
        setViewStepObserver([this](const std::string& step) { steps.push_back(step); });
        savedYield = platform::system::setYieldHook([this] {
            steps.push_back("yield");
            return 0;
        });
    }
    void TearDown() override {
        view.reset();
        platform::system::setYieldHook(savedYield);
        setViewStepObserver({});
        setViewFactory({});
        gHelperForm.reset();
        TemplateProjectForms::TearDown();
    }

    // The view of a kind, loaded.
    void make(ViewKind kind) {
        view = createView(kind);
        ASSERT_TRUE(view);
        view->LoadForms();
    }
    // The strategy bound, the tree filled and the remembered node shown, as the main window does.
    void bind(const std::string& key) {
        view->SetFormClasses(strategy(key), project, nullptr);
        view->InitTreeView(&tree);
        view->ShowCurrentNode();
    }
    void open(ViewKind kind, const std::string& key) {
        make(kind);
        bind(key);
    }
    IStrategyView& strategyView() const { return *dynamic_cast<IStrategyView*>(view.get()); }
    StrategyViewBase& base() const { return *dynamic_cast<StrategyViewBase*>(view.get()); }

    void setDowels(const std::string& key, bool on) const {
        strategy(key)->geometry()->SetPropValue(kv3dom::bIncludeDowels, platform::automation::Variant(on));
    }
    void setStatus(const std::string& key, int32_t status) const {
        strategy(key)->SetPropValue(kv3dom::iStatus, platform::automation::Variant(status));
    }

    // The tree's keys, parents before their children.
    std::vector<std::string> treeKeys() const {
        std::vector<std::string> keys;
        std::function<void(QTreeWidgetItem&)> walk = [&](QTreeWidgetItem& item) {
            keys.push_back(item.data(0, Qt::UserRole).toString().toStdString());
            for (int i = 0; i < item.childCount(); ++i) walk(*item.child(i));
        };
        for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(*tree.topLevelItem(i));
        return keys;
    }
    // The class of the form in the client area ("frm_Helper 6" for a hint page).
    static std::string shown() {
        if (!gCurrentForm) return {};
        if (gCurrentForm == gHelperForm.get()) return "frm_Helper " + std::to_string(gHelperForm->iContents());
        return gCurrentForm->formTypeName();
    }
    // The recorded steps that begin with the prefix, the prefix taken off.
    std::vector<std::string> stepsOf(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& s : steps)
            if (s.rfind(prefix, 0) == 0) found.push_back(s.substr(prefix.size()));
        return found;
    }
    // The points a chart draws (a hole or a missing value is none).
    static int drawnPoints(const platform::chart::Chart& chart) {
        int drawn = 0;
        for (int g = 1; g <= 2; ++g) {
            const auto& data = chart.group(g).data();
            for (int s = 1; s <= data.NumSeries(); ++s)
                for (int p = 1; p <= data.pointCount(s); ++p)
                    if (!std::isnan(data.y(s, p))) ++drawn;
        }
        return drawn;
    }

    QTreeWidget tree;
    std::shared_ptr<IGUIView> view;
    std::vector<std::string> steps;
    platform::system::YieldHook savedYield;
};

}  // namespace kestravo3::testing
