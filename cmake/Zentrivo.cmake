# Helpers shared by every package, test and benchmark folder.

# zentrivo_library(<target> SOURCES <files...> [DEPS <targets...>])
# A package library; its headers are included as "<package>/<header>.h"
# from lib/ or from the repository root.
function(zentrivo_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  # A package library goes only into programs: it is compiled as program
  # code, not as shared-library code, whose thread-local variables and
  # interposable functions would cost every access and call.
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${target} PRIVATE -fPIE)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/lib ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  zentrivo_unity(${target})
endfunction()

# The .cpp files of the current folder; with recurse, of its sub-folders too,
# except helpers/ and gen/.
function(zentrivo_package_sources out recurse)
  if(recurse)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER found EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(helpers|gen)/")
  else()
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zentrivo_unity(<target>)
# With ZENTRIVO_UNITY, the target compiles its sources in batches, each one
# file that includes several: the files of a package, a test or a benchmark
# program share most of their headers and template instances, which a batch
# parses and compiles once. File-local names (anonymous namespaces, statics)
# must therefore differ between the files of one target.
function(zentrivo_unity target)
  if(ZENTRIVO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${ZENTRIVO_UNITY_BATCH})
  endif()
endfunction()

# zentrivo_tests(<package> [RECURSE] [SHARDS <n>] [DEPS <targets...>])
# One GoogleTest executable per package from tests/<package>/*.cpp,
# registered with CTest as bin/test_<package>. RECURSE takes the sources of
# every sub-folder too, except helpers/ (programs of their own) and gen/.
# SHARDS splits a long suite into n CTest tests <package>.1 ... <package>.n,
# each running every n-th test (GoogleTest's sharding), so that they run side
# by side. The CTest names are left in <package>_TESTS.
function(zentrivo_tests package)
  cmake_parse_arguments(ARG "RECURSE" "SHARDS" "DEPS" ${ARGN})
  zentrivo_package_sources(sources ${ARG_RECURSE})
  add_executable(test_${package} ${sources})
  target_include_directories(test_${package} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${package} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock
                        GTest::gtest_main)
  zentrivo_unity(test_${package})
  if(NOT ARG_SHARDS)
    add_test(NAME ${package} COMMAND test_${package})
    set_tests_properties(${package} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    set(${package}_TESTS ${package} PARENT_SCOPE)
    return()
  endif()
  set(names)
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${package}.${shard} COMMAND test_${package})
    set_tests_properties(${package}.${shard} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    list(APPEND names ${package}.${shard})
  endforeach()
  set(${package}_TESTS ${names} PARENT_SCOPE)
endfunction()

# zentrivo_benchmarks(<package> [RECURSE] [DEPS <targets...>])
# One Google Benchmark executable per package from bench/<package>/*.cpp
# (with RECURSE, as for the tests).
function(zentrivo_benchmarks package)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  zentrivo_package_sources(sources ${ARG_RECURSE})
  add_executable(bench_${package} ${sources})
  target_link_libraries(bench_${package} PRIVATE ${ARG_DEPS} benchmark::benchmark
                        benchmark::benchmark_main)
  zentrivo_unity(bench_${package})
endfunction()

# zentrivo_embed(<target> FUNCTION <namespace::name> FILES <files...>)
# Compiles the files into the target: the generated function
#   std::span<const std::pair<std::string_view, std::string_view>> name();
# returns, in name order, each file's name without folder and extension and
# its bytes. Declare the function where it is used.
set(ZENTRIVO_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed.cmake)
function(zentrivo_embed target)
  cmake_parse_arguments(ARG "" "FUNCTION" "FILES" ${ARGN})
  string(MAKE_C_IDENTIFIER "${ARG_FUNCTION}" id)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/embed_${id}.files)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embed_${id}.cpp)
  list(JOIN ARG_FILES "\n" lines)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}\n")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DOUTPUT=${output} -DFUNCTION=${ARG_FUNCTION}
            -P ${ZENTRIVO_EMBED_SCRIPT}
    DEPENDS ${ARG_FILES} ${list_file} ${ZENTRIVO_EMBED_SCRIPT}
    COMMENT "Embedding files for ${ARG_FUNCTION}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# zentrivo_layer_test(<name> <folder> <stages...>)
# The CTest <name> (with ZENTRIVO_TESTS) that fails on an include of a later
# stage's header among the stages of the package in <folder>, or on a folder
# there that is no stage (check_layers.cmake).
set(ZENTRIVO_LAYERS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)
function(zentrivo_layer_test name folder)
  if(NOT ZENTRIVO_TESTS)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DROOT=${folder} "-DSTAGES=${ARGN}"
                                -P ${ZENTRIVO_LAYERS_SCRIPT})
endfunction()
