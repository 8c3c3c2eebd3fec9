# The early-life CRCP analysis (module EACRCP_ANALYSIS) and its crack model (ORF_CRCPMC): a
# static library linked into the engine (it calls back into the engine frame's host calls, so
# the two static libraries link each other).
ov_library(orfkv3_eacrcp STATIC
  SOURCES eacrcp.cpp orf_crcpmc.cpp orf_crcpmc_stress.cpp
  PUBLIC_LIBS orfkv3_eapcc orfkv3_models orfkv3_pccstress orfkv3_context orfkv3_calendar orfkv3_frame OVpumplib ov_numerics)

ov_test(orfkv3_eacrcp_test
  SOURCES tests/CrcpModelTest.cpp tests/CrcpDriverTest.cpp
  LIBS orfkv3_eacrcp)

# Runs through the engine's export with a recording host.
ov_test(orfkv3_eacrcp_run_test
  SOURCES tests/CrcpRunTest.cpp tests/CrcpResultsTest.cpp ${CMAKE_SOURCE_DIR}/engine/frame/entry/tests/FakeHost.cpp
          ${CMAKE_SOURCE_DIR}/engine/frame/entry/tests/RunFixture.cpp
          ${CMAKE_SOURCE_DIR}/engine/frame/entry/orfkv3_exports.cpp
  LIBS orfkv3_frame)

ov_bench(eacrcp_bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/eacrcp_bench.cpp ${CMAKE_SOURCE_DIR}/engine/frame/entry/tests/FakeHost.cpp
  LIBS orfkv3_frame)
