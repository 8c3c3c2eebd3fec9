/*
 * Exercises late-bound calls end to end: small Dispatch classes publish their C++ members in a
 * MemberTable, and the tests reach them by name or id with Variant arguments. The binding converts
 * each argument, runs the member, writes by-reference results back and wraps the return value.
 * Calls through invoke report failure by throwing ComError, while tryInvoke turns the same
 * failures into result codes. The remaining tests cover the table's id assignment and its
 * rejection of conflicting entries, and record types that travel as copies. Each test creates its
 * own objects; only the member tables are shared, as function-local statics.
 */
#include <gtest/gtest.h>

#include "platform/automation/Dispatch.h"

namespace platform::automation {
namespace {

// A class with members of every kind, including the host callback shape of 12 arguments.
class Calc : public Dispatch {
public:
    int32_t Add(int32_t a, int32_t b) { return a + b; }
    std::string Caption() const { return caption; }
    void SetCaption(std::string text) { caption = std::move(text); }
    std::shared_ptr<Calc> Child() const { return child; }
    void SetChild(std::shared_ptr<Calc> c) { child = std::move(c); }
    // Works on an int32_t converted from the argument, not on the caller's Variant, so a
    // by-reference argument comes back as a Long whatever type it had before.
    void Twice(int32_t& x) { x *= 2; }
    // Variant& parameters are bound to the arguments' own Variants, so types and values change
    // places during the call, with no conversion and no later write-back.
    void Swap(Variant& a, Variant& b) { std::swap(a, b); }
    // The optional makes factor omissible: requiredCount gives 1 for this member, and an omitted
    // factor counts as 10.
    double Scale(double x, std::optional<double> factor) { return x * factor.value_or(10.0); }
    // An optional flag by reference that the member changes (left out: it counts as False).
    void Flip(std::optional<bool>& flag) { flag = !flag.value_or(false); }
    bool bCanceled() const { return canceled; }
    // Throws with its own number and source so the tests can tell a member's error from those the
    // binding raises.
    void Fail() { throw ComError(1234, "Calc.Fail", "it failed"); }
    void AddPointsEAEvapor(int32_t winds, int32_t maxPoints, int32_t point, float hour, float c1, float c2, float c3,
                           float c4, float c5, float c6, float c7, float actual) {
        // The int32_t values need the explicit double because a braced list rejects that
        // narrowing; the floats widen without a cast.
        evapor = {double(winds), double(maxPoints), double(point), hour, c1, c2, c3, c4, c5, c6, c7, actual};
    }
    std::string Item(int32_t index) const { return "item" + std::to_string(index); }

    const MemberTable& memberTable() const override {
        // Built on the first call and shared by every Calc. A name may appear twice when the call
        // kinds differ, as Caption does for get and let. Entries without an id receive one from
        // the table; the explicit ids are those the tests call by number.
        static const MemberTable table("Calc", {
                                                   method<&Calc::Add>("Add", 0x60030000),
                                                   getter<&Calc::Caption>("Caption"),
                                                   letter<&Calc::SetCaption>("Caption"),
                                                   getter<&Calc::Child>("Child"),
                                                   setter<&Calc::SetChild>("Child"),
                                                   method<&Calc::Twice>("Twice"),
                                                   method<&Calc::Swap>("Swap"),
                                                   method<&Calc::Scale>("Scale"),
                                                   method<&Calc::Flip>("Flip"),
                                                   method<&Calc::Fail>("Fail"),
                                                   method<&Calc::AddPointsEAEvapor>("AddPointsEAEvapor", 0x60030009),
                                                   getter<&Calc::bCanceled>("bCanceled", 0x68030000),
                                                   getter<&Calc::Item>("Item", dispids::Value),
                                               });
        return table;
    }

