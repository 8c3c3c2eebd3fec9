#pragma once
// The controls of a child form as data: one row per control (name, index in its control array
// or -1, kind, container, place and size in twips at the kit's design font, caption, flags,
// typing limit), laid out by the kit when the form loads (ChildForm::layoutControls). Rows are
// created in table order, which is also the tab order; a container's row comes before the rows
// of the controls inside it, whose places are counted from the container's corner.
//
//   constexpr ControlRow kControls[] = {
//       {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
//       {"Label1", 0, ControlKind::Label, nullptr, 120, 150, 1695, 255, "Project Name:", kTransparent},
//       {"txtGeneral", 0, ControlKind::TextBox, nullptr, 1860, 120, 4095, 315, nullptr, 0, 128},
//   };
#include <cstdint>
#include <string>

namespace kestravo3 {

enum class ControlKind {
    TabButton,  // cmdTab: a command button outside the visible area, first in the tab order
    CommandButton,
    Label,
    TextBox,
    MultiLineTextBox,
    ComboBox,  // a drop-down list
    CheckBox,
    OptionButton,
    Frame,  // a frame with a caption in its border
    BorderlessFrame,
    PictureBox,  // a plain container
    UpDown,
    DatePicker,
    Chart,         // platform/chart's chart window
    UnitSelector,  // the shared unit selector control
    Grid,          // the editable grid control (OVIGrid)
};

// The kind's TypeName, as the forms toolkit answered it ("CommandButton", "TextBox" ...).
const char* typeNameOf(ControlKind kind);

enum ControlFlags : uint32_t {
    kHidden = 1,  // not shown when the form loads
    kDisabled = 2,
    kTransparent = 4,  // a label without a background of its own
    kVScroll = 8,      // a multi-line box with a vertical scroll bar
    kBold = 16,
    kWordWrap = 32,    // a label whose caption wraps within its width
    kAlignRight = 64,  // a label's caption or a text box's text right-aligned
    kNoTabStop = 128,
    kEditableCombo = 256,  // a combo whose text can be typed
    kLocked = 512,         // a text box the user cannot edit
    kNoBorder = 1024,      // a text box without its frame
    kButtonFace = 2048,    // a text box on the button-face colour
    kGraphical = 4096,     // an option button drawn as a push button (pressed while selected)
};

struct ControlRow {
    const char* name;
    int index;  // -1: not a control array element
    ControlKind kind;
    const char* container;  // nullptr: the form; else the name of a frame or picture box (index -1)
    int left, top, width, height;
    const char* caption = nullptr;
    uint32_t flags = 0;
    int maxLength = 0;        // text boxes: the typing limit, 0 none
    int containerIndex = -1;  // the container's index when it is a control array element
};

}  // namespace kestravo3
