// The main window's section tree and its pages: building the tree, showing a section, writing
// the page's inputs back into the project, the hint paragraph and the page actions.
#include <QTimer>
#include <QTreeWidget>

#include <charconv>
#include <utility>

#include "mix/app/frm_Main.h"
#include "mix/app/frm_PopUp.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/mod_Utililty.h"
#include "mix/model/Application.h"
#include "mix/model/InputRanges.h"
#include "mix/model/Project.h"
#include "mix/model/clsOptions.h"
#include "platform/automation/Variant.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/YieldHook.h"
#include "platform/xml/XPathLiteral.h"
#include "platform/xml/XmlObjects.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/utility/clsOVWindowLibrary.h"

namespace ovvanto1 {

namespace forms = platform::forms;
using platform::system::yieldEvents;

namespace {

constexpr const char* kEventLogKey = "EventLog";
constexpr const char* kFirstInputKey = "Level1Input1";
constexpr const char* kButtonLookup = "UpdateButton";
constexpr const char* kHintId = "HintText";
// The element next to a page input that holds the message of a refused value.
constexpr const char* kRefusalPrefix = "Refused|";
// How long an action waits at most for the busy pop-up to be drawn.
constexpr int kPopUpWaitMs = 1000;

// The tree below the event log: key, caption string id (0: the caption is the key's own text),
// group it belongs to ("" at the top level).
struct SectionDef {
    const char* key;
    int stringId;
    const char* caption;
    const char* group;
};
constexpr SectionDef kSections[] = {
    {"Level1Input", 35, nullptr, ""},
    {"Level1Input1", 2, nullptr, "Level1Input"},
    {"Level1Input2", 40, nullptr, "Level1Input"},
    {"Level1Output", 36, nullptr, ""},
    {"Volumetric", 16, nullptr, "Level1Output"},
    {"Gravimetric", 17, nullptr, "Level1Output"},
    {"BatchResponses", 18, nullptr, "Level1Output"},
    {"Level2Input", 37, nullptr, ""},
    {"LabResponses", 41, nullptr, "Level2Input"},
    {"DesireCost", 19, nullptr, "Level2Input"},
    {"DesireEAStrength", 20, nullptr, "Level2Input"},
    {"Desire28DayStrength", 21, nullptr, "Level2Input"},
    {"Level2Output", 38, nullptr, ""},
    {"Level2Volumetric", 22, nullptr, "Level2Output"},
    {"Level2Gravimetric", 23, nullptr, "Level2Output"},
    {"Level2Proportions", 24, nullptr, "Level2Output"},
    {"Level2Responses", 26, nullptr, "Level2Output"},
    {"Level2Desirability", 25, nullptr, "Level2Output"},
    {"Report", 0, "Report", ""},
};

QTreeWidgetItem* addNode(QTreeWidget& tree, QTreeWidgetItem* parent, const std::string& key,
                         const std::string& caption) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setText(0, QString::fromStdString(caption));
    item->setData(0, Qt::UserRole, QString::fromStdString(key));
    return item;
}

// A whole number of plain decimal digits (no sign, no blanks); nothing otherwise.
std::optional<int32_t> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string> splitAtBar(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

void infoBox(const std::string& prompt, int32_t icon) {
    forms::messageBox(forms::MessageBoxRequest{prompt, icon, kProgramTitle, {}, 0}, go_frmMain.data());
}

// "Reset" replaces the laboratory responses the user typed: it asks first when there are any.
bool resetConfirmed(const ovvantodom::Project& project) {
    const int32_t typed = project.TypedLabResponses();
    if (typed == 0) return true;
    const std::string prompt = "Replace the " + std::to_string(typed) + " typed responses with the predicted ones?";
    return forms::messageBox(forms::MessageBoxRequest{prompt, forms::msgbox::YesNo | forms::msgbox::Question,
                                                      kProgramTitle, {}, 0},
                             go_frmMain.data()) == forms::msgbox::Yes;
}

}  // namespace

std::optional<PageInputTarget> PageInputPath(const std::string& inputName) {
    const std::vector<std::string> parts = splitAtBar(inputName);
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    const auto id = wholeNumber(parts[0]);
    if (!id) return std::nullopt;
    std::string path = "Project/Property[@sName=" + platform::xml::xpathLiteral(parts[1]) + "]";
    if (parts.size() == 2) {
        path += "/vValue";
    } else {
        for (std::size_t k = 2; k < parts.size(); ++k) {
            const auto index = wholeNumber(parts[k]);
            if (!index) return std::nullopt;
            path += "/ArrayElement[" + std::to_string(static_cast<int64_t>(*index) + 1) + "]";
        }
    }
    return PageInputTarget{*id, path};
}

void frm_Main::InitTreeView(bool bEventLogOnly) {
    try {
        mb_FillingTree = true;
        tvContents->clear();
        addNode(*tvContents, nullptr, kEventLogKey, "Event Log");
        std::string select = kEventLogKey;
        if (!bEventLogOnly) {
            std::map<std::string, QTreeWidgetItem*> groups;
            for (const SectionDef& s : kSections) {
                const std::string caption =
                    s.caption ? std::string(s.caption) : go_Application->sStringTable(s.stringId);
                QTreeWidgetItem* parent = *s.group ? groups.at(s.group) : nullptr;
                groups[s.key] = addNode(*tvContents, parent, s.key, caption);
            }
            for (auto& [key, item] : groups)
                if (item->childCount() > 0) item->setExpanded(true);
            select = kFirstInputKey;
        }
        QTreeWidgetItem* node = nodeOf(select);
        tvContents->setCurrentItem(node);
        node->setSelected(true);
        mb_FillingTree = false;
        NodeClick(select);
    } catch (...) {
        mb_FillingTree = false;
        if (go_Application) go_Application->logEvent(ovevent::currentErrObject(), "frm_Main.InitTreeView", "", -1, 0);
    }
}

QTreeWidgetItem* frm_Main::nodeOf(const std::string& key) const {
    for (QTreeWidgetItemIterator it(tvContents); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString().toStdString() == key) return *it;
    return nullptr;
}

std::vector<std::string> frm_Main::TreeKeys() const {
    std::vector<std::string> keys;
    for (QTreeWidgetItemIterator it(tvContents); *it; ++it)
        keys.push_back((*it)->data(0, Qt::UserRole).toString().toStdString());
    return keys;
}

std::string frm_Main::SelectedKey() const {
    QTreeWidgetItem* item = tvContents->currentItem();
    return item ? item->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

std::string frm_Main::NodeCaption(const std::string& key) const {
    QTreeWidgetItem* item = nodeOf(key);
    return item ? item->text(0).toStdString() : std::string();
}

void frm_Main::NodeClick(const std::string& key) {
    if (mb_InAction) return;
    // Showing a section lets events run: a node reached meanwhile (fast key repeat) is shown
    // after it, in turn, so that the page and the highlighted node always end up agreeing.
    if (mb_InNodeClick) {
        ms_NextKey = key;
        return;
    }
    mb_InNodeClick = true;
    // The node asked for becomes the highlighted one; nodes reached meanwhile are the tree's own
    // (it is ahead of them already and is never moved back).
    bool asked = true;
    for (std::string next = key; !next.empty() && next != ms_CurrentKey && !mb_InAction; asked = false) {
        ms_NextKey.clear();
        ShowNode(next, asked);
        next = ms_NextKey;
        // A key handled whose report has not come yet: the tree's node is the one to show.
        if (next.empty() && nodeOf(ms_CurrentKey) && SelectedKey() != ms_CurrentKey) next = SelectedKey();
    }
    ms_NextKey.clear();
    mb_InNodeClick = false;
    // The node of the page shown is the current and the one selected node, drawn as such.
    if (QTreeWidgetItem* node = nodeOf(ms_CurrentKey)) {
        if (tvContents->currentItem() != node) tvContents->setCurrentItem(node);
        if (!node->isSelected() || tvContents->selectedItems().size() != 1) {
            tvContents->clearSelection();
            node->setSelected(true);
        }
        tvContents->viewport()->update();
    }
}

void frm_Main::ShowNode(const std::string& key, bool highlight) {
    if (!ms_CurrentKey.empty()) SaveInputsToDOM();
    ms_CurrentKey = key;
    if (QTreeWidgetItem* node = nodeOf(key); highlight && node && tvContents->currentItem() != node)
        tvContents->setCurrentItem(node);
    yieldEvents();
    const int32_t tree = forms::windowHandle(tvContents);
    if (go_WindowLibrary) go_WindowLibrary->SetRedraw(tree, false);
    ShowPage();
    if (go_WindowLibrary) go_WindowLibrary->SetRedraw(tree, true);
}

void frm_Main::ShowPage() {
    const std::string title = NodeCaption(ms_CurrentKey);
    if (auto project = go_Application ? go_Application->CurrentProject() : nullptr)
        project->ApplyStylesheet(ms_CurrentKey, title);
    wbDisplay->Navigate(go_Application->sLocalAppDataPath() + "Temp.html");
    EnableControls();
    yieldEvents();
}

std::optional<std::string> frm_Main::InputRefusal(const std::string& name, const std::string& value) const {
    const auto target = PageInputPath(name);
    if (!target) return std::nullopt;
    return ovvantodom::InputRefusal(target->id, value);
}

void frm_Main::InputChanged(const std::string& name, const std::string& value) {
    const std::string id = std::string(kRefusalPrefix) + name;
    if (!wbDisplay->HasElement(id)) return;
    wbDisplay->SetElementText(id, InputRefusal(name, value).value_or(std::string()));
}

std::optional<std::string> frm_Main::FirstRefusal() const {
    for (const PageInput& input : wbDisplay->TextInputs())
        if (const auto refusal = InputRefusal(input.name, input.value))
            return "The value \"" + input.value + "\" is not allowed here. " + *refusal;
    return std::nullopt;
}

void frm_Main::SaveInputsToDOM() {
    if (!mo_Project) return;
    try {
        const auto dom = mo_Project->GetXMLDOM();
        const auto& document = dom->document();
        for (const PageInput& input : wbDisplay->TextInputs()) {
            const auto target = PageInputPath(input.name);
            if (!target) continue;
            // A refused value is never stored: the document keeps the last allowed one.
            if (ovvantodom::InputRefusal(target->id, input.value)) continue;
            platform::xml::Node node = document->selectSingleNode(target->path);
            if (!node) continue;
            if (platform::automation::Val(input.value) == platform::automation::Val(node.text())) continue;
            node.setText(input.value);
            mo_Project->SetStatus(target->id);
        }
    } catch (...) {
        if (go_Application)
            go_Application->logEvent(ovevent::currentErrObject(), "frm_Main.SaveInputsToDOM", "", -1, 0);
    }
}

void frm_Main::ShowHints() {
    if (wbDisplay->LocationURL().empty() || !wbDisplay->HasElement(kHintId)) return;
    const bool hints = go_Application && go_Application->Options()->bHints();
    wbDisplay->SetElementStyle(kHintId, "display", hints ? "block" : "none");
}

void frm_Main::DocumentComplete() {
    ShowHints();
    yieldEvents();
    wbDisplay->BindButtons(kButtonLookup);
}

void frm_Main::WhenNoAction(std::function<void()> work) {
    if (mb_InAction) afterAction_.push_back(std::move(work));
    else QTimer::singleShot(0, this, std::move(work));
}

void frm_Main::DoPageAction(const std::string& key) {
    if (!mo_Project || mb_InAction) return;
    // A refused value on the page stops the action: it would run on other values than those shown.
    if (const auto refusal = FirstRefusal()) {
        infoBox(*refusal, forms::msgbox::Exclamation);
        return;
    }
    mb_InAction = true;
    SetMousePointer(11, nullptr);
    yieldEvents();
    setEnabled(false);
    SaveInputsToDOM();
    if (key == "Reset") {
        SetMousePointer(0, nullptr);
        const bool confirmed = mo_Project && resetConfirmed(*mo_Project);
        SetMousePointer(11, nullptr);
        if (!confirmed) {
            EndPageAction();
            return;
        }
    }
    const bool busy = key == "OptimizeMixes" || key == "TrialBatches";
    if (busy && go_frmPopUp) {
        go_frmPopUp->SetPopUpStatus("Please wait...");
        ShowPopUp("Vanto", 200, 150);
        go_frmPopUp->SetbBusy(true);
        // Loaded into the shown window, and on the screen before the engine starts.
        go_frmPopUp->ShowResourcePage(105);
        go_frmPopUp->WaitUntilDrawn(kPopUpWaitMs);
    }
    const bool ok = mo_Project && mo_Project->ApplyAction(key);
    if (go_frmPopUp) go_frmPopUp->SetbBusy(false);
    HidePopUp();
    const bool chart = key.find("UpdateChart") != std::string::npos;
    // The page is drawn again from the document, so what it shows is what is stored and no
    // earlier text of it can be written back later.
    if (!chart) ShowPage();
    if (ok) {
        if (key == "TrialBatches") {
            infoBox("Trial Batches created successfully.", forms::msgbox::Information);
        } else if (key == "OptimizeMixes") {
            infoBox("Optimized mixes created successfully.", forms::msgbox::Information);
        } else if (chart) {
            wbDisplay->ReloadFirstImage();
        }
    } else {
        infoBox("Action could not be completed. Please view the Event Log for details.", forms::msgbox::Exclamation);
    }
    EndPageAction();
}

void frm_Main::EndPageAction() {
    setEnabled(true);
    SetMousePointer(0, nullptr);
    mb_InAction = false;
    // What came meanwhile (a file handed over by a second start) runs now, in its order.
    for (auto& work : std::exchange(afterAction_, {})) QTimer::singleShot(0, this, std::move(work));
}

}  // namespace ovvanto1
