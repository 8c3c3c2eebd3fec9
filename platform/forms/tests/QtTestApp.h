#pragma once
// One QApplication for the test program (offscreen platform, set by the test's environment).
#include <QApplication>

namespace platform::forms::testing {

inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "ov_forms_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A first member of a fixture that holds widgets: the application exists before they do.
struct WithApplication {
    WithApplication() { testApplication(); }
};

}  // namespace platform::forms::testing
