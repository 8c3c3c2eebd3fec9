#pragma once
// Marks what ovevent exports: the library is built with hidden visibility, and the classes that
// other libraries call early-bound carry this mark.
#define OVEVENT_API __attribute__((visibility("default")))
