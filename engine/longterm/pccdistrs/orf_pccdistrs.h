#pragma once
// Module ORF_PCCDISTRS: the distresses of the long-term analysis: fatigue damage and cracking,
// joint faulting, roughness and serviceability.
#include "engine/longterm/pccdistrs/Fatigue.h"
#include "engine/longterm/pccdistrs/JointFaulting.h"
#include "engine/longterm/pccdistrs/Roughness.h"
