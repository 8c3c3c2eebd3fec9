#pragma once
// Marks what OVIGrid exports (the library is built with hidden visibility).
#define OVIGRID_API __attribute__((visibility("default")))
