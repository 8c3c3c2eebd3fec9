#include <gtest/gtest.h>

#include "engine/earlyage/eacrcp.h"

namespace orfkv3 {
namespace {

TEST(CrcpDriverSmoke, Links) { SUCCEED(); }

}  // namespace
}  // namespace orfkv3
