#pragma once
// The child-form kit: the base of every child form of the pavement program's main window.
//
// A form on the kit (frm_ProjectInfo.h/.cpp is the whole example):
//   - derives from ChildForm, passing its design size and minimum size in twips;
//   - describes its controls as a ControlRow table (ControlTable.h) and lays it out in its
//     Form_Load with layoutControls(kControls); control<T>("txtGeneral", 0) finds a control;
//   - keeps each bound model object in a Bound<T> member; its binder calls bind(member, object,
//     &Form::onDataChange) (step 1: the old object no longer reaches the form), then its own
//     InitControls and LoadAllData;
//   - writes LoadAllData with loadProperties(member, ...), which saves and clears mbWriteBack,
//     calls RefreshProperty for each id and restores the flag;
//   - guards every write-back handler with `WriteBack wb(*this); if (!wb) return;` (returns when
//     mbWriteBack is False, clears it, and sets it True at the end, not the saved value);
//   - connects control events with on(control, &Control::change, "txtGeneral_Change", fn): an
//     error escaping the handler is logged with that name as its source and the form goes on;
//     writeTextBack (a box's text into one property) and writeUnitBack (a selector's unit into
//     SetUnit with its bConvert) are the common guarded write-backs (frm_Geometry uses both);
//   - tests: tests/RecordingModel.h (a recording property-scheme double), tests/TemplateObjects.h
//     (objects of the installed template project), tests/FormPictures.h (the offscreen picture
//     and its checks), app/frame/services/tests/RecordingHosts.h (main window and pop-up);
//   - overrides SetLocationTitle (SetLocationLabel with its title), formTypeName, and
//     Form_Resize (never called while the main window scrolls) and Form_Unload where it has them.
// cmdTab and the focus wrap come with the kit: a form whose table starts with the TabButton row
// gets Tab past its last control (and Shift+Tab past its first) routed through cmdTab to the
// main window's lists (mod_Main.HandleFormTab).
//
// Larger fonts: the table's twips hold at the kit's design font (the platform's general font at
// 8 points, the size the forms were designed at; tests pin it). A form shown with a larger font
// (the platform's default is usually 9 or 10 points) scales every place and size,
// xMinWidth and xMinHeight too, by the ratio of the font heights, and a caption that still does
// not fit its label, option button or check box widens it. The minimum size never cuts a shown
// control of the form (one that widens itself to its text, as the unit selector does).
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/frame/services/IGUIForm.h"
#include "app/frame/services/mod_Utililty.h"
#include "app/views/design/ControlTable.h"
#include "app/views/design/InputCheck.h"
#include "platform/automation/Events.h"
#include "platform/automation/Variant.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FormControls.h"
#include "platform/forms/RefreshThrottle.h"
#include "platform/forms/Twips.h"

namespace OVUnitControl {
class ovUnitControl;
}
namespace OVIGrid {
class OVIGrid;
}

namespace kestravo3 {

using platform::automation::Variant;

// A bound model object: the form's counted reference and its DataChange connection. Binding
// another object (or nothing) ends the old connection first.
template <class T>
class Bound {
public:
    const std::shared_ptr<T>& object() const { return object_; }
    T* operator->() const { return object_.get(); }
    explicit operator bool() const { return static_cast<bool>(object_); }
    template <class Handler>
    void set(std::shared_ptr<T> object, Handler handler) {
        connection_ = {};
        object_ = std::move(object);
        if (object_) connection_ = object_->DataChange.connect(std::move(handler));
    }
    void release() {
        connection_ = {};
        object_.reset();
    }

private:
    std::shared_ptr<T> object_;
    typename std::remove_reference_t<decltype(std::declval<T&>().DataChange)>::Connection connection_;
};

class ChildForm : public QWidget, public IGUIForm {
public:
    // Design size and minimum size, twips.
    ChildForm(int designWidth, int designHeight, float minWidth, float minHeight, QWidget* parent = nullptr);
    ~ChildForm() override;

    // --- the protocol
    QWidget* formWindow() override { return this; }
    float xMinWidth() const override;
    float xMinHeight() const override;
    bool bExternalTab() const override { return bExternalTab_; }
    void setBExternalTab(bool value) override { bExternalTab_ = value; }
    QWidget* cmdTab() const override;

