#pragma once
// Where the toolkit calls the grid (an input event, a focus change, a signal), an error raised
// by a host's event handler ends that handling there: an exception must not travel through the
// toolkit's event loop. The grid shows and logs nothing, so the error goes no further.
#include <exception>

namespace OVIGrid {

template <class F>
void atToolkitBoundary(F&& handle) noexcept {
    try {
        handle();
    } catch (const std::exception&) {
    }
}

}  // namespace OVIGrid
