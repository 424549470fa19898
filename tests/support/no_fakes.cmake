# Fails when a shipped binary carries a fake: lists the symbols of each file
# in FILES (separated by "|") with nm and looks for the test-support classes.
# A file nm cannot read fails too, so the check never passes by not looking.
set(fakes "VirtualHost|VirtualVolume|MemoryVolume|MemoryFile|VirtualClock|RecordingVolume|ReaderRig")
string(REPLACE "|" ";" files "${FILES}")
foreach(file IN LISTS files)
  execute_process(COMMAND nm -C "${file}" RESULT_VARIABLE rc OUTPUT_VARIABLE symbols
                  ERROR_VARIABLE problem)
  if(NOT rc EQUAL 0 OR symbols STREQUAL "")
    message(FATAL_ERROR "nm could not list the symbols of ${file}: ${problem}")
  endif()
  string(REGEX MATCHALL "[^\n]*(${fakes})[^\n]*" found "${symbols}")
  if(found)
    list(JOIN found "\n" lines)
    message(FATAL_ERROR "${file} carries test fakes:\n${lines}")
  endif()
  message(STATUS "${file}: no fakes")
endforeach()
