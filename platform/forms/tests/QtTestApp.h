#pragma once
// One QApplication for the test program (offscreen platform, set by the test's environment).
#include <QApplication>
#include <QFont>
#include <QTest>
#include <QWidget>

namespace platform::forms::testing {

inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "ov_forms_tests";
    static char* argv[] = {name, nullptr};
    // A test program that made its application first (one with the browser engine) keeps it.
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                   ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

// A first member of a fixture that holds widgets: the application exists before they do.
struct WithApplication {
    WithApplication() { testApplication(); }
};

// The application's font at a size in points (0: left as the platform gives it) for as long as
// the object lives, as a desktop set to a larger font shows the program.
class ApplicationFontPoints {
public:
    explicit ApplicationFontPoints(int points) : saved_((testApplication(), QApplication::font())) {
        if (points <= 0) return;
        QFont font = saved_;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~ApplicationFontPoints() { QApplication::setFont(saved_); }
    ApplicationFontPoints(const ApplicationFontPoints&) = delete;
    ApplicationFontPoints& operator=(const ApplicationFontPoints&) = delete;

private:
    QFont saved_;
};

// Types a text into a box (at its cursor, over its selection) and commits it as the user does,
// with Return (or Tab, which leaves the box): a typed value is stored only then.
inline void typeAndCommit(QWidget& box, const QString& text, Qt::Key commitKey = Qt::Key_Return) {
    QTest::keyClicks(&box, text);
    QTest::keyClick(&box, commitKey);
}

}  // namespace platform::forms::testing
