#pragma once
// Marks what ovdatlib exports: the library is built with hidden visibility, and the classes and
// functions that other libraries call early-bound carry this mark.
#define OVDAT_API __attribute__((visibility("default")))
