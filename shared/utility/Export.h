#pragma once
// Marks what ovutillib exports: the library is built with hidden visibility, and the classes and
// functions that other libraries call early-bound carry this mark.
#define OVUTIL_API __attribute__((visibility("default")))
