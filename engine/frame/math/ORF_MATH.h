#pragma once
// The engine's maths module: curve fits, reliability adjustment, maturity fit, interpolation
// and the wrappers of the numerical layer's statistics routines.
#include "engine/frame/math/DesignWrappers.h"
#include "engine/frame/math/LinearInterpolation.h"
#include "engine/frame/math/MathFailure.h"
#include "engine/frame/math/MaturityFit.h"
#include "engine/frame/math/NormalEquationsFit.h"
#include "engine/frame/math/PolyCurveFit.h"
#include "engine/frame/math/ReliabilityAdjustment.h"
#include "engine/frame/math/StatisticsWrappers.h"
