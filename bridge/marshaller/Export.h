#pragma once
// Marks what KV3WrapperZEHA exports: the library is built with hidden visibility; the class and
// the routines its tests and the document model reach early-bound carry this mark.
#define KV3WRAPPERZEHA_API __attribute__((visibility("default")))
