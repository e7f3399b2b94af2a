# Helpers that keep the per-folder build files short. Sources are taken from
# the folder itself, so adding a file needs no edit here.

set(ORVO_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)
# clang checks the lock annotations (platform/base/thread_annotations.h): a
# guarded member touched without its lock fails the build.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND ORVO_WARNINGS -Wthread-safety -Werror=thread-safety)
endif()

# orvo_library(NAME DIR [RECURSE] LIBS ... [PRIVATE ...]): a static library
# of every .cpp in DIR (not recursing unless asked), include root = the
# repository. LIBS are what its headers need, so its users get them too;
# PRIVATE ones only its sources use (a third-party library no public header
# names), so a user that includes them must link them itself.
function(orvo_library name dir)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS;PRIVATE;EXCLUDE" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    # Nothing built here yet: an interface target keeps dependents linking.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ORVO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE})
endfunction()

# orvo_test(NAME DIR LIBS ...): one test program of every .cpp in DIR,
# registered with CTest.
function(orvo_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${ORVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orvo_test_support GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
