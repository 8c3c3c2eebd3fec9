#pragma once
// Marks what OVUnitControl exports (the library is built with hidden visibility).
#define OVUNITCONTROL_API __attribute__((visibility("default")))