    // --- the life cycle the views drive
    // Form_Load once (the layout, then mbWriteBack True); Unload runs Form_Unload (which never
    // cancels) and hides the form.
    void Load();
    void Unload();
    bool isLoaded() const { return loaded_; }

    bool writeBackEnabled() const { return mbWriteBack; }

    // The Controls collection and one control by name.
    const platform::forms::FormControls& Controls() const { return controls_; }
    QWidget* controlWidget(std::string_view name, int index = -1) const;
    template <class T>
    T* control(std::string_view name, int index = -1) const {
        return dynamic_cast<T*>(controlWidget(name, index));
    }
    // A unit selector of the table (its object; the widget is in Controls()).
    std::shared_ptr<OVUnitControl::ovUnitControl> unitSelector(std::string_view name, int index = -1) const;
    // A grid of the table (its object; the widget is in Controls()).
    std::shared_ptr<OVIGrid::OVIGrid> grid(std::string_view name) const;

    // The factor by which the form's font scales the designed twips (1 at the design font).
    double fontScale() const { return scale_; }
    // A designed twips value at the form's font.
    int scaled(int twips) const;
    // Places a control at a designed place (twips), scaled to the form's font.
    void placeDesigned(QWidget& control, const platform::forms::TwipRect& design);
    // Moves a control of the table to another designed top (kept when the font scale changes).
    void setDesignTop(QWidget& control, int top);
    // Gives a control of the table another designed height (kept when the font scale changes).
    void setDesignHeight(QWidget& control, int height);
    // The designed top of a control of the table (its Top at the design font).
    int designTop(const QWidget& control) const;
    // A control the form made itself (a result grid placed by code), placed at a designed place
    // and from then on laid out like the table's controls: scaled with the font, a grid's columns
    // fitted to their texts, moved along by a neighbour that grew.
    void placeByCode(QWidget& control, const platform::forms::TwipRect& design, ControlKind kind);

    // Runs an event handler: an error escaping it is logged with the handler's name as the source
    // and goes no further.
    void handle(const char* handlerName, const std::function<void()>& body) noexcept;

protected:
    // The re-entrancy flag: False while the form itself writes its controls; False until
    // Form_Load ends.
    bool mbWriteBack = false;

    // A new minimum size (twips at the form's present font), for a form whose minimum follows
    // its contents.
    void setMinimumTwips(float minWidth, float minHeight);
    // A control (a chart) resized to reach the right and bottom edges of the form, never short
    // of the edges of the form's minimum size given (twips; -1 or less: none), keeping its Left
    // and Top (ResizeControl).
    void stretchToEdges(QWidget& control, float minWidth, float minHeight);

    // Saves mbWriteBack and clears it for its lifetime (a refresh).
    class Refresh {
    public:
        explicit Refresh(ChildForm& form) : form_(form), saved_(form.mbWriteBack) { form.mbWriteBack = false; }
        ~Refresh() { form_.mbWriteBack = saved_; }
        Refresh(const Refresh&) = delete;
        Refresh& operator=(const Refresh&) = delete;

    private:
        ChildForm& form_;
        bool saved_;
    };
    // A guarded write-back: false when mbWriteBack was False (the handler returns); else clears
    // the flag and sets it True when it ends.
    class WriteBack {
    public:
        explicit WriteBack(ChildForm& form) : form_(form), active_(form.mbWriteBack) { form.mbWriteBack = false; }
        ~WriteBack() {
            if (active_) form_.mbWriteBack = true;
        }
        explicit operator bool() const { return active_; }
        WriteBack(const WriteBack&) = delete;
        WriteBack& operator=(const WriteBack&) = delete;

    private:
        ChildForm& form_;
        bool active_;
    };

    // Binder step 1 on a Bound member, with the form's DataChange handler (a member taking the
    // event's three arguments), run as the handler named handlerName.
    template <class T, class Form>
    void bind(Bound<T>& member, std::shared_ptr<T> object,
              void (Form::*onChange)(int32_t, const Variant&, const Variant&), const char* handlerName) {
        Form* self = static_cast<Form*>(this);
        member.set(std::move(object), [self, onChange, handlerName](int32_t id, const Variant& v, const Variant& i) {
            self->handle(handlerName, [&] {
                Refresh refresh(*self);
                (self->*onChange)(id, v, i);
            });
        });
    }

