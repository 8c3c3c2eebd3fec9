#pragma once
// Every input record of the engine.
#include "engine/frame/records/ConstructionRecords.h"
#include "engine/frame/records/ControlRecords.h"
#include "engine/frame/records/DistressRecords.h"
#include "engine/frame/records/EnvironmentRecords.h"
#include "engine/frame/records/LayerRecords.h"
#include "engine/frame/records/MaterialRecords.h"
#include "engine/frame/records/PlotRecords.h"
#include "engine/frame/records/SupportRecords.h"
#include "engine/frame/records/TrafficRecords.h"
