/*
 * Keeps a comparison object in step with the strategies the user checks and lists the inputs in
 * which they differ. The strategy list is filled by setColStrategies; setClsComparison then checks
 * and bolds items in it, so the strategies have to be bound first for those items to be found.
 * Items are matched by strategy key, never by position, and a key without an item is passed over.
 * Checks, the base button and removals from the strategy collection all write to the same
 * comparison object, while the table of differences is rebuilt from its rows by FillDifferences.
 * Both lists exist only after Form_Load.
 */
#include "app/views/results/frm_Comparison.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>

#include <algorithm>

#include "app/frame/services/MainWindowHost.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/ComError.h"
#include "platform/forms/ListView.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Twips.h"

namespace kestravo3 {

using platform::forms::ListView;

namespace {

constexpr int kDesignWidth = 5664;
constexpr int kDesignHeight = 3432;
constexpr float kMinWidth = 5660;
constexpr float kMinHeight = 3432;
// The label in kControls and the message in lvStrategies_ItemCheck spell out the same number, so
// all three change together.
constexpr int32_t kMaxCompared = 4;
// The change id on which a strategy is taken off this page; the event's data is then the
// strategy's key.
constexpr int32_t kEventColRemove = 2;
constexpr platform::forms::TwipRect kStrategiesPlace{120, 360, 3960, 1320};
constexpr platform::forms::TwipRect kComparisonsPlace{120, 1740, 5532, 1992};

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 1, ControlKind::Label, nullptr, 120, 120, 3972, 252,
     "Select up to 4 Strategies to Compare:", kTransparent},
    {"cmdSetBase", -1, ControlKind::CommandButton, nullptr, 4200, 360, 1452, 432, "&Set Base Strategy"},
};

// These fill columns 0 to 2. FillDifferences writes the strategies' values from column 3 on, so
// another fixed column would shift that number too.
const QStringList kDifferenceColumns = {"Section", "Input", "Unit"};

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frm_Comparison::frm_Comparison(QWidget* parent)
    : ChildForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, parent) {}

void frm_Comparison::SetLocationTitle() { SetLocationLabel("Strategy Comparison - Comparison Information"); }

void frm_Comparison::Form_Load() {
    layoutControls(kControls);
    lvStrategies_ = new ListView(this);
    lvStrategies_->setObjectName("lvStrategies");
    lvStrategies_->setCheckboxes(true);
    lvStrategies_->setColumnHeaders({"Strategy", "Status"});
    placeDesigned(*lvStrategies_, kStrategiesPlace);
    // The titles take most of the list's width; the status follows the list's inner width.
    lvStrategies_->setColumnWidth(0, lvStrategies_->width() * 2 / 3);
    lvStrategies_->viewport()->installEventFilter(this);
    lvComparisons_ = new ListView(this);
    lvComparisons_->setObjectName("lvComparisons");
    lvComparisons_->setColumnHeaders(kDifferenceColumns);
    placeDesigned(*lvComparisons_, kComparisonsPlace);
    // After the designed controls in the tab order: the strategy list, the button, the differences.
    setTabOrder(controlWidget("cmdTab"), lvStrategies_);
    // Qt places the second widget directly after the first, so the calls have to run in chain
    // order, each starting from the widget placed before.
    setTabOrder(lvStrategies_, controlWidget("cmdSetBase"));
    setTabOrder(controlWidget("cmdSetBase"), lvComparisons_);
    QObject::connect(lvStrategies_, &ListView::itemCheck, this,
                     [this](int index) { handle("lvStrategies_ItemCheck", [&] { lvStrategies_ItemCheck(index); }); });
    on(control<QPushButton>("cmdSetBase"), &QPushButton::clicked, "cmdSetBase_Click", [this] { cmdSetBase_Click(); });
}

// Lets go of the comparison and of the bound strategy collection, so the unloaded form no longer
// holds either.
void frm_Comparison::Form_Unload() {
    comparison_.reset();
    mcolStrategies.release();
}

bool frm_Comparison::eventFilter(QObject* watched, QEvent* event) {
    // The status takes the room the titles leave in the list's inner width (at least its
    // heading's), so the list scrolls sideways only when its texts need more room than it has;
    // the inner width changes with the list and when the vertical scroll bar comes or goes.
    if (lvStrategies_ && watched == lvStrategies_->viewport() && event->type() == QEvent::Resize)
        lvStrategies_->setColumnWidth(1, std::max(lvStrategies_->header()->sectionSizeHint(1),
                                                  lvStrategies_->viewport()->width() - lvStrategies_->columnWidth(0)));
    // The event is passed on, not consumed: returning true would keep the viewport from getting
    // its own resize.
    return ChildForm::eventFilter(watched, event);
}

