#pragma once

// Distribution functions of Boost.Math with errors returned as NaN instead of thrown.
// Internal to this library.

namespace platform::numerics {

double standardNormalQuantile(double p);
// P(F > f) for the F distribution with df1 and df2 degrees of freedom.
double fisherFUpperTail(double f, double df1, double df2);
// P(T > t) for Student's t distribution with df degrees of freedom.
double studentTUpperTail(double t, double df);
// t with P(T <= t) = p.
double studentTQuantile(double p, double df);

}  // namespace platform::numerics
