/*
 * Carries out late-bound calls on automation objects. A class describes itself with a MemberTable,
 * which maps names to dispatch ids and an id plus a call kind to the member that does the work.
 * The invoke forms meet in dispatchCall, which resolves the member in the object's table and runs
 * it. Failures travel as ComError, and tryInvoke turns them into result codes for callers that
 * cannot take exceptions.
 */
#include "platform/automation/Dispatch.h"

#include <set>
#include <stdexcept>

namespace platform::automation {

namespace {

// Folds ASCII letters only, so name lookup does not depend on the locale.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Packs both parts into one map key, the id above the low 16 bits that hold the kind: id 3 with
// kind 1 gives 0x30001. A kind must therefore fit in 16 bits.
uint64_t slot(DispId id, CallKind kind) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(id)) << 16) | static_cast<uint16_t>(kind);
}

// Numbers without a code of their own become Exception; the caller then finds the details in the
// ComError.
int32_t resultCodeOf(const ComError& e) {
    switch (e.number()) {
    case errors::MemberNotFound: return dispatchResults::MemberNotFound;
    case errors::WrongArgumentCount: return dispatchResults::BadParamCount;
    case errors::ArgumentNotOptional: return dispatchResults::ParamNotOptional;
    case errors::TypeMismatch: return dispatchResults::TypeMismatch;
    default: return dispatchResults::Exception;
    }
}

}  // namespace

MemberTable::MemberTable(std::string className, std::initializer_list<Member> members)
    : MemberTable(std::move(className), std::vector<Member>(members)) {}

// Fixed ids are entered in a first pass so that the second can number the automatic members around
// them. A contradictory table throws logic_error, as the mistake lies in the class's own code and
// not in a call.
MemberTable::MemberTable(std::string className, std::vector<Member> members)
    : className_(std::move(className)), members_(std::move(members)) {
    auto fail = [&](const std::string& why, std::string_view member) {
        throw std::logic_error("member table of " + className_ + ": " + why + " (" + std::string(member) + ")");
    };
    std::unordered_map<DispId, std::string> namesById;
    for (const Member& m : members_) {
        if (!m.call) fail("member without a call", m.name);
        if (m.id == dispids::Automatic) continue;
        auto [it, fresh] = idsByName_.emplace(upper(m.name), m.id);
        // A name may appear again with the same id: that is how the get and the put of one
        // property are listed.
        if (!fresh && it->second != m.id) fail("one name with two dispatch ids", m.name);
        auto [jt, freshId] = namesById.emplace(m.id, upper(m.name));
        if (!freshId && jt->second != upper(m.name)) fail("one dispatch id with two names", m.name);
    }
    // Numbering starts at 1 and steps over taken ids: with 1 and 3 fixed, two new automatic names
    // get 2 and 4. The ids follow list order, so inserting an automatic member can renumber those
    // after it.
    DispId next = 1;
    for (Member& m : members_) {
        if (m.id != dispids::Automatic) continue;
        auto it = idsByName_.find(upper(m.name));
        if (it != idsByName_.end()) {
            // A later member with a known name takes over its id, so a property's get and put
            // share one even if just one of them was fixed.
            m.id = it->second;
            continue;
        }
        while (namesById.count(next)) ++next;
        m.id = next;
        idsByName_.emplace(upper(m.name), next);
        namesById.emplace(next, upper(m.name));
    }
    // Runs last because the keys need final ids. It stores positions and not pointers, so the map
    // stays right when the table is copied or moved.
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (!byIdAndKind_.emplace(slot(members_[i].id, members_[i].kind), i).second)
            fail("a member kind listed twice", members_[i].name);
}

std::optional<DispId> MemberTable::idOf(std::string_view name) const {
    auto it = idsByName_.find(upper(name));
    if (it == idsByName_.end()) return std::nullopt;
    return it->second;
}

// The pointer refers into the table and is good only as long as the table lives; null means no
// such member.
const Member* MemberTable::find(DispId id, CallKind kind) const {
    auto it = byIdAndKind_.find(slot(id, kind));
    return it == byIdAndKind_.end() ? nullptr : &members_[it->second];
}

