/*
 * Makes the lookup and check-column definitions and their collections reachable by member name.
 * Each memberTable() builds its name-to-method table at the first call and returns that same table
 * afterwards, so the table belongs to the class and holds no object's state. The collection's two
 * larger template members are defined here, and the instantiations at the end provide them for
 * both kinds of definition.
 */
#include "controls/grid/clsLookup.h"

namespace OVIGrid {

namespace automation = platform::automation;
using automation::getter;
using automation::letter;
using automation::method;
using automation::setter;

const automation::MemberTable& clsLookup::memberTable() const {
    using C = clsLookup;
    // A readable and writable property takes two entries under one name. ObjDropDown is registered
    // with setter instead of letter because it is assigned an object reference, not a plain value.
    static const automation::MemberTable table("clsLookup", {
                                                                getter<&C::Row>("Row"),
                                                                letter<&C::SetRow>("Row"),
                                                                getter<&C::Key>("Key"),
                                                                letter<&C::SetKey>("Key"),
                                                                getter<&C::KeyColumn>("KeyColumn"),
                                                                letter<&C::SetKeyColumn>("KeyColumn"),
                                                                getter<&C::ObjDropDown>("ObjDropDown"),
                                                                setter<&C::SetObjDropDown>("ObjDropDown"),
                                                                getter<&C::Value>("Value"),
                                                                letter<&C::SetValue>("Value"),
                                                                getter<&C::Column>("Column"),
                                                                letter<&C::SetColumn>("Column"),
                                                            });
    return table;
}

const automation::MemberTable& clsCheckColumn::memberTable() const {
    using C = clsCheckColumn;
    static const automation::MemberTable table("clsCheckColumn", {
                                                                     getter<&C::Key>("Key"),
                                                                     letter<&C::SetKey>("Key"),
                                                                     getter<&C::DefaultValue>("DefaultValue"),
                                                                     letter<&C::SetDefaultValue>("DefaultValue"),
                                                                     getter<&C::Column>("Column"),
                                                                     letter<&C::SetColumn>("Column"),
                                                                 });
    return table;
}

template <class T>
automation::Variant DefinitionCollection<T>::NewEnum() const {
    // The enumeration is a snapshot in an array whose first index is 1: items added or removed
    // afterwards do not show in it, but the objects themselves are shared, not copied.
    std::vector<automation::Variant> items;
    for (const auto& item : items_) items.emplace_back(std::static_pointer_cast<automation::Dispatch>(item));
    return automation::Variant(automation::SafeArray::ofVariants(std::move(items), 1));
}

template <class T>
const automation::MemberTable& DefinitionCollection<T>::memberTable() const {
    using C = DefinitionCollection<T>;
    // Each T gets its own static table. Any type other than clsLookup takes the second name, so a
    // third kind of definition needs this choice extended. RemoveAt and Clear are left out of the
    // table and can be called from C++ only.
    static const automation::MemberTable table(std::is_same_v<T, clsLookup> ? "colLookups" : "colCheckColumns",
                                               {
                                                   method<&C::Add>("Add"),
                                                   method<&C::Item>("Item", automation::dispids::Value),
                                                   getter<&C::Count>("Count"),
                                                   method<&C::Remove>("Remove"),
                                                   getter<&C::NewEnum>("NewEnum", automation::dispids::NewEnum),
                                               });
    return table;
}

// The header declares both instantiations extern, so other sources link to the ones made here. A
// further element type needs a line in both places, or NewEnum and memberTable stay undefined for
// it.
template class DefinitionCollection<clsLookup>;
template class DefinitionCollection<clsCheckColumn>;

}  // namespace OVIGrid
