# The document of the pavement model: Application, the open projects and the project with its
# reading; a piece of kv3dom over the core, the strategy inputs and the environment. Included
# from model/CMakeLists.txt, so paths are given from this file's folder.
set(doc_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(kv3dom_document OBJECT
  ${doc_dir}/ProjectParts.cpp
  ${doc_dir}/Project.cpp
  ${doc_dir}/ProjectSave.cpp
  ${doc_dir}/ProjectDefaults.cpp
  ${doc_dir}/ProjectReport.cpp
  ${doc_dir}/Projects.cpp
  ${doc_dir}/Application.cpp
  ${doc_dir}/ReportPictures.cpp
  ${doc_dir}/ReportComparisonData.cpp
  ${doc_dir}/import/ItemReader.cpp
  ${doc_dir}/import/ImportItems.cpp
  ${doc_dir}/import/mod_Import24.cpp
  ${doc_dir}/import/mod_Import25.cpp)
set_target_properties(kv3dom_document PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kv3dom_document PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv3dom_document PUBLIC kv3dom_core kv3dom_inputs kv3dom_environment)

ov_test(kv3dom_document_tests
  SOURCES
    ${doc_dir}/tests/ProjectsTest.cpp
    ${doc_dir}/tests/OpenProjectTest.cpp
    ${doc_dir}/tests/ApplicationTest.cpp
    ${doc_dir}/tests/RunAnalysisTest.cpp
    ${doc_dir}/tests/SaveProjectTest.cpp
    ${doc_dir}/tests/ProjectDefaultsTest.cpp
    ${doc_dir}/tests/Convert30FileTest.cpp
    ${doc_dir}/tests/ImportOlderFilesTest.cpp
  LIBS kv3dom_document kv3dom_inputs kv3dom_results kv3dom_environment ov_database
  ENV "OV_REGISTRY_DIR=${CMAKE_BINARY_DIR}/testtmp/kv3dom_document_tests/registry/user"
      "OV_MACHINE_REGISTRY_DIR=${CMAKE_BINARY_DIR}/testtmp/kv3dom_document_tests/registry/machine")
add_dependencies(kv3dom_document_tests orf_unitcv orf_wsp kv3_sample_stations kv3dom_installed_data kv3_template_project kv3_appdesk_files)
target_compile_definitions(kv3dom_document_tests PRIVATE ORF_UNITCV_PATH="$<TARGET_FILE:orf_unitcv>"
  ORF_WSP_PATH="$<TARGET_FILE:orf_wsp>" KV3_PROGRAM_FOLDER="${CMAKE_BINARY_DIR}/bin"
  KV3_MODEL_FIXTURES="${doc_dir}/tests/fixtures")
target_include_directories(kv3dom_document_tests PRIVATE ${CMAKE_SOURCE_DIR}/model/core/tests
  ${CMAKE_SOURCE_DIR}/model/inputs/tests)

# The project report: its document steps, the installed style sheets and PrintItems2.
ov_test(kv3dom_report_tests GUI
  SOURCES
    ${doc_dir}/tests/ReportDocumentTest.cpp
    ${doc_dir}/tests/ReportPicturesTest.cpp
    ${doc_dir}/tests/ReportComparisonDataTest.cpp
    ${doc_dir}/tests/PrintItemsTest.cpp
  LIBS kv3dom_document kv3dom_inputs kv3dom_results kv3dom_environment ov_database
  ENV "OV_REGISTRY_DIR=${CMAKE_BINARY_DIR}/testtmp/kv3dom_report_tests/registry/user"
      "OV_MACHINE_REGISTRY_DIR=${CMAKE_BINARY_DIR}/testtmp/kv3dom_report_tests/registry/machine")
add_dependencies(kv3dom_report_tests orf_unitcv orf_wsp axleconv kv3_sample_stations kv3dom_installed_data
  kv3_template_project kv3_report_files)
target_compile_definitions(kv3dom_report_tests PRIVATE ORF_UNITCV_PATH="$<TARGET_FILE:orf_unitcv>"
  AXLECONV_PATH="$<TARGET_FILE:axleconv>"
  ORF_WSP_PATH="$<TARGET_FILE:orf_wsp>" KV3_PROGRAM_FOLDER="${CMAKE_BINARY_DIR}/bin")
target_include_directories(kv3dom_report_tests PRIVATE ${CMAKE_SOURCE_DIR}/model/core/tests
  ${CMAKE_SOURCE_DIR}/model/inputs/tests)

# The report printed and previewed in the browser pane, read back with poppler's tools. The
# preview's memory is measured: AddressSanitizer keeps at most 32 MB of freed blocks in its
# quarantine (its default, 256 MB, would count as the preview's own).
find_package(Qt6 REQUIRED COMPONENTS Pdf PdfWidgets Test)
ov_test(kv3dom_report_pdf_tests GUI BROWSER
  SOURCES ${doc_dir}/tests/ReportPdfTest.cpp
  LIBS kv3dom_document kv3dom_inputs kv3dom_results kv3dom_environment ov_database ov_browser
       Qt6::Pdf Qt6::PdfWidgets Qt6::Test
  ENV "OV_REGISTRY_DIR=${CMAKE_BINARY_DIR}/testtmp/kv3dom_report_pdf_tests/registry/user"
      "OV_MACHINE_REGISTRY_DIR=${CMAKE_BINARY_DIR}/testtmp/kv3dom_report_pdf_tests/registry/machine"
      "ASAN_OPTIONS=intercept_tls_get_addr=0:new_delete_type_mismatch=0:detect_leaks=0:quarantine_size_mb=32")
add_dependencies(kv3dom_report_pdf_tests orf_unitcv orf_wsp axleconv kv3_sample_stations kv3dom_installed_data
  kv3_template_project kv3_report_files)
target_compile_definitions(kv3dom_report_pdf_tests PRIVATE ORF_UNITCV_PATH="$<TARGET_FILE:orf_unitcv>"
  AXLECONV_PATH="$<TARGET_FILE:axleconv>"
  ORF_WSP_PATH="$<TARGET_FILE:orf_wsp>" KV3_PROGRAM_FOLDER="${CMAKE_BINARY_DIR}/bin")
target_include_directories(kv3dom_report_pdf_tests PRIVATE ${CMAKE_SOURCE_DIR}/model/core/tests
  ${CMAKE_SOURCE_DIR}/model/inputs/tests ${CMAKE_SOURCE_DIR}/platform/browser/tests)
