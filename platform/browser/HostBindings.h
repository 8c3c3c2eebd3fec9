#pragma once
// What a program makes of the pages its browser pane shows: the host's rules (context menu,
// scroll bars, keys) and the bindings that mirror a page to the host. The bindings run in a
// script world of their own, apart from the page's scripts: they report the page's text inputs
// (inside its forms, in document order) and element ids once the page is ready, mirror every
// change of an input at once, and report clicks on the elements the host binds. The host sets
// an element's style and text and reloads an image through the same world. Values cross only
// as data (JSON), never as script text.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <string>

namespace platform::browser {

struct HostPolicy {
    enum class ContextMenu { None, EditableOnly, Default };
    ContextMenu contextMenu = ContextMenu::None;
    bool scrollBars = true;
    // Every key counts as handled: the page sees none.
    bool takeAllKeys = false;
    // A key pressed while the page has the focus: true when the host handled it (the page then
    // does not see it). Keys with Ctrl held are the host's first; window shortcuts do not fire
    // from inside the page.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)> keyHandler;
};

// Whether the context menu opens, by the policy and whether the point is in an editable field.
bool contextMenuAllowed(HostPolicy::ContextMenu policy, bool editable);

struct PageTextInput {
    std::string name;
    std::string value;
};

// The host's end of the bindings' channel. Reports of a document other than the one being
// mirrored are ignored.
class HostBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void ready(const QString& doc, const QVariantList& inputs, const QStringList& ids);
    Q_INVOKABLE void inputChanged(const QString& doc, int index, const QString& value);
    Q_INVOKABLE void clicked(const QString& doc, const QString& name, const QString& id);
    Q_INVOKABLE void painted(const QString& doc);

    // A new page is loading: nothing is mirrored until it reports.
    void reset();
    bool isReady() const { return !doc_.isEmpty(); }
    const std::vector<PageTextInput>& inputs() const { return inputs_; }
    bool hasId(const QString& id) const { return ids_.contains(id); }

signals:
    void pageReady();
    void buttonClicked(const QString& name);
    // The same click with the clicked element's id ("" when it has none).
    void elementClicked(const QString& name, const QString& id);
    // A text input of the page changed: its name and its value now.
    void inputEdited(const QString& name, const QString& value);
    // The page mirrored has drawn a frame since it was asked to report one (paintReportScript).
    void framePainted();

private:
    QString doc_;
    std::vector<PageTextInput> inputs_;
    QStringList ids_;
};

// The id of the bindings' script world.
inline constexpr unsigned kBindingsWorld = 1;
// The bindings' script (the channel's client library followed by the bindings).
QString bindingsScript();
// Script text (for the bindings' world) that sets a style property, the text of an element,
// disables or enables an element, binds the buttons found under a name, and loads the first
// image again.
QString setStyleScript(const QString& id, const QString& property, const QString& value);
QString setTextScript(const QString& id, const QString& text);
QString setDisabledScript(const QString& id, bool disabled);
QString bindButtonsScript(const QString& lookupName);
QString reloadFirstImageScript();
// Reports (painted) once the page has drawn the frame that follows the script: the frame after
// the next animation frame, so that what was set before it is on it. A hidden page draws none
// until it is shown.
QString paintReportScript();

}  // namespace platform::browser
