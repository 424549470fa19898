# Makes OUT, deroruv-cli's gzipped manual page, from its --help and
# --version (help2man), dated like the build (cmake/build_date.cmake).
#   cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=... -DSOURCE_DIR=... -DINCLUDE=... -DOUT=...
#         -P man_page.cmake
cmake_minimum_required(VERSION 3.16)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed AND epoch MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    endif()
  endif()
endif()
# The page's folder may not be made yet: the other manual page's rule,
# which makes it, can run at the same time or after this one.
get_filename_component(folder ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
# The program's own English: no catalogue lies beside the build's copy.
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND ${HELP2MAN} --no-info --include=${INCLUDE}
                        "--name=WonderSwan cartridge reader/writer from a shell" ${PROGRAM}
                OUTPUT_FILE ${OUT}.roff RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man ${PROGRAM} failed")
endif()
execute_process(COMMAND ${GZIP} -9nc ${OUT}.roff OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
file(REMOVE ${OUT}.roff)
if(failed)
  message(FATAL_ERROR "gzip failed")
endif()
