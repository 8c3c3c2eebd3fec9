/*
 * Sizes, fills and checks the three parallel class lists of one file entry and offers its members
 * by name to late-bound callers. The lists start empty, so iNumObjects has to run with a positive
 * count before DefineObject or an indexed accessor can succeed. Indexed reads and writes, direct
 * or by name, pass through entry, which turns a bad index into a raised error before a vector is
 * touched.
 */
#include "tools/appmanager/clsFile.h"

#include "platform/automation/ComError.h"

namespace appdesk {

using namespace platform::automation;

// The index is checked once, ahead of the three writes, so a refused index leaves the lists as
// they were. After iNumObjects(3), indexes 0 to 2 are accepted and 3 raises.
void clsFile::DefineObject(int16_t iIndex, const std::string& as_ObjectName, const std::string& as_ObjectStatus,
                           bool bControl) {
    const std::size_t i = entry(iIndex);
    sObjectName_[i] = as_ObjectName;
    sObjectStatus_[i] = as_ObjectStatus;
    bObjectIsControl_[i] = bControl;
}

// Uses assign, not resize, so a repeated call wipes earlier entries even when the count is the
// same. The three lists always get one common length here, which entry relies on.
void clsFile::iNumObjects(int32_t n) {
    if (n <= 0) return;
    const auto count = static_cast<std::size_t>(n);
    sObjectName_.assign(count, std::string());
    sObjectStatus_.assign(count, std::string());
    bObjectIsControl_.assign(count, false);
    iNumObjects_ = n;
}

// The length of sObjectName_ stands for all three lists; a list sized apart from it would make
// this check worthless. With no lists yet the size is 0, so index 0 is refused as well.
std::size_t clsFile::entry(int16_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= sObjectName_.size())
        throw ComError(errors::SubscriptOutOfRange, "clsFile", "Subscript out of range");
    return static_cast<std::size_t>(index);
}

std::string clsFile::sObjectName(int16_t index) const { return sObjectName_[entry(index)]; }
void clsFile::sObjectName(int16_t index, std::string v) { sObjectName_[entry(index)] = std::move(v); }
std::string clsFile::sObjectStatus(int16_t index) const { return sObjectStatus_[entry(index)]; }
void clsFile::sObjectStatus(int16_t index, std::string v) { sObjectStatus_[entry(index)] = std::move(v); }
bool clsFile::bObjectIsControl(int16_t index) const { return bObjectIsControl_[entry(index)]; }
void clsFile::bObjectIsControl(int16_t index, bool v) { bObjectIsControl_[entry(index)] = v; }

namespace {
// Late-bound forms of the accessors (the overloaded C++ names are told apart here).
using C = clsFile;
// Each accessor name is overloaded as reader and writer, so its bare address is ambiguous; casting
// to one of these pointer types selects the overload.
template <class T>
using Get = T (C::*)() const;
// Needed beside Get because the return type is part of a member pointer's type: text readers
// return a const reference, numbers and flags a plain value.
template <class T>
using GetRef = const T& (C::*)() const;
// Matches writers that take their value by copy, the text ones included.
template <class T>
using Let = void (C::*)(T);
}  // namespace

// The table is built on the first call and then shared by all clsFile objects; it holds member
// pointers, no object state. A readable and writable property needs two rows under one name. Dates
// go through dDateValue and letDDate, so callers see a Date and not a bare double, and the indexed
// members use their singly named private forms, which need no cast. A new property stays
// unreachable for the XML reader until it has rows here.
const MemberTable& clsFile::memberTable() const {
    static const MemberTable table(
        "clsFile", {
                       method<&C::DefineObject>("DefineObject"),
                       getter<static_cast<Get<int32_t>>(&C::iNumObjects)>("iNumObjects"),
                       letter<static_cast<Let<int32_t>>(&C::iNumObjects)>("iNumObjects"),
                       getter<static_cast<GetRef<std::string>>(&C::sFileName)>("sFileName"),
                       letter<static_cast<Let<std::string>>(&C::sFileName)>("sFileName"),
                       getter<static_cast<GetRef<std::string>>(&C::sPath)>("sPath"),
                       letter<static_cast<Let<std::string>>(&C::sPath)>("sPath"),
                       getter<static_cast<GetRef<std::string>>(&C::sVersion)>("sVersion"),
                       letter<static_cast<Let<std::string>>(&C::sVersion)>("sVersion"),
                       getter<&C::dDateValue>("dDate"),
                       letter<&C::letDDate>("dDate"),
                       getter<static_cast<Get<bool>>(&C::bReadOnly)>("bReadOnly"),
                       letter<static_cast<Let<bool>>(&C::bReadOnly)>("bReadOnly"),
                       getter<static_cast<GetRef<std::string>>(&C::sInstalledLocation)>("sInstalledLocation"),
                       letter<static_cast<Let<std::string>>(&C::sInstalledLocation)>("sInstalledLocation"),
                       getter<static_cast<Get<bool>>(&C::bCorrectLocation)>("bCorrectLocation"),
                       letter<static_cast<Let<bool>>(&C::bCorrectLocation)>("bCorrectLocation"),
                       getter<static_cast<GetRef<std::string>>(&C::sVersionFound)>("sVersionFound"),
                       letter<static_cast<Let<std::string>>(&C::sVersionFound)>("sVersionFound"),
                       getter<&C::dDateFoundValue>("dDateFound"),
                       letter<&C::letDDateFound>("dDateFound"),
                       getter<static_cast<Get<bool>>(&C::bReadOnlyFound)>("bReadOnlyFound"),
                       letter<static_cast<Let<bool>>(&C::bReadOnlyFound)>("bReadOnlyFound"),
                       getter<&C::getSObjectName>("sObjectName"),
                       letter<&C::letSObjectName>("sObjectName"),
                       getter<&C::getSObjectStatus>("sObjectStatus"),
                       letter<&C::letSObjectStatus>("sObjectStatus"),
                       getter<static_cast<GetRef<std::string>>(&C::sKey)>("sKey"),
                       letter<static_cast<Let<std::string>>(&C::sKey)>("sKey"),
                       getter<&C::getBObjectIsControl>("bObjectIsControl"),
                       letter<&C::letBObjectIsControl>("bObjectIsControl"),
                       getter<static_cast<GetRef<std::string>>(&C::sStatus)>("sStatus"),
                       letter<static_cast<Let<std::string>>(&C::sStatus)>("sStatus"),
                       getter<static_cast<GetRef<std::string>>(&C::sRegistration)>("sRegistration"),
                       letter<static_cast<Let<std::string>>(&C::sRegistration)>("sRegistration"),
                   });
    return table;
}

}  // namespace appdesk
