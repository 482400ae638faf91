# kivo_skin_pack(NAME TABLE)
#
# Paints the skin table TABLE (relative to the calling folder) with
# kivo-skingen into ${KIVO_BIN_DIR}/NAME.kvpack, with a contact sheet at
# ${CMAKE_BINARY_DIR}/contact-sheets/NAME.png. The target kivo_skin_NAME builds
# both (part of ALL); the pack is installed into Bin. The pack is repainted
# whenever the table or the generator changes.
function(kivo_skin_pack NAME TABLE)
  get_filename_component(_table ${TABLE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(_pack ${KIVO_BIN_DIR}/${NAME}.kvpack)
  set(_sheets ${CMAKE_BINARY_DIR}/contact-sheets)
  set(_sheet ${_sheets}/${NAME}.png)
  # kivo-skingen may be defined later (tools/ comes after resources/); a target
  # named in COMMAND and DEPENDS is resolved when the build is generated.
  add_custom_command(
    OUTPUT ${_pack} ${_sheet}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KIVO_BIN_DIR} ${_sheets}
    COMMAND $<TARGET_FILE:kivo-skingen> ${_table} ${_pack} --contact-sheet ${_sheet}
    DEPENDS kivo-skingen ${_table}
    COMMENT "Painting skin pack ${NAME}"
    VERBATIM)
  add_custom_target(kivo_skin_${NAME} ALL DEPENDS ${_pack} ${_sheet})
  install(FILES ${_pack} DESTINATION Bin)
endfunction()
