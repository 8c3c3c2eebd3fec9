#pragma once
// Marks what KV3CalcWrapper exports: the library is built with hidden visibility, and the class
// that the input marshaller creates directly carries this mark.
#define KV3CALCWRAPPER_API __attribute__((visibility("default")))
