// The library's message boxes are the forms layer's real box: set as the hook when the library
// is loaded. Without a GUI application the forms layer writes the prompt to the error stream
// and answers with the default button.
#include "platform/forms/MessageBox.h"
#include "shared/utility/MessageBoxHook.h"

namespace ovutillib {
namespace {

const bool formsBoxInstalled = [] {
    setMessageBoxHook([](const std::string& prompt, int32_t flags, const std::string& title) {
        return platform::forms::messageBox(prompt, flags, title);
    });
    return true;
}();

}  // namespace
}  // namespace ovutillib
