# The reminder's systemd user units as the package installs them (the service made for the
# built program): systemd-analyze verify must take them without a word.
#   cmake -DSOURCE=packaging -DEXE=polarino -DANALYZE=systemd-analyze -P verify_units.cmake
# The units are made in a folder of this run's own under the temporary folder, removed at the
# end: the suite also runs as a user who cannot write the build folder.
set(tmp /tmp)
if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
  set(tmp $ENV{TMPDIR})
endif()
string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef tag)
set(WORK ${tmp}/polarino-units-${tag})
file(MAKE_DIRECTORY ${WORK})
set(POLARINO_REMIND_EXE ${EXE})
configure_file(${SOURCE}/polarino-reminder.service.in ${WORK}/polarino-reminder.service @ONLY)
configure_file(${SOURCE}/polarino-reminder.timer ${WORK}/polarino-reminder.timer COPYONLY)
file(READ ${WORK}/polarino-reminder.timer timer)
if(NOT timer MATCHES "WantedBy=timers.target")
  file(REMOVE_RECURSE ${WORK})
  message(FATAL_ERROR "the timer is not wanted by timers.target")
endif()
file(READ ${WORK}/polarino-reminder.service service)
if(NOT service MATCHES "ExecStart=${EXE} --remind")
  file(REMOVE_RECURSE ${WORK})
  message(FATAL_ERROR "the service does not run ${EXE} --remind")
endif()
execute_process(COMMAND ${ANALYZE} verify --man=no ${WORK}/polarino-reminder.timer
                        ${WORK}/polarino-reminder.service
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK})
if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "systemd-analyze verify (exit ${status}):\n${out}${err}")
endif()