    // LoadAllData over ids 1 to iNumProperties (or the ids given, in order): nothing without an
    // object; else each id's value (index -1) to refresh, with mbWriteBack cleared and restored.
    template <class T>
    void loadProperties(const Bound<T>& member,
                        const std::function<void(int32_t, const Variant&, const Variant&)>& refresh,
                        std::span<const int32_t> ids = {}) {
        if (!member) return;
        Refresh scope(*this);
        if (ids.empty()) {
            const int32_t n = member->iNumProperties();
            for (int32_t id = 1; id <= n; ++id) refresh(id, member->GetPropValue(id), Variant());
        } else {
            for (int32_t id : ids) refresh(id, member->GetPropValue(id), Variant());
        }
    }

    // Connects a control's signal to a handler run through handle(). The Change of a checked
    // numeric box reaches the handler only for text its check accepts.
    template <class Sender, class Signal, class Body>
    void on(Sender* sender, Signal signal, const char* handlerName, Body body) {
        bool gated = false;
        if constexpr (std::is_same_v<Signal, decltype(&platform::forms::TextBox::change)>)
            gated = signal == &platform::forms::TextBox::change;
        QObject::connect(sender, signal, this, [this, sender, gated, handlerName, body](auto&&...) {
            if (gated && !acceptsTyped(sender)) return;
            handle(handlerName, body);
        });
    }

    // Checks a numeric text box on leave and Return against the record of property id of the
    // bound object (InputCheck.h); writeTextBack does so for its box.
    template <class T>
    void checkInput(platform::forms::TextBox* box, Bound<T>& member, int32_t id) {
        addInputCheck(box, [&member, id]() -> std::optional<kv3dom::tProperty> {
            if (!member) return std::nullopt;
            return member->GetPropUDT(id);
        });
    }
    void addInputCheck(platform::forms::TextBox* box, PropertyRecordSource record);
    // Checks a text box on leave and Return with a judge of its own.
    void addTextCheck(platform::forms::TextBox* box, TextJudge judge);
    // The text an edit left in a grid cell, checked against property id of the bound object:
    // true to store it; false after the message, the cell showing element index as stored
    // (in the format given, else as text).
    template <class T>
    bool acceptCell(OVIGrid::OVIGrid& grid, int32_t row, int32_t col, const std::string& text, Bound<T>& member,
                    int32_t id, int32_t index, const char* format = nullptr) {
        if (!member) return false;
        if (acceptGridCell(grid, row, col, text, member->GetPropUDT(id))) return true;
        showStoredCell(grid, row, col, member->GetPropValue(id, index), format);
        return false;
    }
    static void showStoredCell(OVIGrid::OVIGrid& grid, int32_t row, int32_t col, const Variant& value,
                               const char* format);
    // The check of a box (nullptr when it has none).
    InputCheck* inputCheck(const QObject* box) const;
    // Whether a box's present text may be stored (true for a box without a check).
    bool acceptsTyped(const QObject* box);
    // A unit selector's Change (iNewUnit) to a handler run through handle().
    void onUnitChange(std::string_view name, int index, const char* handlerName, std::function<void(int32_t)> body);

