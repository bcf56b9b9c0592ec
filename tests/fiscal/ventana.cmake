# tests of the main window and its workflows
morvane_test(test_fiscal_form1
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Form1_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/Form1_carga_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Form1_impresora_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Form1_textos_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Form1_base_test.cpp
  LIBS morvane_fiscal_app morvane_printer_sim)
