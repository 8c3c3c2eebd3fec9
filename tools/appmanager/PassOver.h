#pragma once
// The manager's routines whose failing steps are passed over: a step that fails at run time is
// dropped and the routine goes on with the next one.
namespace appdesk {

template <class Step>
void passOver(Step step) noexcept {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace appdesk
