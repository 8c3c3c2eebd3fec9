#pragma once
// A control array: controls of one kind that share a name and are told apart by an index, as the
// forms toolkit had them. The designed elements are added with add(); load(i) makes a new
// element from the element with the lowest index (same parent, kind, place, size, font, text and
// state, but hidden, as a newly loaded element is); unload(i) removes an element loaded at run
// time. Handlers are wired once with onEach(), which also wires every element loaded later, with
// its index.
//
// Errors, raised as ComError with the forms toolkit's numbers:
//   340 "Control array element 'i' doesn't exist"   (at, unload of an unknown index)
//   360 "Object already loaded"                      (load of an index in use)
//   362 "Can't unload controls created at design time"
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/automation/ComError.h"

namespace platform::forms {

namespace controlArrayErrors {
inline constexpr int32_t ElementDoesNotExist = 340;
inline constexpr int32_t AlreadyLoaded = 360;
inline constexpr int32_t CannotUnloadDesigned = 362;
[[noreturn]] void raise(int32_t number, int index);
}  // namespace controlArrayErrors

// Copies what a newly loaded element takes over from its model: geometry, font, enabled state,
// tool tip, size policy and, for controls with a text, the text.
void copyCommonProperties(const QWidget& from, QWidget& to);

template <class T>
class ControlArray {
    static_assert(std::is_base_of_v<QWidget, T>, "control arrays hold widgets");

public:
    // Makes a new element like the model; the default makes a T with the model's parent and
    // copies the common properties and the text.
    using Factory = std::function<T*(const T& model)>;

    explicit ControlArray(Factory factory = {}) : factory_(std::move(factory)) {}

    // Adds a designed element under index (one that exists when the form loads).
    void add(int index, T* control) {
        if (exists(index)) controlArrayErrors::raise(controlArrayErrors::AlreadyLoaded, index);
        elements_[index] = Element{QPointer<T>(control), true};
        wireOne(control, index);
    }

    bool exists(int index) const {
        auto it = elements_.find(index);
        return it != elements_.end() && it->second.control;
    }
    T* at(int index) const {
        if (!exists(index)) controlArrayErrors::raise(controlArrayErrors::ElementDoesNotExist, index);
        return elements_.at(index).control.data();
    }
    T* operator[](int index) const { return at(index); }

    // The lowest and highest index in use; UBound is -1 and LBound 0 for an empty array.
    int lBound() const {
        for (const auto& [i, e] : elements_)
            if (e.control) return i;
        return 0;
    }
    int uBound() const {
        for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
            if (it->second.control) return it->first;
        return -1;
    }
    int count() const {
        int n = 0;
        for (const auto& [i, e] : elements_) n += e.control ? 1 : 0;
        return n;
    }
    std::vector<int> indices() const {
        std::vector<int> out;
        for (const auto& [i, e] : elements_)
            if (e.control) out.push_back(i);
        return out;
    }

    T* load(int index) {
        if (exists(index)) controlArrayErrors::raise(controlArrayErrors::AlreadyLoaded, index);
        if (count() == 0) controlArrayErrors::raise(controlArrayErrors::ElementDoesNotExist, lBound());
        const T& model = *at(lBound());
        T* control = factory_ ? factory_(model) : makeLike(model);
        control->setVisible(false);
        elements_[index] = Element{QPointer<T>(control), false};
        wireOne(control, index);
        return control;
    }

    void unload(int index) {
        if (!exists(index)) controlArrayErrors::raise(controlArrayErrors::ElementDoesNotExist, index);
        Element& e = elements_.at(index);
        if (e.designed) controlArrayErrors::raise(controlArrayErrors::CannotUnloadDesigned, index);
        delete e.control.data();
        elements_.erase(index);
    }

    void onEach(std::function<void(T*, int)> wire) {
        wiring_.push_back(std::move(wire));
        for (const auto& [i, e] : elements_)
            if (e.control) wiring_.back()(e.control.data(), i);
    }

private:
    struct Element {
        QPointer<T> control;
        bool designed = false;
    };
    static T* makeLike(const T& model) {
        T* control = new T(model.parentWidget());
        copyCommonProperties(model, *control);
        return control;
    }
    void wireOne(T* control, int index) {
        for (const auto& w : wiring_) w(control, index);
    }

    Factory factory_;
    std::map<int, Element> elements_;
    std::vector<std::function<void(T*, int)>> wiring_;
};

}  // namespace platform::forms