    std::string caption = "calc";
    std::shared_ptr<Calc> child;
    bool canceled = false;
    std::vector<double> evapor;
};

// Runs f and returns the number of the ComError it throws, or 0 when it completes. Other exception
// types pass through and fail the test.
int32_t errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}

TEST(Dispatch, ByNameCallsOfEachKindConvertTheirArguments) {
    auto calc = std::make_shared<Calc>();
    // Method: text and a Double converted to Long (halves to even: 3.5 gives 4).
    EXPECT_EQ(calc->invoke("add", CallKind::Method, {"2", 3.5}).toLong(), 6);
    EXPECT_EQ(calc->invoke("ADD", CallKind::Method, {int16_t(1), true}).toLong(), 0);  // True is -1
    // Let then get, a number arriving as text.
    calc->invoke("Caption", CallKind::PropertyLet, {int32_t(5)});
    // The Long 5 becomes text because SetCaption takes a std::string; the parameter type decides
    // the conversion, not the argument.
    EXPECT_EQ(calc->caption, "5");
    Variant caption = calc->invoke("caption", CallKind::PropertyGet);
    EXPECT_EQ(caption.type(), VarType::String);
    EXPECT_EQ(caption.toString(), "5");
    // Set and get of an object.
    auto child = std::make_shared<Calc>();
    // The argument is typed as a plain Dispatch pointer, and the binding casts it dynamically to
    // Calc for SetChild. The checks below compare pointers, so they prove that the same object is
    // stored and returned, not a copy.
    calc->invoke("Child", CallKind::PropertySet, {Variant(std::shared_ptr<Dispatch>(child))});
    EXPECT_EQ(calc->child, child);
    EXPECT_EQ(calc->invoke("Child", CallKind::PropertyGet).toObject(), child);
    // A get with an argument (the default member), and a get called as a method.
    EXPECT_EQ(calc->invoke(dispids::Value, CallKind::PropertyGet, {"3"}).toString(), "item3");
    EXPECT_EQ(calc->invoke("Caption", CallKind::Method).toString(), "5");
}

TEST(Dispatch, ArgumentsByReferenceAreWrittenBackAndByValueAreNot) {
    auto calc = std::make_shared<Calc>();
    Variant x = "20";
    calc->invoke("Twice", CallKind::Method, {byRef(x)});
    // The text "20" is converted to 20, doubled, and written back as a Long, so the caller's
    // Variant changes type as well as value.
    EXPECT_EQ(x.type(), VarType::Long);
    EXPECT_EQ(x.toLong(), 40);
    Variant y = int32_t(7);
    // Without byRef the write-back is skipped even though the parameter is a non-const reference,
    // so y keeps 7.
    calc->invoke("Twice", CallKind::Method, {y});
    EXPECT_EQ(y.toLong(), 7);

    Variant a = "left", b = 2.5;
    calc->invoke("Swap", CallKind::Method, {byRef(a), byRef(b)});
    EXPECT_EQ(a.toDouble(), 2.5);
    EXPECT_EQ(b.toString(), "left");
}

TEST(Dispatch, OptionalArgumentsByReferenceAreWrittenBack) {
    auto calc = std::make_shared<Calc>();
    struct Case {
        // Printed with a failed check to show which case it was.
        const char* what;
        Variant in;
        bool byReference;
        VarType type;  // of the caller's Variant afterwards
        bool value;
    };
    const std::vector<Case> cases = {
        {"True by reference", Variant(true), true, VarType::Boolean, false},
        {"text by reference, converted", Variant("0"), true, VarType::Boolean, true},
        {"a number by reference", Variant(int32_t(-1)), true, VarType::Boolean, false},
        {"by value: untouched", Variant(int32_t(0)), false, VarType::Long, false},
    };
    for (const auto& c : cases) {
        // The call may change its argument and the cases are const, so each one works on a fresh
        // copy.
        Variant v = c.in;
        if (c.byReference) calc->invoke("Flip", CallKind::Method, {byRef(v)});
        else calc->invoke("Flip", CallKind::Method, {v});
        // For the text "0": it converts to False, Flip makes it True, and the write-back stores a
        // Boolean over the String. In the by-value case the Variant stays a Long holding 0.
        EXPECT_EQ(v.type(), c.type) << c.what;
        EXPECT_EQ(v.toBoolean(), c.value) << c.what;
    }
    // Left out, the member's change has nowhere to go, and nothing fails.
    EXPECT_NO_THROW(calc->invoke("Flip", CallKind::Method));
}

TEST(Dispatch, OptionalArgumentsMayBeLeftOut) {
    auto calc = std::make_shared<Calc>();
    EXPECT_EQ(calc->invoke("Scale", CallKind::Method, {2.0}).toDouble(), 20.0);
    // Two arguments arrive here, so the count alone doesn't show the omission; the missing marker
    // is what turns into an empty optional, and the result is again 2 * 10.
    EXPECT_EQ(calc->invoke("Scale", CallKind::Method, {2.0, Variant::missing()}).toDouble(), 20.0);
    // The text "3" is converted to the optional's value type, double, giving 2 * 3.
    EXPECT_EQ(calc->invoke("Scale", CallKind::Method, {2.0, "3"}).toDouble(), 6.0);
}

TEST(Dispatch, FailuresRaiseTrappableErrors) {
    auto calc = std::make_shared<Calc>();
    auto other = std::make_shared<Calc>();
    struct Case {
        const char* what;
        std::function<void()> call;
        int32_t number;
    };
    const std::vector<Case> cases = {
        {"unknown member",
         [&] {
             calc->invoke("Subtract", CallKind::Method, {1, 2});
         },
         errors::MemberNotFound},
        {"let of a get-only property", [&] { calc->invoke("bCanceled", CallKind::PropertyLet, {true}); },
         errors::MemberNotFound},
        {"unknown dispatch id", [&] { calc->invoke(0x7777, CallKind::Method); }, errors::MemberNotFound},
        {"too many arguments",
         [&] {
             // The argument count is checked before any conversion, so three arguments for two
             // parameters fail whatever their values.
             calc->invoke("Add", CallKind::Method, {1, 2, 3});
         },
         errors::WrongArgumentCount},
        {"too few arguments", [&] { calc->invoke("Add", CallKind::Method, {1}); }, errors::ArgumentNotOptional},
        {"missing required argument",
         [&] {
             // Two arguments pass the count check; the error comes later, when the marker is taken
             // for a parameter that isn't optional.
             calc->invoke("Add", CallKind::Method, {1, Variant::missing()});
         },
         errors::ArgumentNotOptional},
        {"text that is no number",
         [&] {
             calc->invoke("Add", CallKind::Method, {"abc", 1});
         },
         errors::TypeMismatch},
        {"number out of range",
         [&] {
             // 1e10 is a valid number but exceeds the int32_t maximum of 2147483647, hence
             // Overflow and not TypeMismatch.
             calc->invoke("Add", CallKind::Method, {1e10, 1});
         },
         errors::Overflow},
        {"set of no object", [&] { calc->invoke("Child", CallKind::PropertySet, {5}); }, errors::ObjectRequired},
        {"the member's own error", [&] { calc->invoke("Fail", CallKind::Method); }, 1234},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.number) << c.what;
    // The unknown member's error names the object's class as its source.
    try {
        calc->invoke("Nothing", CallKind::Method);
    } catch (const ComError& e) {
        EXPECT_EQ(e.source(), "Calc");
        EXPECT_EQ(e.description(), "Object doesn't support this property or method");
    }
    (void)other;
}

TEST(Dispatch, ByIdCallsTakeTwelveArgumentsAndReportFailuresAsCodes) {
    auto calc = std::make_shared<Calc>();
    // The element types match the parameters of AddPointsEAEvapor in order: three Longs, then nine
    // Singles.
    std::vector<Arg> args = {int32_t(7), int32_t(721), int32_t(3), 1.5f, 0.1f, 0.2f,
                             0.3f,       0.4f,         0.5f,       0.6f, 0.7f, 0.8f};
    Variant result;
    EXPECT_EQ(calc->tryInvoke(0x60030009, CallKind::Method, args, &result), dispatchResults::Ok);
    ASSERT_EQ(calc->evapor.size(), 12u);
    // Index 1 is maxPoints; checking it and the last element shows that the arguments kept their
    // order.
    EXPECT_EQ(calc->evapor[1], 721);
    // The stored double was widened from the float 0.8f, so it is narrowed again before comparing.
    EXPECT_FLOAT_EQ(static_cast<float>(calc->evapor[11]), 0.8f);

    calc->canceled = true;
    EXPECT_EQ(calc->tryInvoke(0x68030000, CallKind::PropertyGet, {}, &result), dispatchResults::Ok);
    EXPECT_TRUE(result.toBoolean());

    std::optional<ComError> error;
    // Dropping the twelfth argument leaves out a required parameter, which tryInvoke reports as a
    // code where invoke would throw ArgumentNotOptional.
    EXPECT_EQ(calc->tryInvoke(0x60030009, CallKind::Method, std::span<Arg>(args).first(11), &result),
              dispatchResults::ParamNotOptional);
    EXPECT_EQ(calc->tryInvoke(0x60030055, CallKind::Method, {}, &result), dispatchResults::MemberNotFound);
    std::vector<Arg> text = {"x", 1};
    EXPECT_EQ(calc->tryInvoke(0x60030000, CallKind::Method, text, &result), dispatchResults::TypeMismatch);
    // Fail has no explicit id in the table, so the assigned one is looked up by name instead of
    // being written as a number.
    auto failId = *calc->idOfName("Fail");
    // An error thrown by the member itself yields the general code Exception, and its number and
    // source are delivered through the last parameter.
    EXPECT_EQ(calc->tryInvoke(failId, CallKind::Method, {}, &result, &error), dispatchResults::Exception);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), 1234);
    EXPECT_EQ(error->source(), "Calc.Fail");
}

