#pragma once
// The text form of one hive file:
//
//   OVREGISTRY 1
//   K <path>             a key (K! a key that hides the install's contents, KX a deleted key)
//   V <name> <type> <data>   a value of the key above (VX <name>: a deleted install value)
//   END
//
// Keys come parents first. Fields are separated by one space; bytes up to space, "%" and DEL
// are written as %XX; an empty field is "-" (and a field that is "-" itself is "%2D").
// A file without its END line is broken: it is reported, never taken as empty.
#include <string>
#include <string_view>

#include "platform/registry/KeyTree.h"

namespace platform::registry::detail {

std::string formatHive(const KeyNode& root);
// Throws RegistryError(BrokenHive) naming `fileName` and the line.
KeyNode parseHive(std::string_view text, const std::string& fileName);

}  // namespace platform::registry::detail
