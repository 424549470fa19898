# Writes OUT, a header that defines DERORUV_BUILD_DATE as the date of the
# source being built ("Feb 3 2020"), so that two builds of one commit are
# byte for byte the same: SOURCE_DATE_EPOCH when the builder sets it (the
# reproducible-builds convention), else the date of the last commit of the
# git checkout in SOURCE_DIR, else today. The header is rewritten only when
# the date changes.
#   cmake -DSOURCE_DIR=... -DOUT=... -P build_date.cmake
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
# string(TIMESTAMP) takes SOURCE_DATE_EPOCH for "now" when it is set.
string(TIMESTAMP date "%b %d %Y" UTC)
string(REGEX REPLACE " 0([1-9]) " " \\1 " date "${date}")
set(text "#define DERORUV_BUILD_DATE \"${date}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
