# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one libFuzzer target for SECONDS from its seed corpus.
#   cmake -DFUZZER=<binary> -DSEEDS=<seed folder> -DWORK=<scratch folder>
#         -DSECONDS=<n> [-DDICT=<dictionary>] [-DMAX_LEN=<bytes>] -P RunFuzzer.cmake
# New inputs go to WORK/corpus, never into the seed folder in the source
# tree; a crashing input is kept in WORK/ and named in the failure. The
# number of runs is printed and written to WORK/runs.txt.
foreach(_v FUZZER SEEDS WORK SECONDS)
    if(NOT DEFINED ${_v})
        message(FATAL_ERROR "RunFuzzer.cmake needs -D${_v}=...")
    endif()
endforeach()
if(NOT EXISTS ${FUZZER})
    message(FATAL_ERROR "${FUZZER} has not been built")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)

# One input may take a minute (a huge picture reduced while it is read,
# under the sanitizers); past that it is a hang. Memory past 2.5 GB, in one
# allocation or in all, is a failure of the budgets.
set(_extra)
if(DICT)
    list(APPEND _extra -dict=${DICT})
endif()
if(MAX_LEN)
    list(APPEND _extra -max_len=${MAX_LEN})
endif()
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=60 -rss_limit_mb=2560 ${_extra}
            -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${SEEDS}
    RESULT_VARIABLE _rc
    OUTPUT_VARIABLE _out
    ERROR_VARIABLE _err)

get_filename_component(_name ${FUZZER} NAME)
string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" _m "${_err}")
set(_runs "${CMAKE_MATCH_1}")
if(_runs STREQUAL "")
    set(_runs "?")
endif()
file(WRITE ${WORK}/runs.txt "${_name} ${_runs} runs in ${SECONDS} s\n")
message(STATUS "${_name}: ${_runs} runs in ${SECONDS} s")
if(NOT _rc EQUAL 0)
    file(GLOB _artifacts ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
    string(LENGTH "${_err}" _len)
    if(_len GREATER 20000)
        math(EXPR _from "${_len} - 20000")
        string(SUBSTRING "${_err}" ${_from} 20000 _err)
    endif()
    message(FATAL_ERROR "${_name} failed (exit ${_rc}); input kept in: ${_artifacts}\n${_err}")
endif()
