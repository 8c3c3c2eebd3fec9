// A component library for the object factory's tests: loaded by its full path.
#include <stdexcept>

#include "platform/automation/Component.h"

namespace {

using namespace platform::automation;

// Gives the factory an ordinary object with state. Its member table is built on the first call and
// shared by all widgets; Caption appears in it twice, once to read and once to write.
class Widget : public Dispatch {
public:
    int32_t Add(int32_t a, int32_t b) { return a + b; }
    std::string Caption() const { return caption_; }
    void SetCaption(std::string text) { caption_ = std::move(text); }

    const MemberTable& memberTable() const override {
        static const MemberTable table("Widget", {
                                                     method<&Widget::Add>("Add"),
                                                     getter<&Widget::Caption>("Caption"),
                                                     letter<&Widget::SetCaption>("Caption"),
                                                 });
        return table;
    }

private:
    std::string caption_ = "widget";
};

// Creation that ends without an object but also without an exception.
std::shared_ptr<Dispatch> refuse() { return nullptr; }
// Throws a standard exception, not a ComError, so the caller meets a foreign error type.
std::shared_ptr<Dispatch> fail() { throw std::runtime_error("the class cannot start"); }

}  // namespace

OV_COMPONENT_CLASSES({"ovtest.Widget", "{6A1F0C2E-0B1D-4C8E-9F3A-2D5E7B9C1A01}", "Test widget", &createObject<Widget>},
                     {"ovtest.Refuser", nullptr, nullptr, &refuse}, {"ovtest.Thrower", nullptr, nullptr, &fail})