    // The two most common guarded write-backs: a text box's whole text into property id of the
    // bound object (SetPropValue, index -1); a unit selector's new unit into SetUnit (id, unit,
    // the selector's bConvert), then `after` (a replot) when given.
    template <class T>
    void writeTextBack(const char* box, int32_t id, Bound<T>& member, const char* handlerName) {
        checkInput(control<platform::forms::TextBox>(box), member, id);
        on(control<platform::forms::TextBox>(box), &platform::forms::TextBox::change, handlerName,
           [this, box, id, &member] {
               WriteBack wb(*this);
               if (!wb || !member) return;
               member->SetPropValue(id, Variant(control<platform::forms::TextBox>(box)->text().toStdString()), -1);
           });
    }
    // A drop-down list's choice into property id: on its Click and its Change, the selected
    // item's ItemData as a Long (SetPropValue, index -1), guarded; nothing while none is selected.
    // The handlers are named after the combo ("cboAggType_Click", "cboAggType_Change").
    template <class T>
    void writeComboBack(const char* combo, int32_t id, Bound<T>& member) {
        auto* list = control<platform::forms::ComboBox>(combo);
        auto write = [this, list, id, &member] {
            WriteBack wb(*this);
            if (!wb || !member || list->listIndex() < 0) return;
            member->SetPropValue(id, Variant(list->itemDataAt(list->listIndex())), -1);
        };
        for (auto [signal, suffix] : {std::pair{&platform::forms::ComboBox::clickEvent, "_Click"},
                                      std::pair{&platform::forms::ComboBox::change, "_Change"}})
            QObject::connect(list, signal, this,
                             [this, write, name = std::string(combo) + suffix] { handle(name.c_str(), write); });
    }
    template <class T>
    void writeUnitBack(const char* selector, int index, int32_t id, Bound<T>& member, const char* handlerName,
                       std::function<void()> after = {}) {
        onUnitChange(selector, index, handlerName, [this, selector, index, id, &member, after](int32_t unit) {
            WriteBack wb(*this);
            if (!wb || !member) return;
            if (id >= 0) member->SetUnit(id, unit, selectorConverts(selector, index));
            if (after) after();
        });
    }
    // The bConvert of a unit selector of the table.
    bool selectorConverts(std::string_view name, int index) const;

    // A minimum height (twips at the design font) other than the one the form was made with.
    void setMinHeight(float minHeight) { minHeight_ = minHeight; }

    // Lays out the table's rows (once, in Form_Load).
    void layoutControls(std::span<const ControlRow> rows);
    // The layout pass once more, after the form changed texts (a result grid filled, a list's
    // rows written, a caption written): grids' and lists' columns take the width their texts
    // need, captions theirs, and the neighbours move along.
    void fitToTexts();

    // What each form adds.
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    virtual void Form_Resize() {}
    // After the font scale changed (the table's places are redone first): forms that move
    // controls by code place them again.
    virtual void Form_FontScaled() {}

    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        platform::forms::TwipRect design;
        ControlKind kind;
        int grownWidth = 0;   // designed twips a grid grew by for its columns' texts
        int grownHeight = 0;  // designed twips a grid that cannot scroll down grew by for its rows
    };
    void applyScale();
    void fitContainers();
    // Moves the controls below a grid that grew down, and those to the right of one that grew
    // past its place (a caption wider than its label, a frame that grew), along, so that
    // nothing covers it; then the containers grow.
    void makeRoom();
    void scaleGrids();
    // Whether a grid that cannot scroll one way grew that way (or got its scroll bar there).
    bool fitGrids();
    void fitLists();
    void watchGridTexts(QWidget& surface);
    // Moves the controls beyond one that grew past its place, one way, along (makeRoom).
    void pushNeighbours(Qt::Orientation way);
    void growCaption(QWidget& w, ControlKind kind);
    void onTabButtonFocus(Qt::FocusReason reason);
    double currentScale() const;
    QSize controlsExtent() const;  // twips

    int designWidth_, designHeight_;
    float minWidth_, minHeight_;
    bool bExternalTab_ = false;
    bool loaded_ = false;
    double scale_ = 1.0;
    platform::forms::FormControls controls_;
    std::vector<Placed> placed_;
    std::vector<std::pair<platform::forms::FormControl, std::shared_ptr<OVUnitControl::ovUnitControl>>> selectors_;
    std::vector<platform::automation::Event<int32_t>::Connection> selectorConnections_;
    std::vector<std::pair<std::string, std::shared_ptr<OVIGrid::OVIGrid>>> grids_;
    std::vector<std::pair<QPointer<QObject>, InputCheck*>> inputChecks_;
    // New grid texts are fitted once for all that came since the last fit.
    platform::forms::RefreshThrottle fitThrottle_{this, [this] { fitToTexts(); }};
    std::vector<platform::automation::Event<>::Connection> gridConnections_;
};

// A refreshed Boolean property: True only for a value that reads as True (Empty and Null do not).
inline bool variantIsTrue(const Variant& v) { return !v.isEmpty() && !v.isNull() && v.toBoolean(); }

// The height of the kit's design font, in pixels (the platform's general font at 8 points).
double designFontHeight();

}  // namespace kestravo3
