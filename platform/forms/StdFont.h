#pragma once
// Font objects, shared by reference: a control that is handed a font keeps the object itself,
// so a change made through any holder reaches every control that holds it (Changed is raised
// after each change).
#include <QFont>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"

namespace platform::forms {

// The font of a window laid out for the toolkit's 8-point dialog font: the application's font,
// at 8 points where it is smaller (a desktop set to larger fonts keeps its size).
QFont dialogFont();
// How much larger a font is than the same face at 8 points (line heights), at least 1: the
// factor a window laid out for the 8-point dialog font grows its designed places by.
double dialogScale(const QFont& font);
// A designed length in twips of a window laid out for the 8-point dialog font, grown by the scale
// of the font of the window that holds w.
int dialogTwips(const QWidget& w, int twips);

class StdFont : public automation::Dispatch {
public:
    StdFont();  // the application's font
    explicit StdFont(const QFont& font);
    static std::shared_ptr<StdFont> make(const QFont& font) { return std::make_shared<StdFont>(font); }

    std::string Name() const;
    void SetName(const std::string& name);
    float Size() const;  // points
    void SetSize(float points);
    bool Bold() const { return font_.bold(); }
    void SetBold(bool v);
    bool Italic() const { return font_.italic(); }
    void SetItalic(bool v);
    bool Underline() const { return font_.underline(); }
    void SetUnderline(bool v);
    bool Strikethrough() const { return font_.strikeOut(); }
    void SetStrikethrough(bool v);

    const QFont& font() const { return font_; }
    void setFont(const QFont& font);
    // Same name, size and style.
    bool sameAs(const StdFont& other) const;

    automation::Event<> Changed;

    const automation::MemberTable& memberTable() const override;

private:
    void changed() { Changed.raise(); }
    QFont font_;
};

using FontPtr = std::shared_ptr<StdFont>;

}  // namespace platform::forms
