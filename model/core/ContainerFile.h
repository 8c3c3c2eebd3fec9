#pragma once
// The compressed container of the suite's documents and climate files, as the document model
// names it: the one codec lives beside clsOVzlib in the utility library.
#include "shared/utility/CompressedContainer.h"

namespace kv3dom {

using ovutillib::ContainerContent;
using ovutillib::ContainerStatus;
using ovutillib::kContainerHeaderSize;
using ovutillib::packContainer;
using ovutillib::readContainer;

}  // namespace kv3dom
