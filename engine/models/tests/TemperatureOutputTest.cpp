#include "engine/models/tests/TemperatureHarness.h"
