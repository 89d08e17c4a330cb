# Compiler warnings as a property of each target the project builds, rather
# than of the whole directory tree: every library and executable under the
# given directories gets LOTRIX_WARNINGS, and with LOTRIX_WERROR they fail the
# build. Imported targets (Qt, GoogleTest) are left as they come.

set(LOTRIX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion)

function(lotrix_targets_below directory result)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    lotrix_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(lotrix_apply_warnings directory)
  lotrix_targets_below(${directory} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${target} PRIVATE ${LOTRIX_WARNINGS}
                             $<$<BOOL:${LOTRIX_WERROR}>:-Werror>)
    endif()
  endforeach()
endfunction()
