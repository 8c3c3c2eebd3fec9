/*
 * Keeps a typed array in one contiguous block that C code can read through the descriptor in
 * desc_. A constructor sets the element kind and size; redim builds a second array with the new
 * bounds and moves it into place, so a failure on the way leaves the old contents. Numeric kinds
 * are zeroed and copied as bytes, while String, Variant and Object elements are C++ objects that
 * must be constructed, assigned and destroyed. The element count is computed from the bounds, so
 * bounds and data must change together. get and set translate between stored elements and
 * Variants.
 */
#include <cstring>
#include <new>

#include "platform/automation/Variant.h"

namespace platform::automation {

namespace {

[[noreturn]] void subscriptOutOfRange() { throw ComError(errors::SubscriptOutOfRange, "", "Subscript out of range"); }

using ObjectRef = std::shared_ptr<Dispatch>;

// Bytes per element of a kind; 0 for a kind that arrays cannot hold.
uint32_t sizeOfElement(VarType t) {
    switch (t) {
    // A Boolean takes the same 16 bits as an Integer, holding -1 or 0 as set writes it.
    case VarType::Integer:
    case VarType::Boolean: return sizeof(int16_t);
    case VarType::Long:
    case VarType::Error: return sizeof(int32_t);
    case VarType::Single: return sizeof(float);
    case VarType::Double:
    case VarType::Date: return sizeof(double);
    case VarType::Byte: return sizeof(uint8_t);
    case VarType::String: return sizeof(std::string);
    case VarType::Variant: return sizeof(Variant);
    case VarType::Object: return sizeof(ObjectRef);
    default: return 0;
    }
}

// Kinds whose elements are C++ objects, built and destroyed one by one.
bool holdsObjects(VarType t) { return t == VarType::String || t == VarType::Variant || t == VarType::Object; }

// Calls f at most once, with a null pointer whose type alone matters: it tells the generic lambda
// which element type to use and must not be dereferenced. Kinds stored as plain bytes do nothing
// here.
template <class F>
void forEachObjectKind(VarType t, F&& f) {
    switch (t) {
    case VarType::String: f(static_cast<std::string*>(nullptr)); break;
    case VarType::Variant: f(static_cast<Variant*>(nullptr)); break;
    case VarType::Object: f(static_cast<ObjectRef*>(nullptr)); break;
    default: break;
    }
}

}  // namespace

// Leaves the array without dimensions or storage; redim sizes it later. A size of 0 marks a kind
// that arrays cannot hold, such as Null or Record.
SafeArray::SafeArray(VarType elementType) {
    uint32_t size = sizeOfElement(elementType);
    if (size == 0) throw ComError(errors::TypeMismatch, "", "Type mismatch");
    desc_.varType = static_cast<uint16_t>(elementType);
    desc_.elementSize = size;
}

SafeArray::SafeArray(VarType elementType, std::vector<Bound> bounds) : SafeArray(elementType) {
    redim(std::move(bounds));
}

// Three values from lower bound 1 give bounds 1 to 3. No values give an upper bound one below the
// lower, which redim accepts as an empty dimension.
SafeArray SafeArray::ofVariants(std::vector<Variant> values, int32_t lowerBound) {
    SafeArray a(VarType::Variant, {{lowerBound, lowerBound + static_cast<int32_t>(values.size()) - 1}});
    Variant* data = a.data<Variant>();
    for (size_t i = 0; i < values.size(); ++i) data[i] = std::move(values[i]);
    return a;
}

// Only kinds stored as plain bytes are accepted, because the elements are copied with memcpy; a
// string or object pointer copied that way would end up with two owners. The stated element size
// must match ours, or the byte count below would not fit the source.
SafeArray SafeArray::copyOf(const ov_safearray& descriptor) {
    VarType t = static_cast<VarType>(descriptor.varType);
    if (holdsObjects(t) || sizeOfElement(t) == 0 || sizeOfElement(t) != descriptor.elementSize ||
        descriptor.dims > OV_SAFEARRAY_MAX_DIMS)
        throw ComError(errors::TypeMismatch, "", "Type mismatch");
    SafeArray a(t);
    std::vector<Bound> bounds;
    for (uint16_t d = 0; d < descriptor.dims; ++d)
        bounds.push_back({descriptor.bounds[d].lowerBound, ov_safearray_upper_bound(&descriptor, d)});
    // redim rejects an empty list of bounds, so a descriptor without dimensions stays an unsized
    // array.
    if (!bounds.empty()) a.redim(std::move(bounds));
    size_t bytes = a.count() * a.elementSize();
    if (bytes > 0) {
        if (descriptor.data == nullptr) subscriptOutOfRange();
        std::memcpy(a.desc_.data, descriptor.data, bytes);
    }
    return a;
}

// The copied descriptor still points at the other array's block, so the pointer is dropped before
// this array gets storage of its own. Kind and bounds are kept, and allocate relies on them.
SafeArray::SafeArray(const SafeArray& other) : desc_(other.desc_) {
    desc_.data = nullptr;
    allocate();
    copyElementsFrom(other);
}

// The source keeps its element kind but loses its dimensions and data, so its destructor frees
// nothing and it can be sized again.
SafeArray::SafeArray(SafeArray&& other) noexcept : desc_(other.desc_) {
    other.desc_.data = nullptr;
    other.desc_.dims = 0;
}

// The copy is made before the old contents are touched, so an exception while copying leaves this
// array unchanged.
SafeArray& SafeArray::operator=(const SafeArray& other) {
    if (this != &other) {
        SafeArray copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SafeArray& SafeArray::operator=(SafeArray&& other) noexcept {
    if (this != &other) {
        // Must come before desc_ is overwritten: release needs the old bounds and kind to destroy
        // the old elements.
        release();
        desc_ = other.desc_;
        other.desc_.data = nullptr;
        other.desc_.dims = 0;
    }
    return *this;
}

SafeArray::~SafeArray() { release(); }

int32_t SafeArray::lowerBound(int dim) const {
    if (dim < 1 || dim > desc_.dims) subscriptOutOfRange();
    return desc_.bounds[dim - 1].lowerBound;
}

int32_t SafeArray::upperBound(int dim) const {
    if (dim < 1 || dim > desc_.dims) subscriptOutOfRange();
    // The C helper numbers dimensions from 0, the public methods from 1.
    return ov_safearray_upper_bound(&desc_, static_cast<uint16_t>(dim - 1));
}

std::size_t SafeArray::count() const noexcept { return ov_safearray_element_count(&desc_); }

// Expects the kind and bounds to be set and no storage to be held, since an earlier pointer is
// overwritten without being freed. An array with no elements keeps a null pointer.
void SafeArray::allocate() {
    desc_.data = nullptr;
    size_t n = count();
    if (n == 0) return;
    size_t bytes = n * desc_.elementSize;
    void* p = ::operator new(bytes);
    VarType t = elementType();
    if (holdsObjects(t)) {
        forEachObjectKind(t, [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            T* items = static_cast<T*>(p);
            // Raw memory holds no objects yet, so each element is built in place: an empty string,
            // an Empty Variant or a null object pointer. Assigning to it unbuilt would be
            // undefined.
            for (size_t i = 0; i < n; ++i) new (items + i) T();
        });
    } else {
        std::memset(p, 0, bytes);
    }
    desc_.data = p;
}

void SafeArray::release() noexcept {
    if (desc_.data == nullptr) return;
    // Counted from the current bounds, which must therefore still be those the block was allocated
    // with.
    size_t n = count();
    forEachObjectKind(elementType(), [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        T* items = static_cast<T*>(desc_.data);
        for (size_t i = 0; i < n; ++i) items[i].~T();
    });
    ::operator delete(desc_.data);
    desc_.data = nullptr;
}

// Expects both arrays to have the same kind and bounds, and allocate to have built the target
// elements already, since objects are assigned here and not constructed.
void SafeArray::copyElementsFrom(const SafeArray& other) {
    size_t n = count();
    if (n == 0) return;
    if (!holdsObjects(elementType())) {
        std::memcpy(desc_.data, other.desc_.data, n * desc_.elementSize);
        return;
    }
    forEachObjectKind(elementType(), [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        const T* from = static_cast<const T*>(other.desc_.data);
        T* to = static_cast<T*>(desc_.data);
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
    });
}

void SafeArray::redim(std::vector<Bound> bounds, bool preserve) {
    if (bounds.empty() || bounds.size() > OV_SAFEARRAY_MAX_DIMS)
        throw ComError(errors::InvalidProcedureCall, "", "Invalid procedure call or argument");
    SafeArray fresh(elementType());
    fresh.desc_.dims = static_cast<uint16_t>(bounds.size());
    size_t total = 1;
    for (size_t d = 0; d < bounds.size(); ++d) {
        // Computed in 64 bits because the widest bounds overflow 32. Bounds 1 to 0 give 0, an
        // empty dimension; 1 to -1 give -1 and raise 9.
        int64_t n = static_cast<int64_t>(bounds[d].upperBound) - bounds[d].lowerBound + 1;
        if (n < 0) subscriptOutOfRange();
        total *= static_cast<size_t>(n);
        // Tested after each dimension, which keeps the running product small enough for the next
        // multiplication in a 64-bit size_t. The limit is 2^31 bytes, so 536870912 elements for
        // Long.
        if (total > (size_t{1} << 31) / desc_.elementSize) throw std::bad_alloc();
        fresh.desc_.bounds[d] = {bounds[d].lowerBound, static_cast<uint32_t>(n)};
    }
    fresh.allocate();
    // With a different number of dimensions, or no old storage, nothing is carried over and no
    // error is raised.
    if (preserve && desc_.dims == fresh.desc_.dims && desc_.data != nullptr) {
        // Walk the new array's indices; copy each element that the old bounds also hold.
        std::vector<int32_t> idx(bounds.size());
        for (size_t d = 0; d < bounds.size(); ++d) idx[d] = bounds[d].lowerBound;
        for (size_t i = 0; i < fresh.count(); ++i) {
            void* from = ov_safearray_element_ptr(&desc_, idx.data());
            if (from != nullptr) fresh.set(idx.data(), get(idx.data()));
            // Steps the indices like an odometer, first dimension fastest. For bounds 0 to 1 and 0
            // to 2 the order is (0,0), (1,0), (0,1), (1,1), (0,2), (1,2).
            for (size_t d = 0; d < idx.size(); ++d) {
                if (++idx[d] <= bounds[d].upperBound) break;
                idx[d] = bounds[d].lowerBound;
            }
        }
    }
    *this = std::move(fresh);
}

// Turns the element's address back into an element number for the typed pointers in get and set:
// 12 bytes into a Long array is element 3.
std::size_t SafeArray::offsetOf(const int32_t* indices) const {
    void* p = ov_safearray_element_ptr(&desc_, indices);
    if (p == nullptr) subscriptOutOfRange();
    return static_cast<size_t>(static_cast<char*>(p) - static_cast<char*>(desc_.data)) / desc_.elementSize;
}

// The pointer overload cannot tell how many indices it was given, so the number is checked here.
Variant SafeArray::get(std::initializer_list<int32_t> indices) const {
    if (indices.size() != desc_.dims) subscriptOutOfRange();
    return get(indices.begin());
}

void SafeArray::set(std::initializer_list<int32_t> indices, const Variant& value) {
    if (indices.size() != desc_.dims) subscriptOutOfRange();
    set(indices.begin(), value);
}

Variant SafeArray::get(const int32_t* indices) const {
    size_t i = offsetOf(indices);
    switch (elementType()) {
    case VarType::Integer: return Variant(data<int16_t>()[i]);
    // Compared with 0 so that the bool constructor is chosen; passing the int16_t itself would
    // give an Integer. Error and Date use named factories for the same reason, as their stored
    // types would give Long and Double.
    case VarType::Boolean: return Variant(data<int16_t>()[i] != 0);
    case VarType::Long: return Variant(data<int32_t>()[i]);
    case VarType::Error: return Variant::error(data<int32_t>()[i]);
    case VarType::Single: return Variant(data<float>()[i]);
    case VarType::Double: return Variant(data<double>()[i]);
    case VarType::Date: return Variant::fromDate(data<double>()[i]);
    case VarType::Byte: return Variant(data<uint8_t>()[i]);
    case VarType::String: return Variant(data<std::string>()[i]);
    case VarType::Variant: return data<Variant>()[i];
    case VarType::Object: return Variant(data<ObjectRef>()[i]);
    default: return Variant();
    }
}

// The index is checked first, then the value is converted; if either raises, the element keeps its
// old value. Storing 2.5 in an Integer array writes 2, and Null raises 94.
void SafeArray::set(const int32_t* indices, const Variant& value) {
    size_t i = offsetOf(indices);
    switch (elementType()) {
    case VarType::Integer: data<int16_t>()[i] = value.toInteger(); break;
    case VarType::Boolean: data<int16_t>()[i] = value.toBoolean() ? -1 : 0; break;
    case VarType::Long: data<int32_t>()[i] = value.toLong(); break;
    case VarType::Error: data<int32_t>()[i] = value.toError(); break;
    case VarType::Single: data<float>()[i] = value.toSingle(); break;
    case VarType::Double: data<double>()[i] = value.toDouble(); break;
    case VarType::Date: data<double>()[i] = value.toDate(); break;
    case VarType::Byte: data<uint8_t>()[i] = value.toByte(); break;
    case VarType::String: data<std::string>()[i] = value.toString(); break;
    case VarType::Variant: data<Variant>()[i] = value; break;
    case VarType::Object: data<ObjectRef>()[i] = value.toObject(); break;
    default: break;
    }
}

}  // namespace platform::automation
