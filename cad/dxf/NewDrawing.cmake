# The new-drawing template is a DXF file (NewDrawing.dxf), compiled into orvik_cad as bytes.
set(template_source ${CMAKE_CURRENT_BINARY_DIR}/NewDrawingTemplate.cpp)
add_custom_command(
  OUTPUT ${template_source}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/dxf/NewDrawing.dxf -DOUTPUT=${template_source}
          -DHEADER=cad/dxf/DxfTemplate.h -DNAMESPACE=orvik::cad::dxf -DFUNCTION=NewDrawingTemplate
          -P ${CMAKE_CURRENT_SOURCE_DIR}/dxf/EmbedFile.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dxf/NewDrawing.dxf ${CMAKE_CURRENT_SOURCE_DIR}/dxf/EmbedFile.cmake
  COMMENT "Embedding the new-drawing template"
  VERBATIM)
target_sources(orvik_cad PRIVATE ${template_source})
