# Every #include "folder/..." of a layer's files names its own layer or one it
# may use: the graph below, not one linear order (views and blend stand side
# by side, as do unit and psion; the plan library and the commands stand
# beside the menus and reach none of them).
# Run as: cmake -DSOURCE_DIR=... [-DPLANTED=file|folder/header.h;...] -P check_includes.cmake
# PLANTED adds include lines as if the file held them, so a test can show that
# an include against the graph is refused.
# The platform's folders first: the device interfaces and the clock, the text
# helpers and the option parser stand on nothing; the rest on the interfaces.
set(uses_platform "")
set(uses_text "")
set(uses_options "")
set(uses_files platform)
set(uses_terminal platform text)
set(uses_serial platform)
set(uses_process platform)
set(uses_printer process platform text)
set(device_free platform text files)
set(uses_model ${device_free})
set(uses_shell model terminal printer ${device_free})
set(uses_data shell model terminal printer ${device_free})
set(uses_editors data shell model terminal printer ${device_free})
set(uses_views editors data shell model terminal printer ${device_free})
set(uses_blend editors data shell model terminal printer ${device_free})
set(uses_unit views editors data shell model terminal printer ${device_free})
set(uses_psion views editors data shell model terminal printer ${device_free})
set(uses_register model ${device_free})
set(uses_plan model ${device_free})
set(uses_sources text)
set(uses_terms sources plan model ${device_free})
set(uses_renderers plan model ${device_free})
set(uses_commands register renderers terms sources plan model options process printer ${device_free})
set(uses_app commands register unit psion views blend editors data shell model options terminal
    serial process printer ${device_free})
# The unit simulator speaks the unit's protocol, which has no screen code.
set(uses_simulators unit model options serial ${device_free})
set(uses_tools model ${device_free})
set(layers platform text options files terminal serial process printer model shell data editors
    views blend unit psion register plan sources terms renderers commands app simulators tools)

set(failures "")
function(check_include file layer line)
  string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" used "${line}")
  if(used STREQUAL layer)
    return()
  endif()
  list(FIND layers ${used} known)
  if(known EQUAL -1)
    return()  # a system header in a folder of its own, such as "ncursesw/..."
  endif()
  list(FIND uses_${layer} ${used} allowed)
  if(allowed EQUAL -1)
    string(APPEND failures "${file} (${layer}) includes ${used}/, a layer it may not use\n")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

foreach(layer ${layers})
  file(GLOB files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(f ${files})
    file(RELATIVE_PATH name ${SOURCE_DIR} ${f})
    file(STRINGS ${f} includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      check_include(${name} ${layer} "${line}")
    endforeach()
  endforeach()
endforeach()
foreach(plant ${PLANTED})
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 name)
  list(GET parts 1 header)
  string(REGEX REPLACE "/.*" "" layer "${name}")
  check_include(${name} ${layer} "#include \"${header}\"")
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "every layer includes only itself and the layers it may use")
