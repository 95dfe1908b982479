# Runs brawlbo2-random-play twice with one seed, as two processes, and compares the state
# hashes they print. Run as: cmake -DRANDOM_PLAY=path -P same_state.cmake
foreach(run first second)
    execute_process(COMMAND ${RANDOM_PLAY} --seed 2024 --hours 0.05 --burst
                    OUTPUT_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the ${run} run failed (${status}):\n${output}")
    endif()
    string(REGEX MATCH "state hash +([0-9a-f]+)" found "${output}")
    if(NOT found)
        message(FATAL_ERROR "the ${run} run printed no state hash:\n${output}")
    endif()
    set(hash_${run} "${CMAKE_MATCH_1}")
endforeach()
if(NOT hash_first STREQUAL hash_second)
    message(FATAL_ERROR "seed 2024 ended in two states: ${hash_first} and ${hash_second}")
endif()
message(STATUS "seed 2024 ended in state ${hash_first} both times")
