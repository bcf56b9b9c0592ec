# Tests of the "Descargar" tab's downloads and the documents-report window.
add_executable(descargas_getaudar_standin ${CMAKE_CURRENT_LIST_DIR}/Descargas_getaudar_standin.cpp)

morvane_test(test_fiscal_descargas
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Descargas_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/Descargas_bloques_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Descargas_documentos_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Descargas_electronicos_test.cpp
  LIBS morvane_descargas morvane_printer_sim)
target_compile_definitions(test_fiscal_descargas PRIVATE
  MORVANE_TEST_GETAUDAR_STANDIN="$<TARGET_FILE:descargas_getaudar_standin>")
add_dependencies(test_fiscal_descargas descargas_getaudar_standin)

# The tab's buttons through the main window, when it is part of the build.
if(TARGET morvane_fiscal_app)
  morvane_test(test_fiscal_descargas_form1
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Descargas_form1_test.cpp
    LIBS morvane_fiscal_app morvane_descargas morvane_printer_sim)
  target_compile_definitions(test_fiscal_descargas_form1 PRIVATE
    MORVANE_TEST_GETAUDAR_STANDIN="$<TARGET_FILE:descargas_getaudar_standin>")
  add_dependencies(test_fiscal_descargas_form1 descargas_getaudar_standin)
endif()
