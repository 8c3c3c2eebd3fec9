#include "app/frame/services/ProgramValues.h"

namespace kestravo3 {

bool gbScrolling = false;
int32_t giCurrentView = 0;
int32_t giStrategyType = 0;

}  // namespace kestravo3
