/*
 * Tests the table that lets an object be passed around as a plain number. addHandle stores a
 * shared pointer and gives out a handle, resolveHandle turns it back into a pointer if the
 * requested type fits, and releaseHandle drops the table's share. ScopedHandle ties the release to
 * a block, and invokeByHandle calls a member of the object behind a handle. The table is shared by
 * the tests, so they release the handles they add.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/automation/Handles.h"

namespace platform::automation {
namespace {

struct PlotPoint {
    int32_t iIndex;
    float xX, xY;
    int32_t unused;
};

class Host : public Dispatch {
public:
    std::array<PlotPoint, 4> plot{};
    int32_t Version() const { return 7; }
    const MemberTable& memberTable() const override {
        // Binds Version to the member number that the calls by handle below use. The table is
        // static, so the reference returned stays valid after the call.
        static const MemberTable table("Host", {getter<&Host::Version>("Version", 0x68030013)});
        return table;
    }
};

TEST(Handles, RoundTripToTheTypedObject) {
    auto host = std::make_shared<Host>();
    Handle h = addHandle(host);
    EXPECT_GE(h, firstHandle);
    EXPECT_EQ(resolveHandle<Host>(h), host);
    EXPECT_EQ(resolveHandle<Dispatch>(h), host);
    EXPECT_EQ(resolveHandle<PlotPoint>(h), nullptr);  // another type

    // Memory inside an object, kept alive through its owner.
    Handle plot = addHandle(std::shared_ptr<PlotPoint>(host, host->plot.data()));
    // The stored pointer addresses the array inside host but shares ownership of host itself. That
    // makes it an entry of its own, with a type and handle distinct from those of host, and
    // writing through it changes the object.
    auto points = resolveHandle<PlotPoint>(plot);
    ASSERT_EQ(points.get(), host->plot.data());
    points.get()[2].xY = 1.5f;
    EXPECT_EQ(host->plot[2].xY, 1.5f);
    EXPECT_NE(plot, h);
    releaseHandle(plot);
    releaseHandle(h);
}

TEST(Handles, InvalidAndReleasedHandlesResolveToNothing) {
    for (Handle bad : {0, 1, 999, -1, -1000}) EXPECT_EQ(resolveHandle<Host>(bad), nullptr) << bad;

    std::weak_ptr<Host> watch;
    Handle h;
    {
        auto host = std::make_shared<Host>();
        watch = host;
        h = addHandle(host);
    }
    // The local pointer is gone by now, so the table's share alone keeps the object alive.
    EXPECT_FALSE(watch.expired());  // the table holds the object until release
    EXPECT_TRUE(releaseHandle(h));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(resolveHandle<Host>(h), nullptr);
    EXPECT_FALSE(releaseHandle(h));
    // A released handle is not given to the next object.
    Handle next = addHandle(std::make_shared<Host>());
    // Were the number used again, a stale copy of the old handle would silently reach the new
    // object.
    EXPECT_NE(next, h);
    // A null pointer gets no entry: the answer is 0, which itself resolves to nothing.
    EXPECT_EQ(addHandle(std::shared_ptr<Host>()), 0);
    releaseHandle(next);
}

TEST(Handles, ScopedHandleAndCallsThroughAHandle) {
    auto host = std::make_shared<Host>();
    Handle kept;
    {
        ScopedHandle scoped(host);
        // Copies the bare number out of the block, to show that it stops working once the scoped
        // handle has gone.
        kept = scoped.get();
        Variant result;
        EXPECT_EQ(invokeByHandle(kept, 0x68030013, CallKind::PropertyGet, {}, &result), dispatchResults::Ok);
        EXPECT_EQ(result.toLong(), 7);
    }
    Variant result;
    EXPECT_EQ(invokeByHandle(kept, 0x68030013, CallKind::PropertyGet, {}, &result), dispatchResults::InvalidObject);
    EXPECT_EQ(invokeByHandle(999, 0x68030013, CallKind::PropertyGet, {}, &result), dispatchResults::InvalidObject);
}

}  // namespace
}  // namespace platform::automation
