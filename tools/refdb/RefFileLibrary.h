#pragma once
// The one file library object the viewer uses, created on first use.
#include "shared/utility/clsOVFileLibrary.h"

namespace ovrefdb {

ovutillib::clsOVFileLibrary& FileLibrary();

}  // namespace ovrefdb
