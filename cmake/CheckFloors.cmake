# The floor check: fails when a library links or includes a folder above its
# own floor. Run by every build (target check_floors) as
#   cmake -DSOURCE_DIR=<repository> -DLINKS=<build>/floor_links.txt -P cmake/CheckFloors.cmake
#
# The floors are the block "```floors" of docs/coding.md, read here so the
# drawing and the check cannot differ:
#   tower NAME [on TOWER...]     a tower and the towers it stands on
#   NAME N FOLDER...             floor N of tower NAME (1 at the bottom)
# A file belongs to the listed folder nearest above it. A folder may use
# (include or link) its own files, the lower floors of its tower and every
# floor of the towers its tower stands on; nothing else, and nothing outside
# the listed folders. LINKS has one line per library, "folder:linked;folders"
# (written by orvo_check_floors, cmake/OrvoTargets.cmake).
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${SOURCE_DIR}/docs/coding.md doc)
set(inBlock FALSE)
set(folders "")
set(towers "")
foreach(line IN LISTS doc)
  if(line MATCHES "^```floors")
    set(inBlock TRUE)
  elseif(inBlock AND line MATCHES "^```")
    break()
  elseif(inBlock AND line MATCHES "^tower +([a-z]+)( +on +(.*))?$")
    set(tower ${CMAKE_MATCH_1})
    string(REGEX REPLACE " +" ";" below "${CMAKE_MATCH_3}")
    list(APPEND towers ${tower})
    set(below_${tower} ${below})
  elseif(inBlock AND line MATCHES "^([a-z]+) +([0-9]+) +(.+)$")
    set(tower ${CMAKE_MATCH_1})
    set(floor ${CMAKE_MATCH_2})
    string(REGEX REPLACE " +" ";" onFloor "${CMAKE_MATCH_3}")
    if(NOT tower IN_LIST towers)
      message(FATAL_ERROR "docs/coding.md, floors: tower ${tower} is not declared")
    endif()
    foreach(folder IN LISTS onFloor)
      list(APPEND folders ${folder})
      set(tower_${folder} ${tower})
      set(floor_${folder} ${floor})
    endforeach()
  endif()
endforeach()
if(NOT folders)
  message(FATAL_ERROR "docs/coding.md has no floors block")
endif()

# The listed folder a path belongs to (empty when none).
function(folder_of path out)
  get_filename_component(dir ${path} DIRECTORY)
  while(dir)
    if(DEFINED floor_${dir})
      set(${out} ${dir} PARENT_SCOPE)
      return()
    endif()
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(faults "")

# Adds a fault when `subject` (of folder `user`) may not use `object` (of
# folder `used`, empty when on no floor) the way `verb` says.
function(check_use subject user verb object used)
  if(NOT used)
    string(APPEND faults "  ${subject} ${verb} ${object}, a folder on no floor\n")
  elseif(user STREQUAL used OR (tower_${user} STREQUAL tower_${used} AND floor_${used} LESS floor_${user})
         OR tower_${used} IN_LIST below_${tower_${user}})
    return()
  else()
    string(APPEND faults "  ${subject} (${tower_${user}} ${floor_${user}}) ${verb} ${object}"
           " (${tower_${used}} ${floor_${used}})\n")
  endif()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

# Links.
file(STRINGS ${LINKS} links)
foreach(line IN LISTS links)
  string(REPLACE ":" ";" parts "${line}")
  list(POP_FRONT parts library)
  if(NOT DEFINED floor_${library})
    string(APPEND faults "  ${library}: a library on no floor (add its folder to the floors of docs/coding.md)\n")
    continue()
  endif()
  foreach(linked IN LISTS parts)
    set(used "")
    if(DEFINED floor_${linked})
      set(used ${linked})
    endif()
    check_use(${library} ${library} links ${linked} "${used}")
  endforeach()
endforeach()

# Includes of every source of the listed folders.
set(roots "")
foreach(folder IN LISTS folders)
  string(REGEX REPLACE "/.*" "" root ${folder})
  list(APPEND roots ${SOURCE_DIR}/${root})
endforeach()
list(REMOVE_DUPLICATES roots)
set(globs "")
foreach(root IN LISTS roots)
  list(APPEND globs ${root}/*.h ${root}/*.cpp)
endforeach()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${globs})
foreach(source IN LISTS sources)
  folder_of(${source} user)
  if(NOT user)
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" header "${include}")
    if(NOT EXISTS ${SOURCE_DIR}/${header})
      continue()  # not a path from the repository root
    endif()
    folder_of(${header} used)
    check_use(${source} ${user} includes ${header} "${used}")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Floors broken (docs/coding.md, \"Folders and libraries\"):\n${faults}")
endif()
