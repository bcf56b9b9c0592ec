morvane_test(test_velmprint
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/clsUtil_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clsIni_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegistroErrores_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controles_test.cpp
  LIBS morvane_velmprint)
