morvane_test(test_platform_core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/smoke_test.cpp
  LIBS morvane_platform)