TEST(Dispatch, TypeNameNamesTheClass) {
    auto calc = std::make_shared<Calc>();
    EXPECT_EQ(calc->className(), "Calc");
    EXPECT_EQ(TypeName(Variant(std::shared_ptr<Dispatch>(calc))), "Calc");
    // An object Variant holding a null pointer has no class to ask, so it reports Nothing.
    EXPECT_EQ(TypeName(Variant(std::shared_ptr<Dispatch>())), "Nothing");
    EXPECT_EQ(TypeName(Variant(int32_t(1))), "Long");
}

// Supplies two harmless members with the same signature, from which the test below builds tables
// with chosen names and ids.
class Dummy : public Dispatch {
public:
    void F() {}
    void G() {}
    const MemberTable& memberTable() const override {
        static const MemberTable table("Dummy", {method<&Dummy::F>("F")});
        return table;
    }
};

TEST(MemberTable, AssignsIdsAndRejectsContradictions) {
    // Explicit ids are reserved before automatic ones are handed out: B stands ahead of C in the
    // list, yet it must not take 2. The automatic ids then follow list order.
    MemberTable table(
        "T", {method<&Dummy::F>("A", 1), method<&Dummy::G>("B"), method<&Dummy::F>("C", 2), method<&Dummy::G>("D")});
    EXPECT_EQ(table.idOf("a"), 1);
    EXPECT_EQ(table.idOf("B"), 3);  // 1 and 2 are taken
    EXPECT_EQ(table.idOf("D"), 4);
    // An unknown name gives an empty optional and no exception.
    EXPECT_FALSE(table.idOf("E"));
    // Names are compared without regard to case, so A and a are two methods of one name.
    EXPECT_THROW(MemberTable("T", {method<&Dummy::F>("A"), method<&Dummy::G>("a")}), std::logic_error);
    // Entries of different kinds may share a name, but then they must agree on the id.
    EXPECT_THROW(MemberTable("T", {method<&Dummy::F>("A", 1), getter<&Dummy::G>("A", 2)}), std::logic_error);
    // The reverse also holds: one id can't stand for two names.
    EXPECT_THROW(MemberTable("T", {method<&Dummy::F>("A", 1), method<&Dummy::G>("B", 1)}), std::logic_error);
}

