morvane_test(test_platform_ado
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ado_header_test.cpp
  LIBS morvane_ado)
