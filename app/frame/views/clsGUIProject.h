#pragma once
// The project area's view: the project information, the geography map with its weather
// stations and, for a JPCP project, the monthly weather data. It fills the contents tree with
// their nodes, binds the open project's objects to the three forms, shows the form of a selected
// node (the map tools of the navigation bar usable exactly while the map shows), passes the map
// tool keys to the geography form and rebuilds the map's layers on request.
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "app/frame/IGUIView.h"
#include "app/frame/views/OwnedForm.h"
#include "app/views/design/frm_Geography.h"
#include "app/views/design/frm_ProjectInfo.h"
#include "app/views/design/frm_WeatherData.h"

namespace kestravo3 {

class clsGUIProject : public IGUIView, public IViewForms, public IProjectView {
public:
    // The view's forms (not loaded); a view made without them makes its own.
    struct Forms {
        std::unique_ptr<frm_ProjectInfo> projectInfo;
        std::unique_ptr<frm_Geography> geography;
        std::unique_ptr<frm_WeatherData> weatherData;
    };
    clsGUIProject();
    explicit clsGUIProject(Forms forms);
    // Unloads the weather data, geography and project information forms, then releases them in
    // the same order.
    ~clsGUIProject() override;
    clsGUIProject(const clsGUIProject&) = delete;
    clsGUIProject& operator=(const clsGUIProject&) = delete;

    // --- the view protocol
    // Shows the form of "projinfo", "geography" or "weatherdata" and switches the map tools on
    // for the map only; another key shows nothing. The key is remembered in every case.
    void NodeSelect(const std::string& sKey) override;
    // "Project Information", "Geography" and, in a JPCP project, "Monthly Weather Data".
    void InitTreeView(QTreeWidget* tree) override;
    // The three forms loaded in order, pending events run after each.
    void LoadForms() override;
    // The remembered node when the tree holds it, else "projinfo"; shown and selected.
    void ShowCurrentNode() override;
    // The project's information and environment to the forms (strategy and comparison unused).
    void SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy,
                        const std::shared_ptr<kv3dom::Project>& project,
                        const std::shared_ptr<kv3dom::clsComparison>& comparison) override;
    // The map tool keys set the geography form's tool flags; "CloseProject" forgets the node.
    void ButtonPress(const std::string& sKey) override;
    platform::automation::Variant GetPropValue(const std::string& sName) override;

    // --- beyond the protocol
    std::vector<IGUIForm*> loadedForms() const override;
    // The map's layers rebuilt from the environment data folder, then pending events run.
    void InitMap() override;

    const std::string& sCurrentNode() const { return sCurrentNode_; }
    frm_ProjectInfo& projectInfoForm() const { return *projectInfo_; }
    frm_Geography& geographyForm() const { return *geography_; }
    frm_WeatherData& weatherDataForm() const { return *weatherData_; }

private:
    IGUIForm* formOfNode(const std::string& key) const;

    std::string sCurrentNode_;
    OwnedForm<frm_ProjectInfo> projectInfo_;
    OwnedForm<frm_Geography> geography_;
    OwnedForm<frm_WeatherData> weatherData_;
    QPointer<QTreeWidget> tree_;
};

}  // namespace kestravo3
