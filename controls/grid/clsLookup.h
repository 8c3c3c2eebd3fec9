#pragma once
// The definitions behind lookups and check cells, and their keyed collections.
//
// clsLookup: one value of one lookup list, of a column (Row -1) or of a row (Column -1), with an
// optional key (its leading number goes into the key column when the value is chosen) and an
// optional drop-down control of the host used instead of the grid's list editor.
// clsCheckColumn: one check column, or one check row (Column then holds the row).
// colLookups, colCheckColumns: keyed collections (keys without regard to case; a key in use
// fails with error 457 and adds nothing); Item is the default member, NewEnum is at -4.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/grid/Export.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/KeyedCollection.h"

namespace OVIGrid {

class OVIGRID_API clsLookup : public platform::automation::Dispatch {
public:
    int16_t Row() const { return row_; }
    void SetRow(int16_t v) { row_ = v; }
    const std::string& Key() const { return key_; }
    void SetKey(const std::string& v) { key_ = v; }
    int16_t KeyColumn() const { return keyColumn_; }
    void SetKeyColumn(int16_t v) { keyColumn_ = v; }
    std::shared_ptr<platform::automation::Dispatch> ObjDropDown() const { return dropDown_; }
    void SetObjDropDown(std::shared_ptr<platform::automation::Dispatch> v) { dropDown_ = std::move(v); }
    const std::string& Value() const { return value_; }
    void SetValue(const std::string& v) { value_ = v; }
    int16_t Column() const { return column_; }
    void SetColumn(int16_t v) { column_ = v; }
    const platform::automation::MemberTable& memberTable() const override;

private:
    int16_t row_ = -1;
    std::string key_;
    int16_t keyColumn_ = 0;
    std::shared_ptr<platform::automation::Dispatch> dropDown_;
    std::string value_;
    int16_t column_ = -1;
};

class OVIGRID_API clsCheckColumn : public platform::automation::Dispatch {
public:
    const std::string& Key() const { return key_; }
    void SetKey(const std::string& v) { key_ = v; }
    int16_t DefaultValue() const { return defaultValue_; }
    void SetDefaultValue(int16_t v) { defaultValue_ = v; }
    int32_t Column() const { return column_; }
    void SetColumn(int32_t v) { column_ = v; }
    const platform::automation::MemberTable& memberTable() const override;

private:
    std::string key_;
    int16_t defaultValue_ = 0;
    int32_t column_ = 0;
};

// A keyed collection of definition objects of one kind.
template <class T>
class OVIGRID_API DefinitionCollection : public platform::automation::Dispatch {
public:
    using Ptr = std::shared_ptr<T>;
    // A new object with its Key set, appended under that key when it is not empty.
    Ptr Add(const std::string& sKey) {
        auto item = std::make_shared<T>();
        item->SetKey(sKey);
        items_.Add(item, sKey);  // a key in use raises 457 before anything is added
        return item;
    }
    Ptr Item(const platform::automation::Variant& vntIndexKey) const { return items_.Item(vntIndexKey); }
    int32_t Count() const { return items_.Count(); }
    void Remove(const platform::automation::Variant& vntIndexKey) { items_.Remove(vntIndexKey); }
    void RemoveAt(int32_t position) { items_.Remove(position); }
    void Clear() { items_.Clear(); }
    platform::automation::Variant NewEnum() const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const platform::automation::MemberTable& memberTable() const override;

private:
    platform::automation::KeyedCollection<Ptr> items_;
};

extern template class DefinitionCollection<clsLookup>;
extern template class DefinitionCollection<clsCheckColumn>;

class OVIGRID_API colLookups : public DefinitionCollection<clsLookup> {
public:
    std::string className() const override { return "colLookups"; }
};
class OVIGRID_API colCheckColumns : public DefinitionCollection<clsCheckColumn> {
public:
    std::string className() const override { return "colCheckColumns"; }
};

}  // namespace OVIGrid
