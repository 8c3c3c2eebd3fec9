#pragma once
// Marks what OVAppManager exports: the library is built with hidden visibility, and the classes
// and routines that other libraries call early-bound carry this mark.
#define OVAPPMANAGER_API __attribute__((visibility("default")))
