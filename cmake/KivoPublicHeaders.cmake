# Each library exports its own headers only, under their root-relative names.
#
#   kivo_public_headers(<target> <folder>... [ONLY <header>...])
#
# links every header (.h, and the .def lists they expand) directly in each
# <folder> (not its sub-folders: those are libraries of their own; with ONLY,
# just the headers named) into ${CMAKE_BINARY_DIR}/include/<target>/<folder>/
# and makes that include root the target's public include path. So
# "platform/core/Window.h" is found only by targets that link
# kivo_platform_core, directly or through a PUBLIC dependency, and a header
# used without its library fails to compile: the layering holds for headers,
# and every dependency is written down where it is used.
get_filename_component(KIVO_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(kivo_public_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ONLY")
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder ${arg_UNPARSED_ARGUMENTS})
    set(links ${root}/${folder})
    file(GLOB stale LIST_DIRECTORIES false ${links}/*)
    if(stale)
      file(REMOVE ${stale})
    endif()
    file(MAKE_DIRECTORY ${links})
    if(arg_ONLY)
      set(headers ${arg_ONLY})
    else()
      file(GLOB headers CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${KIVO_SOURCE_ROOT}/${folder}
           ${KIVO_SOURCE_ROOT}/${folder}/*.h ${KIVO_SOURCE_ROOT}/${folder}/*.def)
    endif()
    foreach(header ${headers})
      file(CREATE_LINK ${KIVO_SOURCE_ROOT}/${folder}/${header} ${links}/${header} SYMBOLIC)
    endforeach()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
