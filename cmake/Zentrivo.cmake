# Helpers shared by every package, test and benchmark folder.

# zentrivo_library(<target> SOURCES <files...> [DEPS <targets...>])
# A package library; its headers are included as "<package>/<header>.h"
# from lib/ or from the repository root.
function(zentrivo_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/lib ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# zentrivo_tests(<package> [DEPS <targets...>])
# One GoogleTest executable per package from tests/<package>/*.cpp,
# registered with CTest as bin/test_<package>.
function(zentrivo_tests package)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${package} ${sources})
  target_include_directories(test_${package} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${package} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock
                        GTest::gtest_main)
  add_test(NAME ${package} COMMAND test_${package})
  set_tests_properties(${package} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# zentrivo_benchmarks(<package> [DEPS <targets...>])
# One Google Benchmark executable per package from bench/<package>/*.cpp.
function(zentrivo_benchmarks package)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${package} ${sources})
  target_link_libraries(bench_${package} PRIVATE ${ARG_DEPS} benchmark::benchmark
                        benchmark::benchmark_main)
endfunction()
