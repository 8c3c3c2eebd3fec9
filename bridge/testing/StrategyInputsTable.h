#pragma once
// Fills a fake strategy with every input the marshaller's fill steps read: each input object
// by its class getter, each property by id with its value and unit, the arrays, the developer
// inputs (by default each id's value is the id itself) and the early-age results a long-term
// pass reads.
#include "bridge/testing/FakeObjects.h"

namespace bridge::testing {

void populateStrategy(FakeObject& strategy);

}  // namespace bridge::testing
