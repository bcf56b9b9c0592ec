# The sample company database answers the statements of the program.
morvane_test(database_sample_schema_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sample_schema_test.cpp
  LIBS morvane_negocio morvane_lookup morvane_inicio morvane_fiscal_app morvane_database)
