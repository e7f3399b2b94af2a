# Helpers that keep the per-folder build files short. Sources are taken from
# the folder itself, so adding a file needs no edit here.

set(ORVO_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)
# clang checks the lock annotations (platform/base/thread_annotations.h): a
# guarded member touched without its lock fails the build.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND ORVO_WARNINGS -Wthread-safety -Werror=thread-safety)
endif()

# orvo_floor_folder(TARGET DIR): TARGET is built from folder DIR, for the
# floor check (cmake/CheckFloors.cmake). orvo_library does this itself.
function(orvo_floor_folder target dir)
  get_filename_component(absolute ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${absolute})
  set_property(GLOBAL APPEND PROPERTY ORVO_FLOOR_TARGETS ${target})
  set_property(GLOBAL PROPERTY ORVO_FLOOR_FOLDER_${target} ${folder})
endfunction()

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
  orvo_floor_folder(${name} ${dir})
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

# orvo_check_floors(): after every target is defined, writes which folders
# each registered target links (floor_links.txt in the build folder) and
# adds the target check_floors, which every build runs: it fails when a
# library links or includes a folder above its own floor (the floors of
# docs/coding.md).
function(orvo_check_floors)
  get_property(targets GLOBAL PROPERTY ORVO_FLOOR_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    get_property(folder GLOBAL PROPERTY ORVO_FLOOR_FOLDER_${target})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(libraries ${target} LINK_LIBRARIES)
    endif()
    set(linked "")
    foreach(library IN LISTS libraries)
      get_property(linkedFolder GLOBAL PROPERTY ORVO_FLOOR_FOLDER_${library})
      if(linkedFolder)
        list(APPEND linked ${linkedFolder})
      endif()
    endforeach()
    string(APPEND lines "${folder}:${linked}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/floor_links.txt CONTENT "${lines}")
  add_custom_target(check_floors ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DLINKS=${CMAKE_BINARY_DIR}/floor_links.txt
      -P ${PROJECT_SOURCE_DIR}/cmake/CheckFloors.cmake
    COMMENT "Checking the floors of the libraries"
    VERBATIM)
endfunction()
