# Read by cpack when it makes the zip: the files' times in it are those of the last
# commit (or SOURCE_DATE_EPOCH when given), never when they were built, so that the
# same sources give the same zip.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git log -1 --format=%ct
                  WORKING_DIRECTORY ${CPACK_KELVANE_SOURCE_DIR}
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    set(epoch 315532800) # no history: 1980-01-01, the earliest time a zip holds
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
