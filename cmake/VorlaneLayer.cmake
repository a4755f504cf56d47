# vorlane_add_layer(NAME SOURCES file ... LINKS target ...)
#
# One folder of src/ as a static library whose headers are included with the folder name
# ("attendance/attendanceapi.h"). Each layer's include root holds only a link to its own
# folder, so a layer sees its own headers and those of the layers it links, and an include
# against the allowed direction fails to build.
function(vorlane_add_layer name)
    cmake_parse_arguments(LAYER "" "" "SOURCES;LINKS" ${ARGN})
    set(root ${CMAKE_BINARY_DIR}/layers/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
    add_library(vorlane_${name} STATIC ${LAYER_SOURCES})
    target_include_directories(vorlane_${name} PUBLIC ${root})
    target_link_libraries(vorlane_${name} PUBLIC ${LAYER_LINKS} PRIVATE vorlane_build_settings)
endfunction()
