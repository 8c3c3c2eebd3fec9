#include "bridge/marshaller/tests/StrategyFixture.h"

#include <dlfcn.h>

#include <algorithm>

namespace KV3WrapperZEHA::testing {

using platform::automation::Variant;
using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
namespace records = orfkv3::records;

fake_engine::Engine& fakeEngine() {
    // The static handle is not closed here, so the state reference stays usable for the whole
    // process. dlopen on a path that is already loaded yields the same library, and with it the
    // same state.
    static void* library = ::dlopen(FAKE_ORFKV3_PATH, RTLD_NOW);
    using StateFn = fake_engine::Engine* (*)();
    static auto state = reinterpret_cast<StateFn>(::dlsym(library, "fake_engine_state"));
    return *state();
}

// A misspelled field ends the test with an exception rather than letting it read unrelated bytes.
const records::FieldSpec& RecordView::spec(std::string_view field) const {
    const records::FieldSpec* f = records::find_field(record_, field);
    if (f == nullptr) throw std::logic_error("no field " + std::string(field) + " in " + std::string(record_));
    return *f;
}

template <class T>
T RecordView::get(std::string_view field, std::size_t element) const {
    const records::FieldSpec& f = spec(field);
    // With a base of 100, a field offset of 8 and 4-byte elements, element 2 is read at 100 + 8 +
    // 2 * 4 = 116.
    const std::size_t offset = base_ + f.offset + element * records::element_size(f);
    T value;
    // Copied rather than cast, since the computed offset need not be aligned for T.
    std::memcpy(&value, bytes_->data() + offset, sizeof value);
    return value;
}

RecordView RecordView::nested(std::string_view field, std::size_t index) const {
    const records::FieldSpec& f = spec(field);
    // The new view shares the same bytes and moves just the base, so views can be chained but must
    // not outlive the buffer.
    return RecordView(*bytes_, f.nested, base_ + f.offset + index * records::element_size(f));
}

bool RecordView::zeroFrom(std::size_t offset) const {
    // The offset counts from this record's start, and the range stops at its own end, so later
    // elements of a record array are not looked at.
    const auto first = bytes_->begin() + static_cast<std::ptrdiff_t>(base_ + offset);
    const auto last = bytes_->begin() + static_cast<std::ptrdiff_t>(base_ + records::record_size(record_));
    return std::all_of(first, last, [](unsigned char b) { return b == 0; });
}

void StrategyFixture::populate(const FakePtr& strategy) { bridge::testing::populateStrategy(*strategy); }

StrategyFixture::StrategyFixture() {
    fakeEngine() = fake_engine::Engine{};
    project->sPath = "/projects/pavement/";
    weatherCache = bridge::testing::populateProject(*project);
}

StrategyFixture::~StrategyFixture() = default;

FakePtr StrategyFixture::earlyAge(const std::string& key, int32_t type) {
    auto strategy = bridge::testing::addStrategy(project, key, type);
    populate(strategy);
    return strategy;
}

FakePtr StrategyFixture::longTerm() {
    auto lt = earlyAge("LT", 5);
    // These two texts must match the keys registered by the earlyAge calls below. They are set
    // after populate so that they override what it stored.
    lt->child("clsStrategyInfo")->set(9, Variant("BASE"));
    lt->child("clsStrategyInfo")->set(10, Variant("COMP"));
    lt->child("clsStrategyInfo")->set(3, Variant("95"));
    earlyAge("BASE", 3);
    earlyAge("COMP", 3);
    return lt;
}

int32_t StrategyFixture::run(const FakePtr& strategy, bool releaseBuild) {
    wrapper = std::make_shared<Wrapper>();
    wrapper->EventLog(log);
    wrapper->bReleaseBuild(releaseBuild);
    wrapper->setEngineLibrary(FAKE_ORFKV3_PATH);
    // An empty Variant stands for no cache, so a test can reset weatherCache to run without one.
    return wrapper->RunAnalysis(project, strategy, weatherCache ? Variant(DispatchPtr(weatherCache)) : Variant());
}

// Runs count from 0 since the last reset. The view points into the engine's state, so read it
// before that state is replaced.
RecordView StrategyFixture::record(Argument argument, std::string_view name, std::size_t run) const {
    const auto& runs = fakeEngine().runs;
    if (run >= runs.size()) throw std::logic_error("the engine made no such run");
    return RecordView(runs[run][argument], name);
}

bool StrategyFixture::hasEvent(const std::string& source) const {
    for (const auto& e : events())
        if (e.first == source) return true;
    return false;
}

}  // namespace KV3WrapperZEHA::testing

namespace KV3WrapperZEHA::testing {
// get is defined here but called from the inline i and r in the header, so other translation units
// need these two instantiations to link.
template int32_t RecordView::get<int32_t>(std::string_view, std::size_t) const;
template float RecordView::get<float>(std::string_view, std::size_t) const;
}  // namespace KV3WrapperZEHA::testing
