#pragma once
// Module ORF_PCCSTRESS: the slab stress routines of the analyses.
#include "engine/longterm/pccstress/AxleTypes.h"
#include "engine/longterm/pccstress/DowelBearing.h"
#include "engine/longterm/pccstress/EquivalentTemperature.h"
#include "engine/longterm/pccstress/LoadGeometry.h"
#include "engine/longterm/pccstress/LoadTransfer.h"
#include "engine/longterm/pccstress/SlabStressDriver.h"
#include "engine/longterm/pccstress/StressSuperposition.h"
#include "engine/longterm/pccstress/Westergaard.h"
