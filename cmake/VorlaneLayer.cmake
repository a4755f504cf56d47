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

# vorlane_add_module(NAME OUTPUT file SOURCE entry.cpp LAYER layer)
#
# A layer as a module the program loads when it first needs it, from lib/vorlane/ beside its
# folder (the file OUTPUT.so). The module carries, hidden, its own copy of what it uses from the
# layers below, so it needs nothing from the program but the one entry point it exports.
function(vorlane_add_module name)
    cmake_parse_arguments(MODULE "" "OUTPUT;SOURCE;LAYER" "" ${ARGN})
    add_library(${name} MODULE ${MODULE_SOURCE})
    target_link_libraries(${name} PRIVATE ${MODULE_LAYER} vorlane_build_settings)
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
    set_target_properties(${name} PROPERTIES
        PREFIX "" OUTPUT_NAME ${MODULE_OUTPUT} LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${VORLANE_MODULE_DIR}
        CXX_VISIBILITY_PRESET hidden)
endfunction()
