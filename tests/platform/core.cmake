morvane_test(test_platform_core
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/smoke_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vb_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/regional_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paths_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/onerror_test.cpp
  LIBS morvane_platform)
