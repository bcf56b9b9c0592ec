# morvane_ado: the data objects (ado.h) over the embedded SQLite engine and ODBC.
add_library(morvane_ado STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ado.h
  ${CMAKE_CURRENT_LIST_DIR}/AdoBackend.h
  ${CMAKE_CURRENT_LIST_DIR}/AdoRecordsetData.h
  ${CMAKE_CURRENT_LIST_DIR}/AdoConnection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdoRecordset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BackendFactory.h
  ${CMAKE_CURRENT_LIST_DIR}/BackendFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConnectionString.h
  ${CMAKE_CURRENT_LIST_DIR}/ConnectionString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DatabaseFiles.h
  ${CMAKE_CURRENT_LIST_DIR}/DatabaseFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OdbcBackend.h
  ${CMAKE_CURRENT_LIST_DIR}/OdbcBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqliteBackend.h
  ${CMAKE_CURRENT_LIST_DIR}/SqliteBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TsqlRewriter.h
  ${CMAKE_CURRENT_LIST_DIR}/TsqlRewriter.cpp
)
target_include_directories(morvane_ado PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_ado PUBLIC morvane_platform Qt6::Core PRIVATE SQLite::SQLite3 ODBC::ODBC)

# morvane-mkdb <database file> <script.sql>...: creates the sample company
# database of the embedded engine from db/schema.sql and db/sample.sql.
add_executable(morvane-mkdb ${CMAKE_CURRENT_LIST_DIR}/morvane_mkdb.cpp)
target_link_libraries(morvane-mkdb PRIVATE morvane_ado)