// The lower list keeps its corner and reaches to the form's right and bottom edges. With the
// corner at 120, 1740 and a form of 5664 by 3432 twips it becomes 5544 by 1692. A resize that
// arrives before Form_Load finds no list and is ignored.
void frm_Comparison::Form_Resize() {
    if (!lvComparisons_) return;
    const platform::forms::TwipRect place = platform::forms::geometryTwips(*lvComparisons_);
    SetControlSize(*lvComparisons_, static_cast<float>(platform::forms::pixelsToTwips(width()) - place.left),
                   static_cast<float>(platform::forms::pixelsToTwips(height()) - place.top));
}

// Binding refills the list without checks or bold, so a comparison already shown needs LoadAllData
// again afterwards.
void frm_Comparison::setColStrategies(std::shared_ptr<kv3dom::colStrategies> strategies) {
    bind(mcolStrategies, std::move(strategies), &frm_Comparison::mcolStrategies_DataChange,
         "mcolStrategies_DataChange");
    ListStrategies();
}

// Null is accepted and empties the table of differences.
void frm_Comparison::setClsComparison(std::shared_ptr<kv3dom::clsComparison> comparison) {
    comparison_ = std::move(comparison);
    LoadAllData();
}

void frm_Comparison::ListStrategies() {
    lvStrategies_->clearItems();
    if (!mcolStrategies) return;
    // The collection counts from 1.
    for (int32_t i = 1; i <= mcolStrategies->Count(); ++i) {
        const auto s = mcolStrategies->Item(Variant(i));
        // Strategies of another type get no item, so later lookups of their keys find nothing.
        if (s->GetPropValue(kv3dom::iStrategyType).toLong() != giStrategyType) continue;
        lvStrategies_->addItem(qs(s->sKey()), qs(s->GetPropValue(kv3dom::sTitle).toString()));
    }
}

// Needs a comparison, as does baseKey; callers test comparison_ first.
int32_t frm_Comparison::selectedCount() const {
    return comparison_->GetArrayUDT(kv3dom::compSelectedStrategies).iNumElements;
}

// An empty key means that no base has been chosen.
std::string frm_Comparison::baseKey() const {
    return comparison_->GetPropValue(kv3dom::compBaseStrategyKey).toString();
}

void frm_Comparison::LoadAllData() {
    if (!comparison_) {
        lvComparisons_->clearItems();
        return;
    }
    CheckSelectedStrategies();
    // The table of input differences is not stored with the project: a compared comparison that
    // was opened from a file has it made again from the strategies.
    if (comparison_->iNumItems() == 0 && mcolStrategies && !baseKey().empty() &&
        comparison_->GetPropValue(kv3dom::compStatus).toLong() == kv3dom::StatusAnalyzed)
        comparison_->CompareStrategies(mcolStrategies.object());
    FillDifferences();
    const int base = lvStrategies_->findKey(qs(baseKey()));
    if (!baseKey().empty() && base >= 0) lvStrategies_->setBold(base, true);
}

// Only sets checks and clears none, so it expects a list whose other items are unchecked.
void frm_Comparison::CheckSelectedStrategies() {
    for (int32_t i = 0; i < selectedCount(); ++i) {
        const int item =
            lvStrategies_->findKey(qs(comparison_->GetPropValue(kv3dom::compSelectedStrategies, i).toString()));
        if (item >= 0) lvStrategies_->setChecked(item, true);  // keys without an item are skipped
    }
}