const Member* MemberTable::findByName(std::string_view name, CallKind kind) const {
    auto id = idOf(name);
    return id ? find(*id, kind) : nullptr;
}

Dispatch::~Dispatch() = default;

std::string Dispatch::className() const { return memberTable().className(); }

// The exact kind is tried first. A method call and a property read may then stand in for each
// other, since calling syntax often cannot tell them apart. The other kinds have no fallback, so
// assigning to a read-only property raises MemberNotFound.
const Member& Dispatch::resolve(DispId id, CallKind kind, std::string_view nameForError) const {
    const MemberTable& table = memberTable();
    const Member* m = table.find(id, kind);
    if (!m && kind == CallKind::Method) m = table.find(id, CallKind::PropertyGet);
    if (!m && kind == CallKind::PropertyGet) m = table.find(id, CallKind::Method);
    if (!m) {
        if (!nameForError.empty()) raiseMemberNotFound(*this, nameForError);
        raiseMemberNotFound(*this, "dispatch id " + std::to_string(id));
    }
    return *m;
}

Variant Dispatch::dispatchCall(DispId id, CallKind kind, std::span<Arg> args, std::string_view nameForError) {
    return resolve(id, kind, nameForError).call(*this, args);
}

Variant Dispatch::invoke(DispId id, CallKind kind, std::span<Arg> args) { return dispatchCall(id, kind, args, {}); }

Variant Dispatch::invoke(std::string_view name, CallKind kind, std::span<Arg> args) {
    auto id = idOfName(name);
    if (!id) raiseMemberNotFound(*this, name);
    return invokeNamed(*id, name, kind, args);
}

Variant Dispatch::invokeNamed(DispId id, std::string_view name, CallKind kind, std::span<Arg> args) {
    return dispatchCall(id, kind, args, name);
}

Variant Dispatch::invoke(DispId id, CallKind kind, std::initializer_list<Arg> args) {
    // The elements of an initializer list are const, while the span needs arguments that can be
    // written, so they are copied into a vector that lives until the call returns.
    std::vector<Arg> list(args);
    return invoke(id, kind, std::span<Arg>(list));
}

Variant Dispatch::invoke(std::string_view name, CallKind kind, std::initializer_list<Arg> args) {
    std::vector<Arg> list(args);
    return invoke(name, kind, std::span<Arg>(list));
}

// Both out pointers may be null. The result is written on success only, and error is set for
// ComError and other standard exceptions but left as it was for anything else thrown.
int32_t Dispatch::tryInvoke(DispId id, CallKind kind, std::span<Arg> args, Variant* result,
                            std::optional<ComError>* error) noexcept {
    try {
        Variant r = invoke(id, kind, args);
        if (result) *result = std::move(r);
        return dispatchResults::Ok;
    } catch (const ComError& e) {
        if (error) *error = e;
        return resultCodeOf(e);
    } catch (const std::exception& e) {
        // Other standard exceptions are reported as error 5 with their what() text. This handler
        // must follow the one for ComError, which derives from std::exception too.
        if (error) error->emplace(errors::InvalidProcedureCall, className(), e.what());
        return dispatchResults::Exception;
    } catch (...) {
        return dispatchResults::Exception;
    }
}

std::string TypeName(const Variant& value) {
    if (value.type() == VarType::Object) {
        auto object = value.toObject();
        // An object variable that holds no object has no class to ask, so it is named here.
        return object ? object->className() : "Nothing";
    }
    if (value.isRecord()) return std::string(value.recordName());
    return varTypeName(value.type());
}

void raiseMemberNotFound(const Dispatch& object, std::string_view) {
    throw ComError(errors::MemberNotFound, object.className(), "Object doesn't support this property or method");
}

namespace binding {

void raiseWrongArgumentCount(const Dispatch& self) {
    throw ComError(errors::WrongArgumentCount, self.className(),
                   "Wrong number of arguments or invalid property assignment");
}

void raiseArgumentNotOptional(const Dispatch& self) {
    throw ComError(errors::ArgumentNotOptional, self.className(), "Argument not optional");
}

// No object is at hand here, so the source is left empty.
void raiseTypeMismatch() { throw ComError(errors::TypeMismatch, "", "Type mismatch"); }

}  // namespace binding

}  // namespace platform::automation
