# kelvane_version_resource(TARGET DESCRIPTION FILE): gives a Windows program its version
# resource (packaging/windows/version.rc.in), the same for every program but for its
# description and file name.
function(kelvane_version_resource target description file)
  set(KELVANE_RC_DESCRIPTION "${description}")
  set(KELVANE_RC_NAME "${target}")
  set(KELVANE_RC_FILE "${file}")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
endfunction()