// Each row becomes section, input and unit, followed by one value per selected strategy in
// selection order: the first strategy is in column 3, the fourth in column 6.
void frm_Comparison::FillDifferences() {
    lvComparisons_->clearItems();
    if (!comparison_ || comparison_->iNumItems() == 0) return;  // the headers stay
    const int32_t n = selectedCount();
    QStringList headers = kDifferenceColumns;
    for (int32_t j = 0; j < n; ++j) {
        const int item =
            lvStrategies_->findKey(qs(comparison_->GetPropValue(kv3dom::compSelectedStrategies, j).toString()));
        // A strategy without an item still gets an empty heading, which keeps the later titles
        // above their own values.
        headers << (item >= 0 ? lvStrategies_->text(item) : QString());
    }
    lvComparisons_->setColumnHeaders(headers);
    // May be null as long as no row needs it; only a row with a lookup id raises the error below.
    const auto definitions = gApplication ? gApplication->clsDefinitions() : nullptr;
    for (int32_t i = 0; i < comparison_->iNumItems(); ++i) {
        const kv3dom::tKV3Comparison r = comparison_->tComparisonUDT(i);
        const int item = lvComparisons_->addItem(QString(), qs(r.sSection));
        lvComparisons_->setSubItem(item, 1, qs(r.sPropString));
        lvComparisons_->setSubItem(item, 2, qs(r.sUnits));
        for (int32_t j = 0; j < n; ++j) {
            const auto at = static_cast<std::size_t>(j);
            // A row with fewer values than strategies shows empty cells for the rest, and the
            // converted flag below is guarded in the same way.
            const std::string value = at < r.sValues.size() ? r.sValues[at] : std::string();
            std::string shown = value;
            if (r.iLookupID != 0) {
                if (!definitions)
                    throw platform::automation::ComError(91, "", "Object variable or With block variable not set");
                // For a row with a lookup id the value is a number held as text, and the table
                // shows the name that the definitions give for it.
                shown = definitions->GetNameByData(r.iLookupID, Variant(value).toLong());
            }
            lvComparisons_->setSubItem(item, 3 + j, qs(shown), at < r.bConverted.size() && r.bConverted[at]);
        }
    }
    fitToTexts();  // the rows' texts and the strategies' titles as headings
}

void frm_Comparison::lvStrategies_ItemCheck(int index) {
    if (!comparison_ || index < 0) return;
    const std::string key = lvStrategies_->key(index).toStdString();
    if (lvStrategies_->checked(index)) {
        // With three strategies selected the new one becomes the fourth. With four selected the
        // check is taken back before the message appears, and the comparison stays as it was.
        if (selectedCount() < kMaxCompared) {
            comparison_->AddStrategy(key);
            return;
        }
        lvStrategies_->setChecked(index, false);
        platform::forms::messageBox("Only 4 Strategies may be compared.", platform::forms::msgbox::OKOnly);
        return;
    }
    // Asked before the removal, so the answer does not depend on what RemoveStrategy leaves as the
    // base key.
    const bool wasBase = key == baseKey();
    comparison_->RemoveStrategy(key);
    // Decided: the base's bold and the comparison commands follow at once.
    if (wasBase) {
        lvStrategies_->setBold(index, false);
        enableComparisonTools();
    }
}

// Works on the highlighted row, not on the checked ones, and does nothing when no row is
// highlighted.
void frm_Comparison::cmdSetBase_Click() {
    if (!comparison_) return;
    const int selected = lvStrategies_->selectedIndex();
    if (selected < 0) return;
    // The old base has to be found before the new key is stored, since baseKey() reads the
    // comparison. When the row already is the base, its bold is removed and set again, so it stays
    // bold.
    const int old = lvStrategies_->findKey(qs(baseKey()));
    if (!baseKey().empty() && old >= 0) lvStrategies_->setBold(old, false);
    comparison_->SetPropValue(kv3dom::compBaseStrategyKey, Variant(lvStrategies_->key(selected).toStdString()), -1);
    lvStrategies_->setBold(selected, true);
    enableComparisonTools();
}

// Passes the main window's own stop state back to it, so that flag is left as it is.
void frm_Comparison::enableComparisonTools() const {
    if (gMainWindow) gMainWindow->EnableComparisonTools(true, true, gMainWindow->strategyStopEnabled());
}

void frm_Comparison::mcolStrategies_DataChange(int32_t iPropID, const Variant& vData, const Variant&) {
    if (iPropID != kEventColRemove) return;
    const int item = lvStrategies_->findKey(qs(vData.toString()));
    if (item >= 0) {
        lvStrategies_->removeItem(item);
        const int selected = lvStrategies_->selectedIndex();
        if (selected >= 0) lvStrategies_->setSelectedIndex(selected);
    }
    // Outside the item test on purpose of order: a key with no item in this list is still taken
    // out of the comparison.
    if (comparison_) comparison_->RemoveStrategy(vData.toString());
}

}  // namespace kestravo3
