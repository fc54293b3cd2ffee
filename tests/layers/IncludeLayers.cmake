# Layers one way. Each folder of the program includes only its own files and those of the folders
# before it in `layers`; folders that share a place (the command folders) include none of each
# other, so a command reaches another's work only through mainwindow/ or points/. The folders
# that must build without Qt include, in angle brackets, the standard library alone. A folder of
# sources that is missing from `layers` fails too, so that a new folder takes its place here.
# Run by CTest: cmake -DSOURCE=<source tree> -P IncludeLayers.cmake
cmake_minimum_required(VERSION 3.25)

set(layers geodesy text points platform mainwindow "pointfiles|import|zonemodes" app)
set(standard_cpp_only geodesy text points)
# Folders of the tree that are not the program's layers.
set(not_layers tests bench fuzz tools resources)

set(before "")
set(program_folders "")
foreach(place IN LISTS layers)
  string(REPLACE "|" ";" folders "${place}")
  foreach(folder IN LISTS folders)
    set(allowed_${folder} ${before} ${folder})
  endforeach()
  list(APPEND before ${folders})
  list(APPEND program_folders ${folders})
endforeach()

set(faults "")
function(fault file line)
  file(RELATIVE_PATH shown "${SOURCE}" "${file}")
  set(faults "${faults}\n  ${shown}: ${line}" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS program_folders)
  file(GLOB files "${SOURCE}/${folder}/*.h" "${SOURCE}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "include[ \t]*\"([^/\"]*)/")
        if(NOT CMAKE_MATCH_1 IN_LIST allowed_${folder})
          fault("${file}" "${line}")
        endif()
      elseif(line MATCHES "include[ \t]*\"")
        # Every include of the program's own names its folder, so that the rule above sees it.
        fault("${file}" "${line}")
      elseif(folder IN_LIST standard_cpp_only AND NOT line MATCHES "include[ \t]*<[a-z_]+>")
        # The standard library's headers are lower case without a folder or an extension
        # (<cmath>, <string>), unlike Qt's (<QString>) or other libraries' (<proj.h>,
        # <GeographicLib/...>).
        fault("${file}" "${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB children LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(child IN LISTS children)
  if(NOT IS_DIRECTORY "${SOURCE}/${child}" OR child IN_LIST program_folders OR child IN_LIST not_layers
     OR child MATCHES "^(\\.|build)")
    continue()
  endif()
  file(GLOB sources "${SOURCE}/${child}/*.h" "${SOURCE}/${child}/*.cpp")
  if(sources)
    string(APPEND faults "\n  ${child}/: a folder of sources without its place in the layers")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers:${faults}")
endif()
