#pragma once
// Events (connection points): a source keeps a list of sinks and raises to them synchronously,
// in the order they were advised. A sink advised during a raise is first called by the next
// raise; a sink unadvised during a raise is not called after that. An exception from a sink
// reaches the code that raised the event.
//
//   Event<int32_t, const Variant&, const Variant&> DataChange;   // a member of the source
//   auto cookie = source.DataChange.advise([](int32_t id, const Variant& v, const Variant& i) {...});
//   source.DataChange.raise(12, Variant(3.5f), Variant());
//   source.DataChange.unadvise(cookie);
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::automation {

using Cookie = uint32_t;  // 0 is never a cookie

template <class... Args>
class Event {
    struct State;  // the sinks, shared with the connections (below)

public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;  // sinks belong to one source
    Event& operator=(const Event&) = delete;

    Cookie advise(Handler handler) {
        auto sink = std::make_shared<Sink>(Sink{++state_->lastCookie, std::move(handler), true});
        state_->sinks.push_back(sink);
        return sink->cookie;
    }

    bool unadvise(Cookie cookie) { return State::remove(*state_, cookie); }

    void raise(Args... args) const {
        // The list as it is now: sinks advised meanwhile wait for the next raise.
        const std::vector<std::shared_ptr<Sink>> snapshot = state_->sinks;
        for (const auto& sink : snapshot)
            if (sink->active) sink->handler(args...);
    }

    std::size_t sinkCount() const noexcept { return state_->sinks.size(); }

    // A sink that is unadvised when the Connection ends (or the source ended first).
    class Connection {
    public:
        Connection() = default;
        Connection(Connection&& o) noexcept : state_(std::move(o.state_)), cookie_(std::exchange(o.cookie_, 0)) {}
        Connection& operator=(Connection&& o) noexcept {
            if (this != &o) {
                disconnect();
                state_ = std::move(o.state_);
                cookie_ = std::exchange(o.cookie_, 0);
            }
            return *this;
        }
        ~Connection() { disconnect(); }
        void disconnect() {
            if (auto s = state_.lock(); s && cookie_) State::remove(*s, cookie_);
            cookie_ = 0;
        }
        bool connected() const { return cookie_ != 0 && !state_.expired(); }

    private:
        friend class Event;
        Connection(std::weak_ptr<typename Event::State> s, Cookie c) : state_(std::move(s)), cookie_(c) {}
        std::weak_ptr<typename Event::State> state_;
        Cookie cookie_ = 0;
    };

    [[nodiscard]] Connection connect(Handler handler) {
        Cookie c = advise(std::move(handler));
        return Connection(state_, c);
    }

private:
    struct Sink {
        Cookie cookie;
        Handler handler;
        bool active;
    };
    struct State {
        std::vector<std::shared_ptr<Sink>> sinks;
        Cookie lastCookie = 0;
        static bool remove(State& s, Cookie cookie) {
            for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
                if ((*it)->cookie == cookie) {
                    (*it)->active = false;
                    s.sinks.erase(it);
                    return true;
                }
            }
            return false;
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform::automation