// A record type that crosses late-bound calls as a copy.
struct tPoint {
    // The name that TypeName reports for a Variant holding this record.
    static constexpr std::string_view kRecordName = "tPoint";
    int32_t x = 0;
    std::vector<std::string> labels;
};
// A second record type, used to show that a record isn't accepted where a different one is
// expected.
struct tOther {
    static constexpr std::string_view kRecordName = "tOther";
    int32_t y = 0;
};

class Shape : public Dispatch {
public:
    // Returns by value; the binding then wraps the result in a record Variant.
    tPoint Corner() const { return corner; }
    void SetCorner(tPoint p) { corner = std::move(p); }
    const MemberTable& memberTable() const override {
        static const MemberTable table("Shape", {
                                                    getter<&Shape::Corner>("Corner"),
                                                    letter<&Shape::SetCorner>("Corner"),
                                                });
        return table;
    }
    tPoint corner{3, {"a", "b"}};
};

TEST(Dispatch, RecordsCrossByNameAsIndependentCopies) {
    Shape shape;
    Variant v = shape.invoke("Corner", CallKind::PropertyGet);
    EXPECT_EQ(v.type(), VarType::Record);
    EXPECT_EQ(TypeName(v), "tPoint");
    tPoint copy = v.recordAs<tPoint>();
    EXPECT_EQ(copy.x, 3);
    EXPECT_EQ(copy.labels, (std::vector<std::string>{"a", "b"}));
    // Alters the shape after the get. The labels vector makes this a test of a deep copy: shared
    // storage would show the new text in v.
    shape.corner.labels[0] = "changed";
    EXPECT_EQ(v.recordAs<tPoint>().labels[0], "a");  // the Variant holds its own copy

    shape.invoke("Corner", CallKind::PropertyLet, {Arg(Variant::record(tPoint{7, {"z"}}))});
    EXPECT_EQ(shape.corner.x, 7);
    EXPECT_EQ(shape.corner.labels, std::vector<std::string>{"z"});

    // A record is no number, text or record of another type.
    EXPECT_EQ(errorOf([&] { v.recordAs<tOther>(); }), errors::TypeMismatch);
    EXPECT_EQ(errorOf([&] { (void)v.toString(); }), errors::TypeMismatch);
    EXPECT_EQ(errorOf([&] { (void)v.toDouble(); }), errors::TypeMismatch);
    // Records have no ordering or equality here, so even comparing one with itself raises an
    // error.
    EXPECT_EQ(errorOf([&] { (void)compare(v, v); }), errors::TypeMismatch);
    EXPECT_EQ(errorOf([&] { (void)Variant(1).recordAs<tPoint>(); }), errors::TypeMismatch);
    // The let finds its member, but converting the argument to SetCorner's tPoint parameter fails,
    // so the member isn't run.
    EXPECT_EQ(errorOf([&] { shape.invoke("Corner", CallKind::PropertyLet, {Arg(Variant::record(tOther{1}))}); }),
              errors::TypeMismatch);
}

}  // namespace
}  // namespace platform::automation
