// The grid control's properties with steps of their own, the pass-through of the others to the
// inner grid, and the reading and writing of the property bag.
#include "controls/grid/GridPropertyTables.h"
#include "controls/grid/GridSurface.h"
#include "controls/grid/OVIGrid.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Rounding.h"

namespace OVIGrid {

namespace automation = platform::automation;
namespace forms = platform::forms;
using automation::Arg;
using automation::CallKind;
using automation::Variant;

namespace {

// The container's ambient properties as an object.
class AmbientProperties : public automation::Dispatch {
public:
    // Stores only the reference to the site, which therefore has to outlive the object; the
    // getters ask the site again at each call, so nothing here is a snapshot.
    explicit AmbientProperties(const forms::ControlSite& site) : site_(site) {}
    bool UserMode() const { return site_.ambient().UserMode; }
    int32_t BackColor() const { return site_.ambient().BackColor; }
    std::shared_ptr<automation::Dispatch> Font() const { return site_.ambient().Font; }
    const automation::MemberTable& memberTable() const override {
        // The table is a function-local static: it is built at the first call and then shared by
        // all instances.
        static const automation::MemberTable table("AmbientProperties",
                                                   {
                                                       automation::getter<&AmbientProperties::UserMode>("UserMode"),
                                                       automation::getter<&AmbientProperties::BackColor>("BackColor"),
                                                       automation::getter<&AmbientProperties::Font>("Font"),
                                                   });
        return table;
    }

private:
    const forms::ControlSite& site_;
};

// A value in the type a property declares (an Integer overflows here, before the inner grid).
Variant inType(PropType type, const Variant& v) {
    // Objects pass unchanged, and a type without a case of its own is converted as a Long. The
    // caller gets the conversion's error before the inner grid has been touched.
    switch (type) {
    case PropType::Boolean: return Variant(v.toBoolean());
    case PropType::Integer: return Variant(v.toInteger());
    case PropType::Single: return Variant(v.toSingle());
    case PropType::String: return Variant(v.toString());
    case PropType::Object: return v;
    default: return Variant(v.toLong());
    }
}

// Halves go to the even neighbour: 8.25 and 8.5 both give 8, while 9.5 gives 10.
int32_t roundedLong(float v) { return automation::RoundHalfEvenToLong(v); }

// A Variant that holds an object reference with no object in it, which is not the same as an empty
// Variant.
Variant nothing() { return Variant(std::shared_ptr<automation::Dispatch>()); }

// A key may have one default for writing and another for reading: readNumber counts only when
// reading is true and the key is flagged differentReadDefault. Strings take their default from
// text and objects have none, so for them the number plays no part.
Variant defaultOf(const BagKey& k, bool reading) {
    const double n = reading && k.differentReadDefault ? k.readNumber : k.number;
    switch (k.type) {
    case PropType::Boolean: return Variant(n != 0);
    case PropType::Integer: return Variant(static_cast<int16_t>(n));
    case PropType::String: return Variant(std::string(k.text));
    case PropType::Object: return nothing();
    // The detour through 64 and 32 unsigned bits keeps the bit pattern of numbers above the signed
    // range: 2147483656 (0x80000008) becomes -2147483640. Casting such a double straight to
    // int32_t would be undefined behaviour.
    default: return Variant(static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(n))));
    }
}

}  // namespace

std::shared_ptr<automation::Dispatch> OVIGrid::Ambient() const { return std::make_shared<AmbientProperties>(*site_); }

// Serves a property by its row in gridProperties(), so row must be a valid index there. On a get,
// args holds only the indices; on an assignment the new value comes last, after them.
Variant OVIGrid::passThrough(std::size_t row, CallKind kind, std::span<Arg> args) {
    const GridProperty& p = gridProperties()[row];
    if (kind == CallKind::PropertyGet) {
        Variant v = flex_->invoke(p.name, CallKind::PropertyGet, args);
        // The value is first forced into 16 bits and then handed out as a Long, so one outside the
        // Integer range fails here instead of being returned.
        if (p.behaviour == Behaviour::InnerGridInteger) return Variant(static_cast<int32_t>(v.toInteger()));
        return v;
    }
    // The conversion works on a copy, so the caller's own argument list keeps the value it was
    // passed.
    std::vector<Arg> forwarded(args.begin(), args.end());
    if (!forwarded.empty()) {
        const PropType type = p.behaviour == Behaviour::InnerGridInteger ? PropType::Integer : p.type;
        // Only the last argument, the value, is converted; indices before it go on as they came.
        forwarded.back() = Arg(inType(type, forwarded.back().value()));
    }
    flex_->invoke(p.name, kind, std::span<Arg>(forwarded));
    // Marked only after the inner grid has taken the value: if invoke throws, the property stays
    // unmarked.
    if (p.marks == Marks::Yes) marked(p.name);
    return Variant();
}

