/*
 * Works element by element on one-dimensional arrays held in Variants, and searches or compares
 * their elements. The three arithmetic routines first pass their arrays through one length test
 * and then write into a result array the caller has already sized; none of them allocates it. They
 * and the minimum search run inside a common wrapper that turns an exception into a logged event
 * and a failure value. The equality test stands outside that wrapper, so its errors reach the
 * caller.
 */
#include "model/core/mod_Array.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/core/ModelEvents.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

// A length of -1 means that no array has been measured yet. Lengths 5, 5 and 4 fail at the third
// array, and an empty one or a value that is no array fails at once. Only lengths are compared,
// while the loops use the first array's indices for all arrays, so callers should give them the
// same lower bound.
bool qualifies(std::initializer_list<const Variant*> arrays) {
    int32_t length = -1;
    for (const Variant* v : arrays) {
        const int32_t n = ArrayLength(*v);
        if (n <= 0 || (length >= 0 && n != length)) return false;
        length = n;
    }
    return true;
}

// The trapped body of one routine: its event (the routine's name, the error object) and result.
template <class R, class F>
R trapped(const char* routine, R failure, F body) {
    // The type of the failure value fixes the return type, which is why the minimum search passes
    // 0.0f. Elements written before an exception stay in the result.
    try {
        return body();
    } catch (...) {
        logEvent(currentError(), routine);
        return failure;
    }
}

}  // namespace

int32_t ArrayLength(const Variant& values) {
    // An error while reading the bounds counts as length 0 and logs nothing; the arithmetic then
    // sees an array that does not qualify.
    try {
        if (!values.isArray() || values.array().dims() == 0) return 0;
        const SafeArray& a = values.array();
        return std::abs(a.upperBound() - a.lowerBound()) + 1;
    } catch (...) {
        return 0;
    }
}

bool ArrayMultiplyConstant1D(const Variant& source, const Variant& vConstant, Variant& result) {
    return trapped("ArrayMultiplyConstant1D", false, [&] {
        if (!qualifies({&source, &result}) || !IsNumeric(vConstant)) return false;
        const SafeArray& s = source.array();
        const double c = vConstant.toDouble();
        for (int32_t i = s.lowerBound(); i <= s.upperBound(); ++i)
            result.array().set({i}, Variant(c * s.get({i}).toDouble()));
        return true;
    });
}

bool ArrayDivide1D(const Variant& a, const Variant& b, Variant& result) {
    return trapped("ArrayDivide1D", false, [&] {
        if (!qualifies({&a, &b, &result})) return false;
        const SafeArray& x = a.array();
        for (int32_t i = x.lowerBound(); i <= x.upperBound(); ++i) {
            const double numerator = x.get({i}).toDouble();
            const double divisor = b.array().get({i}).toDouble();
            // With a = {6, 0, 5} and b = {2, 0, 0} the results are 3, then 0, and the third
            // element ends the routine with False. The first two stay written, so False does not
            // mean an untouched result.
            if (divisor != 0) {
                result.array().set({i}, Variant(numerator / divisor));
            } else if (numerator == 0) {
                result.array().set({i}, Variant(int16_t{0}));
            } else {
                return false;
            }
        }
        return true;
    });
}

bool ArraySubtract1D(const Variant& a, const Variant& b, Variant& result) {
    return trapped("ArraySubtract1D", false, [&] {
        // Arrays that do not qualify give True here, unlike in the other two routines, and result
        // is left as it was.
        if (!qualifies({&a, &b, &result})) return true;
        const SafeArray& x = a.array();
        for (int32_t i = x.lowerBound(); i <= x.upperBound(); ++i)
            result.array().set({i}, Variant(x.get({i}).toDouble() - b.array().get({i}).toDouble()));
        return true;
    });
}

float ArrayFindMinSingle(const Variant& values, int32_t& iStart, const Variant& vCount, bool bWrap,
                         int32_t& iMinIndex) {
    return trapped("ArrayFindMinSingle", 0.0f, [&] {
        const SafeArray& a = values.array();
        const int32_t low = a.lowerBound(), high = a.upperBound();
        if (iStart == -1) iStart = low;
        const int32_t count = vCount.toLong();
        // The start element is read before the count is looked at, which is how a count of 0 or
        // less still has a value and an index to return.
        float minimum = a.get({iStart}).toSingle();
        iMinIndex = iStart;
        const auto visit = [&](int32_t i) {
            const float v = a.get({i}).toSingle();
            // The strict comparison keeps the earliest index in visiting order among equal minima.
            if (v < minimum) {
                minimum = v;
                iMinIndex = i;
            }
        };
        if (count == -1) {
            for (int32_t i = iStart + 1; i <= high; ++i) visit(i);
            return minimum;
        }
        if (count <= 0) return minimum;
        // With bounds 0 to 9, a start of 7 and a count of 5, three elements lie before the end (7,
        // 8, 9), and wrapping adds the two at indices 0 and 1.
        const int32_t beforeEnd = high - iStart + 1;  // elements from the start to the upper bound
        for (int32_t i = iStart + 1; i <= high && i < iStart + count; ++i) visit(i);
        if (bWrap && count > beforeEnd)
            for (int32_t i = 0, left = count - beforeEnd; i < left && i <= high; ++i) visit(i);
        return minimum;
    });
}

bool AllElementsEqual(const Variant& values, int32_t iDataType) {
    const SafeArray& a = values.array();
    const int32_t low = a.lowerBound();
    const Variant first = a.get({low});
    for (int32_t i = low + 1; i <= a.upperBound(); ++i) {
        const Variant v = a.get({i});
        switch (iDataType) {
        case 2:
        case 3:
        case 7:
        case 11:
        case 17:
            if (!(v == first)) return false;
            break;
        case 4:
        case 5:
            // Each element is measured against the first, not its neighbour, so slow drift is
            // caught: 1.0, 1.0006, 1.0012 fails at the third.
            if (std::fabs(v.toDouble() - first.toDouble()) >= 0.001) return false;
            break;
        case 8:
            if (v.toString() != first.toString()) return false;
            break;
        default: break;
        }
    }
    return true;
}

}  // namespace kv3dom
