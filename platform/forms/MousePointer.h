#pragma once
// The screen's mouse pointer as the forms set it: the default pointer or the hourglass over every
// window of the program while a long task runs. Setting the pointer is not counted: setting the
// default once ends any hourglass. HourglassCursor shows the hourglass for a scope and then puts
// back whatever pointer was set before. Without a GUI application, nothing is shown.
namespace platform::forms {

enum class MousePointer { Default = 0, Hourglass = 11 };

void setScreenMousePointer(MousePointer pointer);
MousePointer screenMousePointer();

class HourglassCursor {
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;

private:
    MousePointer previous_;
};

}  // namespace platform::forms
