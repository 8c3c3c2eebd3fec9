#pragma once
// The check of what is typed into a numeric input of a child form (a text box or a grid cell).
// A text that is not a number in the program's regional format (en-US: "." decimals, no
// grouping), an empty text, a fraction where the property holds whole numbers, or a value
// outside the property's range is refused: nothing is stored, the input shows the last good
// value again, and a message beside it (and in the status bar) says what is allowed, with the
// limits in the unit the input shows ("Slab Thickness New must be between 4 and 20 in").
//
// The kit attaches an InputCheck to every text box it writes back into a property; what the
// user types reaches the form's handlers only when committed (leaving the box, Return, or a
// command given while the box has the focus) and accepted; text set by code reaches them when
// accepted. Grid forms call judgeTypedNumber from their AfterEdit handler
// and showInputMessage near the edited cell.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "model/core/PropertyRecords.h"

class QWidget;

namespace platform::forms {
class TextBox;
}
namespace OVIGrid {
class OVIGrid;
}

namespace kestravo3 {

// A typed text judged against a property: accepted, or the message that tells what is allowed.
struct TypedNumber {
    bool accepted = true;
    double value = 0;
    std::string message;
};

// The property's record as the input's bound object gives it now (units change), or nothing
// while no object is bound.
using PropertyRecordSource = std::function<std::optional<kv3dom::tProperty>()>;

// A judge of the texts typed into one box.
using TextJudge = std::function<TypedNumber(const std::string&)>;

// Judges a text typed for a property. Properties that hold no number (no numeric value type
// nor numeric stored type) accept every text.
TypedNumber judgeTypedNumber(const std::string& text, const kv3dom::tProperty& record);
// The judge of a property's boxes: the record as the source gives it at each judging; every
// text is accepted while the source gives none.
TextJudge judgeAgainst(PropertyRecordSource record);
// Judges a station typed for a property (named by its caption in the message): empty (none
// given), a place along the road in station notation ("125+00", "125+00.5": hundreds of feet
// plus feet; "1+250": a kilometre mark plus metres) or a plain distance, never negative.
TypedNumber judgeTypedStation(const std::string& text, const kv3dom::tProperty& record);

// Shows a refused input's message beside an area of a widget (its whole rectangle when area is
// empty) and in the status bar; it goes when the user types again or after a while. It stands
// where it covers no other input of the window: on the area's line right of it (past a unit or
// arrows beside it), else below, else above; where each covers one, where it covers least.
void showInputMessage(QWidget& near, const QString& text, const QRect& area = {});
// Hides the message shown for the widget, if any.
void hideInputMessage(const QWidget& near);

// Judges the text an edit left in a grid cell: true when accepted (or no record); otherwise the
// message is shown beside the cell and the caller puts the stored value back.
bool acceptGridCell(OVIGrid::OVIGrid& grid, int32_t row, int32_t col, const std::string& text,
                    const std::optional<kv3dom::tProperty>& record);

class InputCheck : public QObject {
public:
    InputCheck(platform::forms::TextBox& box, TextJudge textJudge);

    // Whether the box's present text may reach the form's handlers: an accepted text set by
    // code (a refresh, a spin's step), or a committed one; never a text while it is typed.
    bool accepts();
    // Commits the box's text: true when accepted (a new text then reaches the form's handlers,
    // once); otherwise the last good text is put back, nothing is stored, and the message is
    // shown.
    bool commit();
    // Whether the box refused a text since the user last entered it, forgotten once asked: a
    // command button whose press took the focus from a refused box does nothing on that click.
    bool takeRefusal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypedNumber judge(const QString& text) const;

    QPointer<platform::forms::TextBox> box_;
    TextJudge judge_;
    QString good_;
    bool restoring_ = false;
    bool refused_ = false;
    bool committing_ = false;
};

}  // namespace kestravo3
