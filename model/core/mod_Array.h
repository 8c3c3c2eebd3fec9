#pragma once
// Element-wise arithmetic on one-dimensional arrays in Variants, the minimum of a window of a
// Single array, and the test that all elements of an array are equal.
#include <cstdint>

#include "platform/automation/Variant.h"

namespace kv3dom {

using platform::automation::Variant;

// The number of elements of the first dimension; 0 when values is no array or has no bounds.
int32_t ArrayLength(const Variant& values);

// The arithmetic acts only when every argument is an array of one length above 0 (and the
// constant is numeric); result(i) is written for i from the first array's lower bound.
// result(i) = vConstant x source(i). False when the arrays do not qualify.
bool ArrayMultiplyConstant1D(const Variant& source, const Variant& vConstant, Variant& result);
// result(i) = a(i) / b(i); 0 / 0 gives 0; a non-zero a(i) over 0 stops there with False.
bool ArrayDivide1D(const Variant& a, const Variant& b, Variant& result);
// result(i) = a(i) - b(i). True unless a run-time error occurs.
bool ArraySubtract1D(const Variant& a, const Variant& b, Variant& result);

// The smallest element of the window that starts at iStart (-1: the lower bound, written back)
// and holds vCount elements (-1: to the upper bound, never wrapping); with bWrap a window that
// passes the upper bound goes on at index 0. iMinIndex gets the first smallest element's
// index; a count of 0 or less gives the element at the start.
float ArrayFindMinSingle(const Variant& values, int32_t& iStart, const Variant& vCount, bool bWrap, int32_t& iMinIndex);

// True when every element equals the first: by value for types 2, 3, 7, 11, 17; within 0.001
// for 4 and 5; as case-sensitive text for 8; any other type is always equal. Raises what the
// comparison raises.
bool AllElementsEqual(const Variant& values, int32_t iDataType);

}  // namespace kv3dom
