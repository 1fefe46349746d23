# The reminder's units as `cmake --install` and CPack put them (CPack installs with the prefix
# /usr into a staging DESTDIR): for each prefix, the service starts the program installed under
# it, whatever prefix the build folder was configured with, and the timer is enabled by its
# link in timers.target.wants.
#   cmake -DBUILD=build-folder -P installed_units.cmake
# The installs go to a folder of this run's own under the temporary folder, removed at the end.
# `cmake --install` writes its manifest into the build folder: a user who cannot write it (the
# suite run as another user) skips the test.
execute_process(COMMAND test -w ${BUILD} RESULT_VARIABLE writable)
if(NOT writable EQUAL 0)
  message("SKIP: the build folder ${BUILD} cannot be written by this user")
  return()
endif()
set(tmp /tmp)
if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
  set(tmp $ENV{TMPDIR})
endif()
string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef tag)
set(WORK ${tmp}/polarino-installed-${tag})
foreach(prefix /usr /opt/polarino)
  set(root ${WORK}/root${prefix})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK}/root
                          ${CMAKE_COMMAND} --install ${BUILD} --component reminder --prefix ${prefix}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    file(REMOVE_RECURSE ${WORK})
    message(FATAL_ERROR "cmake --install --prefix ${prefix} (exit ${status}):\n${out}${err}")
  endif()
  set(units ${root}/lib/systemd/user)
  file(STRINGS ${units}/polarino-reminder.service exec REGEX "^ExecStart=")
  if(NOT exec STREQUAL "ExecStart=${prefix}/bin/polarino --remind")
    message(FATAL_ERROR "installed with the prefix ${prefix}, the service has \"${exec}\"")
  endif()
  if(NOT IS_SYMLINK ${units}/timers.target.wants/polarino-reminder.timer
     OR NOT EXISTS ${units}/timers.target.wants/polarino-reminder.timer)
    message(FATAL_ERROR "the timer is not enabled under ${prefix}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
