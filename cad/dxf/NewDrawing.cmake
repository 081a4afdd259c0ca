# The new-drawing template is a DXF file (NewDrawing.dxf), compiled in as bytes.
# orvik_new_drawing_source(<var>): a rule, in the calling folder, that writes the C++ source of
# the template; <var> names the source.
function(orvik_new_drawing_source var)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/NewDrawingTemplate.cpp)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${dir}/NewDrawing.dxf -DOUTPUT=${source}
            -DHEADER=cad/dxf/DxfTemplate.h -DNAMESPACE=orvik::cad::dxf -DFUNCTION=NewDrawingTemplate
            -P ${dir}/EmbedFile.cmake
    DEPENDS ${dir}/NewDrawing.dxf ${dir}/EmbedFile.cmake
    COMMENT "Embedding the new-drawing template"
    VERBATIM)
  set(${var} ${source} PARENT_SCOPE)
endfunction()

orvik_new_drawing_source(template_source)
target_sources(orvik_cad PRIVATE ${template_source})
