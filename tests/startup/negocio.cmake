# tests of the shared business lookups
morvane_test(test_startup_negocio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/negocio_test.cpp
  LIBS morvane_negocio morvane_lookup_fixture)
target_compile_definitions(test_startup_negocio PRIVATE MORVANE_NEGOCIO_TESTS_DIR="${CMAKE_CURRENT_LIST_DIR}")
