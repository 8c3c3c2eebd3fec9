#pragma once
// Marks what kv3dom exports: the library is built with hidden visibility, and the classes that
// the programs call early-bound carry this mark.
#define KV3DOM_API __attribute__((visibility("default")))
