/*
 * Keeps shapes in a vector of key and shape pairs, so that they can be reached by position as well
 * as by key. The key overloads and Add go through find, a linear search that ignores case and
 * gives a 0-based index or -1.
 */
#include "app/views/design/colMapShapes.h"

#include <QString>

namespace kestravo3 {

namespace {
// Collection keys compare without case, as the program's keyed collections do.
bool sameKey(const std::string& a, const std::string& b) {
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}
}  // namespace

int colMapShapes::find(const std::string& key) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (sameKey(items_[i].first, key)) return static_cast<int>(i);
    return -1;
}

colMapShapes::Shape colMapShapes::Add(Shape shape, const std::string& sStationID) {
    // The search ignores case, so "ab1" is refused once "AB1" is present, and the first shape
    // stays.
    if (!shape || sStationID.empty() || find(sStationID) >= 0) return nullptr;
    items_.emplace_back(sStationID, shape);
    return shape;
}

bool colMapShapes::Exists(const std::string& key) const {
    const int i = find(key);
    return i >= 0 && items_[static_cast<std::size_t>(i)].second != nullptr;
}

colMapShapes::Shape colMapShapes::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return items_[static_cast<std::size_t>(index - 1)].second;
}

colMapShapes::Shape colMapShapes::Item(const std::string& key) const {
    const int i = find(key);
    return i < 0 ? nullptr : items_[static_cast<std::size_t>(i)].second;
}

void colMapShapes::Remove(int index) {
    // Later items move down one position, so a loop that removes by index should run from Count()
    // down to 1.
    if (index >= 1 && index <= Count()) items_.erase(items_.begin() + (index - 1));
}

void colMapShapes::Remove(const std::string& key) {
    if (const int i = find(key); i >= 0) items_.erase(items_.begin() + i);
}

}  // namespace kestravo3
