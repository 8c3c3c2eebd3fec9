/*
 * Holds both ends of the link between a page and its host: the script that runs in the page and
 * the bridge object it calls. The script stamps its document with an id and sends it with every
 * call; ready stores that id, and the bridge drops calls carrying another one until reset clears
 * it for the next page. The remaining functions build small scripts that rely on the same world,
 * some on the __ovHost and __ovBind left there.
 */
#include "platform/browser/HostBindings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace platform::browser {

namespace {

// The arguments as a JSON array literal: data, never script.
QString jsonArgs(const QStringList& values) {
    // The setters paste this array between call parentheses. JSON escapes quotes, so a value such
    // as a"b stays inside its string and cannot end it.
    QJsonArray array;
    for (const QString& v : values) array.append(v);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Needs QWebChannel defined ahead of it and leaves at once if it already ran in this document.
// inputs and count grow together, so the index a field reports is its position in the list sent by
// ready. Both input and change report, so one edit may arrive twice with the same value.
constexpr const char* kBindings = R"js(
(function () {
  if (typeof qt === "undefined" || !qt.webChannelTransport || window.__ovHost) return;
  var doc = String(Date.now()) + "-" + Math.random().toString(36).slice(2);
  new QWebChannel(qt.webChannelTransport, function (channel) {
    var host = channel.objects.host;
    window.__ovHost = host;
    window.__ovDoc = doc;
    var inputs = [];
    var count = 0;
    function watch(index, element) {
      var report = function () { host.inputChanged(doc, index, element.value); };
      element.addEventListener("input", report);
      element.addEventListener("change", report);
    }
    for (var f = 0; f < document.forms.length; ++f) {
      var elements = document.forms[f].elements;
      for (var k = 0; k < elements.length; ++k) {
        var e = elements[k];
        if (e.type === "text") {
          watch(count++, e);
          inputs.push([e.getAttribute("name") || "", e.value || ""]);
        }
      }
    }
    // The pages' forms are never sent anywhere.
    document.addEventListener("submit", function (ev) { ev.preventDefault(); }, true);
    var ids = [];
    var all = document.querySelectorAll("[id]");
    for (var i = 0; i < all.length; ++i) ids.push(all[i].id);
    window.__ovBind = function (lookup) {
      var found = document.querySelectorAll("[id], [name]");
      for (var j = 0; j < found.length; ++j) {
        var el = found[j];
        if (el.__ovBound || (el.id !== lookup && el.getAttribute("name") !== lookup)) continue;
        el.__ovBound = true;
        el.addEventListener("click", function (ev) {
          ev.preventDefault();
          host.clicked(doc, ev.currentTarget.getAttribute("name") || "", ev.currentTarget.id || "");
        });
      }
    };
    host.ready(doc, inputs, ids);
  });
})();
)js";

}  // namespace

bool contextMenuAllowed(HostPolicy::ContextMenu policy, bool editable) {
    switch (policy) {
    case HostPolicy::ContextMenu::Default: return true;
    case HostPolicy::ContextMenu::EditableOnly: return editable;
    case HostPolicy::ContextMenu::None: return false;
    }
    // Reached only by a value outside the enumerators; the menu stays shut.
    return false;
}

void HostBridge::ready(const QString& doc, const QVariantList& inputs, const QStringList& ids) {
    // An empty doc_ means no page is mirrored, so an empty id cannot be accepted as one.
    if (!doc_.isEmpty() || doc.isEmpty()) return;  // one report per page
    doc_ = doc;
    inputs_.clear();
    for (const QVariant& item : inputs) {
        const QVariantList pair = item.toList();
        // value() gives an empty string for a missing part; the entry is still added, which keeps
        // later indexes in step with the page.
        inputs_.push_back({pair.value(0).toString().toStdString(), pair.value(1).toString().toStdString()});
    }
    ids_ = ids;
    emit pageReady();
}

void HostBridge::inputChanged(const QString& doc, int index, const QString& value) {
    // With two inputs, index 2 is dropped, as is a late call from the page before.
    if (doc.isEmpty() || doc != doc_ || index < 0 || static_cast<std::size_t>(index) >= inputs_.size()) return;
    auto& input = inputs_[static_cast<std::size_t>(index)];
    // Stored before the signal, so a slot that reads inputs() sees the new value.
    input.value = value.toStdString();
    emit inputEdited(QString::fromStdString(input.name), value);
}

void HostBridge::clicked(const QString& doc, const QString& name, const QString& id) {
    if (doc.isEmpty() || doc != doc_) return;
    emit buttonClicked(name);
    emit elementClicked(name, id);
}

void HostBridge::painted(const QString& doc) {
    if (doc.isEmpty() || doc != doc_) return;
    emit framePainted();
}

void HostBridge::reset() {
    doc_.clear();
    inputs_.clear();
    ids_.clear();
}

QString bindingsScript() {
    QFile library(":/qtwebchannel/qwebchannel.js");
    QString text;
    if (library.open(QIODevice::ReadOnly)) text = QString::fromUtf8(library.readAll());
    // The library goes first because the bindings construct its QWebChannel as they run.
    return text + "\n" + QString::fromUtf8(kBindings);
}

QString setStyleScript(const QString& id, const QString& property, const QString& value) {
    return "(function (a) { var e = document.getElementById(a[0]); if (e) e.style[a[1]] = a[2]; })(" +
           jsonArgs({id, property, value}) + ");";
}

// Goes in as innerText, so markup in the text is shown as characters.
QString setTextScript(const QString& id, const QString& text) {
    return "(function (a) { var e = document.getElementById(a[0]); if (e) e.innerText = a[1]; })(" +
           jsonArgs({id, text}) + ");";
}

// The arguments travel as strings, and in script "0" counts as true, hence the comparison with
// '1'.
QString setDisabledScript(const QString& id, bool disabled) {
    return "(function (a) { var e = document.getElementById(a[0]); if (e) e.disabled = a[1] === '1'; })(" +
           jsonArgs({id, disabled ? QStringLiteral("1") : QStringLiteral("0")}) + ");";
}

QString bindButtonsScript(const QString& lookupName) {
    return "(function (a) { if (window.__ovBind) window.__ovBind(a[0]); })(" + jsonArgs({lookupName}) + ");";
}

QString paintReportScript() {
    return "(function () { var h = window.__ovHost, d = window.__ovDoc; if (!h) return;"
           " requestAnimationFrame(function () { requestAnimationFrame(function () { h.painted(d); }); }); })();";
}

// An old query is cut off first: "a.png?17" becomes "a.png?" plus the current milliseconds, so
// queries do not pile up.
QString reloadFirstImageScript() {
    // The same address again; a changing query makes the engine read the file anew.
    return "(function () { var i = document.images[0]; if (!i) return;"
           " var s = i.getAttribute('src') || ''; var q = s.indexOf('?'); if (q >= 0) s = s.substring(0, q);"
           " i.src = s + '?' + Date.now(); })();";
}

}  // namespace platform::browser
