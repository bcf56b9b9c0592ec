find_library(MORVANE_SQLITE_ODBC_DRIVER NAMES sqlite3odbc libsqlite3odbc.so
             PATHS /usr/lib/x86_64-linux-gnu/odbc /usr/lib/odbc /usr/lib64)
if(NOT MORVANE_SQLITE_ODBC_DRIVER)
  set(MORVANE_SQLITE_ODBC_DRIVER "")
endif()
morvane_test(test_platform_ado
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ado_header_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ado_backends_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ado_connection_string_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ado_embedded_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ado_rewriter_test.cpp
  LIBS morvane_ado SQLite::SQLite3)
target_compile_definitions(test_platform_ado PRIVATE MORVANE_SQLITE_ODBC_DRIVER="${MORVANE_SQLITE_ODBC_DRIVER}")