// --- properties with steps of their own -------------------------------------------------------

void OVIGrid::hideLookupButton() {
    // The size setters below call this before they touch the inner grid, so the button is gone by
    // the time cells move, and also when the inner grid then refuses the value.
    if (cmdLookup_->Visible()) cmdLookup_->SetVisible(false);
}

void OVIGrid::SetColWidth(int32_t Index, int32_t value) {
    hideLookupButton();
    flex_->SetColWidth(Index, value);
    marked("ColWidth");
}

void OVIGrid::SetFixedCols(int32_t value) {
    hideLookupButton();
    flex_->SetFixedCols(value);
    marked("FixedCols");
}

void OVIGrid::SetFixedRows(int32_t value) {
    hideLookupButton();
    flex_->SetFixedRows(value);
    marked("FixedRows");
}

void OVIGrid::SetRowHeightMin(int32_t value) {
    hideLookupButton();
    flex_->SetRowHeightMin(value);
    marked("RowHeightMin");
}

void OVIGrid::SetRowHeight(int32_t Index, int32_t value) {
    // An unchanged height ends here: the lookup button stays as it is, the row's checks are not
    // redone and nothing is marked.
    if (flex_->RowHeight(Index) == value) return;
    hideLookupButton();
    flex_->SetRowHeight(Index, value);
    // Has to follow the assignment above, so that the row's checks are handled with the new height
    // in place.
    ShowAllChecksRow(Index);
    marked("RowHeight");
}

// font must not be null, since it is dereferenced below; ReadProperties rejects a missing font
// before it calls this.
void OVIGrid::SetFont(forms::FontPtr font) {
    flex_->SetFont(font);
    // Text1 takes the same object: it follows every change of it.
    text1_->setFont(font->font());
    // The handler holds the font weakly because the font's own signal stores the handler: a shared
    // pointer in it would make the font keep itself alive.
    text1Font_ = font->Changed.connect([this, f = std::weak_ptr<forms::StdFont>(font)] {
        if (auto shared = f.lock(); shared && text1_) text1_->setFont(shared->font());
    });
    marked("Font");
}

void OVIGrid::SetMouseIcon(forms::PicturePtr picture) {
    flex_->SetMouseIcon(std::move(picture));
    marked("MouseIcon");
}

// The getter rounds but the setter passes the fraction on, so a size set to 8.5 can read back as
// 8.
int32_t OVIGrid::CellFontSize() const { return roundedLong(flex_->CellFontSize()); }
void OVIGrid::SetCellFontSize(float value) { flex_->SetCellFontSize(value); }
int32_t OVIGrid::CellFontWidth() const { return roundedLong(flex_->CellFontWidth()); }
void OVIGrid::SetCellFontWidth(float value) { flex_->SetCellFontWidth(value); }

// --- the property bag ---------------------------------------------------------------------------

void OVIGrid::WriteProperties(forms::PropertyBag& bag) const {
    for (const BagKey& k : gridBagKeys()) {
        Variant value;
        switch (k.source) {
        case BagSource::InnerGrid: value = flex_->invoke(k.key, CallKind::PropertyGet); break;
        case BagSource::Enabled: value = Variant(Enabled()); break;
        case BagSource::Font: value = Variant(std::shared_ptr<automation::Dispatch>(Font())); break;
        case BagSource::MouseIcon: value = Variant(std::shared_ptr<automation::Dispatch>(flex_->MouseIcon())); break;
        case BagSource::CurrentRow: value = Variant(flex_->Row()); break;
        // Each ModuleState key needs a branch here. Without one, value stays empty and that is
        // what gets converted and written.
        case BagSource::ModuleState:
            if (k.key == "ShowButtons") value = Variant(showButtons_);
            else if (k.key == "ShiftOnDelete") value = Variant(shiftOnDelete_);
            else if (k.key == "AddBtnTooltip") value = Variant(addBtnTooltip_);
            else if (k.key == "DeleteBtnTooltip") value = Variant(deleteBtnTooltip_);
            else if (k.key == "ButtonBorderStyle") value = Variant(buttonBorderStyle_);
            else if (k.key == "ListBoxRows") value = Variant(listBoxRows_);
            else if (k.key == "AutoNewRow") value = Variant(autoNewRow_);
            break;
        }
        // The font's default is the container's ambient font, asked for at run time, which a
        // constant table entry could not hold. ReadProperties falls back to the same font.
        const Variant def = k.source == BagSource::Font
                                ? Variant(std::shared_ptr<automation::Dispatch>(site_->ambientFont()))
                                : defaultOf(k, false);
        // Non-object values are brought to the declared type first, so that value and default
        // reach the bag in the same type.
        bag.WriteProperty(k.key, k.type == PropType::Object ? value : inType(k.type, value), def);
    }
    // The lookups only while the container is being designed.
    if (site_->ambient().UserMode) return;
    bag.WriteProperty("Count", Variant(mcolLookups->Count()), Variant(int32_t{0}));
    int32_t i = 0;
    // Lookups are numbered from 1 (Column1, Row1, Value1, then Column2), and ReadProperties counts
    // the same way. Only these three fields are stored; key, key column and drop-down are not.
    for (const auto& l : *mcolLookups) {
        const std::string n = std::to_string(++i);
        bag.set("Column" + n, Variant(l->Column()));
        bag.set("Row" + n, Variant(l->Row()));
        bag.set("Value" + n, Variant(l->Value()));
    }
}

