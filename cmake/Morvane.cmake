# Shared helpers for the subsystem folders.
include(GoogleTest)
find_package(GTest REQUIRED)

# morvane_test(<name> [X11] SOURCES <files...> LIBS <targets...>)
# One test program; every GoogleTest case becomes its own ctest test, run on
# Qt's offscreen platform, or with X11 on a virtual X display of its own with
# a window manager (keys sent through the X server).  Tests run in parallel:
# each must use its own temporary folders and free ports.
function(morvane_test name)
  cmake_parse_arguments(T "X11" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set(_main morvane_test_main)
  if(T_X11)
    set(_main morvane_test_main_x11)
  endif()
  target_link_libraries(${name} PRIVATE ${_main} ${T_LIBS} GTest::gtest Qt6::Test)
  target_compile_definitions(${name} PRIVATE
    MORVANE_DB_DIR="${MORVANE_DB_DIR}"
    MORVANE_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # The list scripts/test reads to run every test program whole as well.
  set_property(GLOBAL APPEND PROPERTY MORVANE_TEST_PROGRAMS "$<TARGET_FILE:${name}>")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
