#pragma once
// Fills a fake strategy with every input the marshaller's fill steps read: each input object
// by its class getter, each property by id with its value and unit, the arrays, the developer
// inputs (by default each id's value is the id itself) and the early-age results a long-term
// pass reads.
#include "bridge/testing/FakeObjects.h"
#include "bridge/testing/FakeWeather.h"

namespace bridge::testing {

void populateStrategy(FakeObject& strategy);
// Fills the project's environment (rainfall, Thornthwaite index, one selected station "WS1" of
// weight 1) and gives the climate cache holding that station's data (stationValue).
std::shared_ptr<FakeWSCache> populateProject(FakeObject& project);

}  // namespace bridge::testing
