// A plugin that Qt loads into a program a test starts (QT_QPA_GENERIC_PLUGINS=ovwindowprobe,
// QT_PLUGIN_PATH the build's "testplugins" folder): it writes the first titled window the
// program shows to stdout and ends the program. A window is written "window <title>", a modal
// one (a message box) "modal <title>"; the program then ends with 0, or with 2 after a modal
// window, whose own event loop would outlive a quit.
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <cstdio>

namespace {

class WindowProbe : public QObject {
public:
    WindowProbe() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &WindowProbe::look);
        // Started from the event loop: the plugin is made before the program has one.
        QMetaObject::invokeMethod(this, [this] { timer_.start(); }, Qt::QueuedConnection);
    }

private:
    void look() {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (!window->isVisible() || window->title().isEmpty()) continue;
            const bool modal = window->modality() != Qt::NonModal;
            std::printf("%s %s\n", modal ? "modal" : "window", window->title().toUtf8().constData());
            std::fflush(stdout);
            if (modal) ::_exit(2);
            timer_.stop();
            QCoreApplication::quit();
            return;
        }
    }

    QTimer timer_;
};

}  // namespace

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "WindowProbe.json")

public:
    QObject* create(const QString&, const QString&) override { return new WindowProbe; }
};

#include "WindowProbe.moc"
