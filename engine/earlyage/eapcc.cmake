# Early-age JPCP and bonded overlays.
ov_library(orfkv3_eapcc STATIC
  SOURCES eapcc_debug.cpp eapcc_evapor.cpp eapcc_drv.cpp eapcc_tmppost.cpp eapcc_resppre.cpp eapcc_output.cpp
          eapcc_points.cpp eapcc_strains.cpp eapcc_cmplnc.cpp eapcc_noncmplnc.cpp
          eapcc_delaminate.cpp
  PUBLIC_LIBS orfkv3_models orfkv3_math orfkv3_pccstress orfkv3_util orfkv3_calendar orfkv3_context orfkv3_frame)

ov_test(orfkv3_eapcc_test
  SOURCES tests/EapccFixture.cpp tests/EapccDriverTest.cpp tests/EapccLoopTest.cpp tests/EapccDelaminateTest.cpp
          tests/EapccResultsTest.cpp
          ${CMAKE_SOURCE_DIR}/engine/frame/entry/tests/FakeHost.cpp
          ${CMAKE_SOURCE_DIR}/engine/frame/entry/tests/RunFixture.cpp
          ${CMAKE_SOURCE_DIR}/engine/frame/entry/orfkv3_exports.cpp
  LIBS orfkv3_eapcc)

ov_bench(orfkv3_eapcc_bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/eapcc_bench.cpp ${CMAKE_SOURCE_DIR}/bench/eapcc_overlay_bench.cpp
          tests/EapccFixture.cpp ${CMAKE_SOURCE_DIR}/engine/frame/entry/orfkv3_exports.cpp
          ${CMAKE_SOURCE_DIR}/engine/frame/entry/tests/FakeHost.cpp
          ${CMAKE_SOURCE_DIR}/engine/frame/entry/tests/RunFixture.cpp
  LIBS orfkv3_eapcc ov_testsupport)
