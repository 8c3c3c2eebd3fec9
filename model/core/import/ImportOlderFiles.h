#pragma once
// The importers of the two older project formats: version 2.4 ("kvo", 226 items) and
// version 2.5 ("k25", 215 items), each filling a new project's early-age JPCP strategy.
#include <span>
#include <string>

#include "model/core/import/ImportItems.h"

namespace kv3dom {

class Project;
class clsStrategy;

// True when every item was read and applied; False after a failure, logged with the source
// "ImportKV24File - " (or "ImportKV25File - ") and the path, type 48.
bool ImportKV24File(Project& project, clsStrategy& strategy, const std::string& sFile);
bool ImportKV25File(Project& project, clsStrategy& strategy, const std::string& sFile);

// The format tables, in the order of the items.
std::span<const import::Row> KV24Rows();
std::span<const import::Row> KV25Rows();

}  // namespace kv3dom
