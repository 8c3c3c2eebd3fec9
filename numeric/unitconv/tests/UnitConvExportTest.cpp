// The exports, compiled into this test, with the library's event record in view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/orf_unitcv.h"

namespace {

// The descriptor borrows the vector's storage, so the vector must outlive it and must not be
// resized while the descriptor is in use.
ov_safearray floats(std::vector<float>& v) {
    ov_safearray sa{};
    sa.dims = 1;
    sa.varType = 4;
    // The export compares this size with that of a float and refuses the array if they differ.
    sa.elementSize = sizeof(float);
    sa.data = v.empty() ? nullptr : v.data();
    sa.bounds[0] = {0, static_cast<uint32_t>(v.size())};
    return sa;
}

// These helpers read the event record of the latest export call, so use them before the next call
// replaces it.
int32_t event_number() { return orfkv3::orf_event_record().number; }
std::string event_message() { return std::string(orfkv3::trimmed(orfkv3::orf_event_record().message)); }
std::string event_source() { return std::string(orfkv3::trimmed(orfkv3::orf_event_record().source)); }

TEST(UnitConvWrapper, ConvertsOneValueAndReportsFailuresByCode) {
    // 1 psi is 6894.757 Pa, and divided by 1000 this gives 6.894757 kPa.
    tUnitConversion rec{16, 19, 0, 1.0f, 0.0f};
    EXPECT_EQ(unit_conv_wrapper(&rec), 1);
    EXPECT_FLOAT_EQ(rec.xNewValue, 6.894757f);
    EXPECT_EQ(event_number(), 1);

    // The -5 is a marker: it survives because the converted value is stored in the record only
    // after success.
    tUnitConversion bad{0, 1, 0, 1.0f, -5.0f};
    EXPECT_EQ(unit_conv_wrapper(&bad), 3);
    EXPECT_EQ(bad.xNewValue, -5.0f);
    EXPECT_EQ(event_number(), 401);
    // The trail runs from the innermost routine outwards, as each caller appends its own name.
    EXPECT_EQ(event_source(), "unit_conv_cal/uncv_drvc");

    // Each call starts from a reset state.
    EXPECT_EQ(unit_conv_wrapper(&rec), 1);
    EXPECT_EQ(event_number(), 1);

    // Null is refused by the address check before the record is read, hence an ordinary error
    // code.
    EXPECT_EQ(unit_conv_wrapper(nullptr), 3);
    EXPECT_EQ(event_number(), 101);
}

TEST(UnitConvArrWrapper, ModeOneWritesTheTargetAndStopsAtTheFirstFailure) {
    std::vector<float> src = {1.0f, 2.0f, NAN, 4.0f};
    std::vector<float> dst = {-1.0f, -1.0f, -1.0f, -1.0f};
    ov_safearray a = floats(src), b = floats(dst);
    ov_safearray *pa = &a, *pb = &b;
    // Metres to centimetres: 1 / 0.01 = 100. The NaN at index 2 ends the loop, so elements 2 and 3
    // of the target keep their -1 markers.
    EXPECT_EQ(unit_conv_arrwrapper(1, 7, 6, 4, 0, &pa, &pb), 3);
    EXPECT_EQ(dst[0], 100.0f);
    EXPECT_EQ(dst[1], 200.0f);
    EXPECT_EQ(dst[2], -1.0f);
    EXPECT_EQ(dst[3], -1.0f);
    EXPECT_EQ(src[0], 1.0f);
    EXPECT_EQ(event_number(), 202);
    EXPECT_EQ(event_source(), "sp_unit_conv/unit_conv_cal/uncv_ardrvc");
}

TEST(UnitConvArrWrapper, OtherModesConvertInPlace) {
    std::vector<float> v = {32.0f, 212.0f, 50.0f};
    ov_safearray a = floats(v);
    ov_safearray* pa = &a;
    // 32 °F gives 0 °C and 212 °F gives 100 °C; the count of 2 leaves the third element alone.
    EXPECT_EQ(unit_conv_arrwrapper(2, 35, 33, 2, 0, &pa, &pa), 1);
    EXPECT_NEAR(v[0], 0.0f, 1e-5f);
    EXPECT_NEAR(v[1], 100.0f, 1e-4f);
    EXPECT_EQ(v[2], 50.0f);  // beyond the count
}

TEST(UnitConvArrWrapper, EqualIdsCopyInModeOneOnly) {
    std::vector<float> src = {1.0f, 2.0f};
    std::vector<float> dst = {0.0f, 0.0f};
    ov_safearray a = floats(src), b = floats(dst);
    ov_safearray *pa = &a, *pb = &b;
    // Equal ids return before any conversion is attempted, so even the unconvertible id 70
    // succeeds.
    EXPECT_EQ(unit_conv_arrwrapper(2, 70, 70, 2, 0, &pa, &pb), 1);
    EXPECT_EQ(dst, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(unit_conv_arrwrapper(1, 70, 70, 2, 0, &pa, &pb), 1);
    EXPECT_EQ(dst, src);
}

TEST(UnitConvArrWrapper, UnreachableOrShortArraysFailBeforeAnyConversion) {
    std::vector<float> src = {1.0f, 2.0f};
    ov_safearray a = floats(src);
    ov_safearray* pa = &a;
    ov_safearray* none = nullptr;
    EXPECT_EQ(unit_conv_arrwrapper(2, 7, 5, 2, 0, &none, &none), 3);
    EXPECT_EQ(event_message(), "error calling SafeArrayAccessData for ptrOldValArr");
    EXPECT_EQ(event_number(), 101);
    // The source passes here, so the message names the target array.
    EXPECT_EQ(unit_conv_arrwrapper(1, 7, 5, 2, 0, &pa, &none), 3);
    EXPECT_EQ(event_message(), "error calling SafeArrayAccessData for ptrNewValArr");
    EXPECT_EQ(src[0], 1.0f);
    // A count of 3 against 2 elements is refused before the loop, leaving the source untouched.
    EXPECT_EQ(unit_conv_arrwrapper(2, 7, 5, 3, 0, &pa, &pa), 3);
    EXPECT_EQ(src, (std::vector<float>{1.0f, 2.0f}));
    // A zero or negative count converts nothing and succeeds.
    EXPECT_EQ(unit_conv_arrwrapper(2, 7, 5, 0, 0, &pa, &pa), 1);
    // The length check runs only for positive counts, so -4 is never cast to a huge unsigned
    // value.
    EXPECT_EQ(unit_conv_arrwrapper(2, 7, 5, -4, 0, &pa, &pa), 1);
    EXPECT_EQ(src[0], 1.0f);
}

}  // namespace

namespace {

TEST(UnitConvArrWrapper, InPlaceStopsAtTheFirstFailureToo) {
    std::vector<float> v = {1.0f, 2.0f, NAN, 4.0f};
    ov_safearray a = floats(v);
    ov_safearray* pa = &a;
    // There is no rollback: elements before the failure stay converted, so repeating the call
    // would convert them twice.
    EXPECT_EQ(unit_conv_arrwrapper(2, 7, 6, 4, 0, &pa, &pa), 3);
    EXPECT_EQ(v[0], 100.0f);
    EXPECT_EQ(v[1], 200.0f);
    EXPECT_TRUE(std::isnan(v[2]));
    EXPECT_EQ(v[3], 4.0f);
}

TEST(UnitConvWrapper, AFaultInsideTheCallReturnsFailureWithTheExceptionCode) {
    testing::internal::CaptureStderr();
    // 0x1000 is 4096, above the refused range below 1000, so the read itself faults and the
    // exception frame turns it into a result.
    EXPECT_EQ(unit_conv_wrapper(reinterpret_cast<tUnitConversion*>(0x1000)), 3);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(event_number(), -11);
    EXPECT_EQ(event_message(), " SEH STATUS_ACCESS_VIOLATION");
    EXPECT_EQ(event_source(), "windows standard exceptions");
    tUnitConversion rec{1, 7, 0, 100.0f, 0.0f};
    // A normal call afterwards shows that the fault leaves the library usable.
    EXPECT_EQ(unit_conv_wrapper(&rec), 1);
}

}  // namespace
