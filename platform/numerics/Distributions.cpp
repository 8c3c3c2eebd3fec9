/*
 * Evaluates normal, F and Student t quantiles and tails by building a Boost.Math distribution with
 * NoThrowPolicy on each call, so no state is kept between calls.
 */
#include "platform/numerics/Distributions.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include "platform/numerics/detail/NoThrowPolicy.h"

namespace platform::numerics {

using detail::NoThrowPolicy;

double standardNormalQuantile(double p) {
    return boost::math::quantile(boost::math::normal_distribution<double, NoThrowPolicy>(0.0, 1.0), p);
}

// The complement yields the tail directly; 1 - cdf would round very small p-values to 0.
double fisherFUpperTail(double f, double df1, double df2) {
    return boost::math::cdf(
        boost::math::complement(boost::math::fisher_f_distribution<double, NoThrowPolicy>(df1, df2), f));
}

double studentTUpperTail(double t, double df) {
    return boost::math::cdf(
        boost::math::complement(boost::math::students_t_distribution<double, NoThrowPolicy>(df), t));
}

double studentTQuantile(double p, double df) {
    return boost::math::quantile(boost::math::students_t_distribution<double, NoThrowPolicy>(df), p);
}

}  // namespace platform::numerics
