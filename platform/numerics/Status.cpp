/*
 * Builds failure statuses and turns condition codes into printable names. invalidArgument goes
 * through failure with a fixed condition and severity, so callers supply just the message.
 */
#include "platform/numerics/Status.h"

#include <utility>

namespace platform::numerics {

Status Status::failure(Condition condition, Severity severity, std::string message) {
    // The braces fill the members in declaration order, so Status must keep condition, severity
    // and message in that order. ok() looks at the condition alone, so passing Condition::None
    // here would give a status that counts as success.
    return Status{condition, severity, std::move(message)};
}

Status Status::invalidArgument(std::string message) {
    return failure(Condition::InvalidArgument, Severity::Terminal, std::move(message));
}

std::string_view conditionName(Condition condition) noexcept {
    // Without a default case, compilers that check enum switches can warn when a new condition has
    // no name here. The names are string literals, so the returned view never dangles.
    switch (condition) {
    case Condition::None: return "None";
    case Condition::InvalidArgument: return "InvalidArgument";
    case Condition::ProbabilityOutOfRange: return "ProbabilityOutOfRange";
    case Condition::NoValidData: return "NoValidData";
    case Condition::AllXEqual: return "AllXEqual";
    case Condition::TooFewDistinctX: return "TooFewDistinctX";
    case Condition::AllYEqual: return "AllYEqual";
    case Condition::LowerDegreeExactFit: return "LowerDegreeExactFit";
    case Condition::IterationLimit: return "IterationLimit";
    case Condition::ResidualEvaluationLimit: return "ResidualEvaluationLimit";
    case Condition::JacobianEvaluationLimit: return "JacobianEvaluationLimit";
    case Condition::FalseConvergence: return "FalseConvergence";
    case Condition::RelativeFunctionConvergence: return "RelativeFunctionConvergence";
    case Condition::StepTolerance: return "StepTolerance";
    case Condition::NonFiniteResiduals: return "NonFiniteResiduals";
    case Condition::NoErrorDegreesOfFreedom: return "NoErrorDegreesOfFreedom";
    case Condition::StepHalvingLimit: return "StepHalvingLimit";
    case Condition::NonFiniteLikelihood: return "NonFiniteLikelihood";
    case Condition::ExpectedValueUndefined: return "ExpectedValueUndefined";
    case Condition::SingularInformation: return "SingularInformation";
    case Condition::ZeroSurvivalProbability: return "ZeroSurvivalProbability";
    case Condition::NotPositiveDefinite: return "NotPositiveDefinite";
    case Condition::NonFiniteSolution: return "NonFiniteSolution";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "Unknown";
}

}  // namespace platform::numerics