void OVIGrid::ReadProperties(const forms::PropertyBag& bag) {
    // No step traps errors: a failing step ends the read, without the layout.
    const auto keys = gridBagKeys();
    // Only the first kKeysReadInOrder entries are read here, in table order, so moving an entry
    // changes the order of loading. The keys after them are read by name below, with their
    // defaults written out there.
    for (std::size_t s = 0; s < kKeysReadInOrder; ++s) {
        const BagKey& k = keys[s];
        const Variant value = bag.ReadProperty(
            k.key, k.source == BagSource::Font ? Variant(std::shared_ptr<automation::Dispatch>(site_->ambientFont()))
                                               : defaultOf(k, true));
        switch (k.source) {
        case BagSource::Enabled: surface_->setEnabled(value.toBoolean()); break;
        case BagSource::Font: {
            auto font = std::dynamic_pointer_cast<forms::StdFont>(value.toObject());
            // The cast yields null both for an empty value and for an object that is not a font;
            // either one stops the read here.
            if (!font) throw automation::ComError(automation::errors::TypeMismatch, "OVIGrid", "Type mismatch");
            SetFont(font);
            break;
        }
        case BagSource::MouseIcon: SetMouseIcon(forms::pictureOf(value)); break;
        // Takes the current row as well as the plain inner-grid keys. A ModuleState key would also
        // land here and be sent to the inner grid, so those entries must stay behind the first
        // kKeysReadInOrder.
        default: flex_->invoke(k.key, CallKind::PropertyLet, {inType(k.type, value)}); break;
        }
    }
    flex_->SetCol(bag.ReadProperty("Col", Variant(int32_t{0})).toLong());
    // Runs up to the inner grid's present column count, so that count must already be loaded.
    // These keys count from 0, unlike the lookups below.
    for (int32_t i = 0; i < flex_->Cols(); ++i)
        flex_->SetColAlignment(i,
                               bag.ReadProperty("ColAlignment" + std::to_string(i), Variant(int16_t{0})).toInteger());
    showButtons_ = bag.ReadProperty("ShowButtons", Variant(false)).toBoolean();
    shiftOnDelete_ = bag.ReadProperty("ShiftOnDelete", Variant(true)).toBoolean();
    addBtnTooltip_ = bag.ReadProperty("AddBtnTooltip", Variant("")).toString();
    btnGrid_.at(0)->SetToolTipText(addBtnTooltip_);
    deleteBtnTooltip_ = bag.ReadProperty("DeleteBtnTooltip", Variant("")).toString();
    btnGrid_.at(1)->SetToolTipText(deleteBtnTooltip_);
    SetButtonBorderStyle(bag.ReadProperty("ButtonBorderStyle", Variant(int32_t{1})).toLong());
    listBoxRows_ = bag.ReadProperty("ListBoxRows", Variant(int32_t{6})).toLong();
    autoNewRow_ = bag.ReadProperty("AutoNewRow", Variant(false)).toBoolean();
    // The stored lookups; a pair stored with a row of 0 or more comes back as a row lookup.
    const int32_t count = bag.ReadProperty("Count", Variant(int32_t{0})).toLong();
    for (int32_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        const int32_t column = bag.ReadProperty("Column" + n).toLong();
        // A missing Row key reads as -1 and so gives a column lookup. With Row2 stored as 3, the
        // second pair goes to AddLookupRow for row 3 and its column is ignored.
        const int32_t row = bag.ReadProperty("Row" + n, Variant(int32_t{-1})).toLong();
        const std::string value = bag.ReadProperty("Value" + n).toString();
        if (row >= 0) AddLookupRow(row, value, std::nullopt, std::string(), -1);
        else AddLookup(column, value, std::nullopt, std::string(), -1);
    }
    flex_->SetOLEDropMode(bag.ReadProperty("OLEDropMode", Variant(int32_t{0})).toLong());
    // Column editing is not read from the bag: each column present after loading starts as
    // editable.
    for (int32_t c = 0; c < flex_->Cols(); ++c) SetColAllowEdit(c, true);
    Resize();
}

}  // namespace OVIGrid
