# orvik_windows_manifest(<target>): embeds the application manifest (cmake/orvik.manifest.in:
# asInvoker, common controls 6, per-monitor DPI awareness) into a Windows program as resource 1
# of type RT_MANIFEST, compiled by the resource compiler (windres with mingw).
function(orvik_windows_manifest target)
  set(ORVIK_MANIFEST_NAME ${target})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/orvik.manifest.in ${dir}/app.manifest @ONLY)
  # 1 = CREATEPROCESS_MANIFEST_RESOURCE_ID, 24 = RT_MANIFEST
  file(WRITE ${dir}/manifest.rc.in "1 24 \"${dir}/app.manifest\"\n")
  configure_file(${dir}/manifest.rc.in ${dir}/manifest.rc COPYONLY)
  target_sources(${target} PRIVATE ${dir}/manifest.rc)
  set_property(SOURCE ${dir}/manifest.rc APPEND PROPERTY OBJECT_DEPENDS ${dir}/app.manifest)
endfunction()
