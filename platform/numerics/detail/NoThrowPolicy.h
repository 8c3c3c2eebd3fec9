#pragma once
// The Boost.Math error policy of this layer: a domain, pole, overflow, evaluation or rounding
// error sets errno and returns the IEEE result (NaN or infinity) instead of throwing, so that
// the callers' own guards decide.
#include <boost/math/policies/policy.hpp>

namespace platform::numerics::detail {

namespace bmp = boost::math::policies;
using NoThrowPolicy = bmp::policy<bmp::domain_error<bmp::errno_on_error>, bmp::overflow_error<bmp::errno_on_error>,
                                  bmp::evaluation_error<bmp::errno_on_error>, bmp::pole_error<bmp::errno_on_error>,
                                  bmp::rounding_error<bmp::errno_on_error>>;

}  // namespace platform::numerics::detail
