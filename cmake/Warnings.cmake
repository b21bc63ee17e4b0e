# Warnings are errors for our own targets; third-party headers come in as system headers.
function(mahjong_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter
                           $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                           $<$<CXX_COMPILER_ID:Clang>:-Wshadow>)
endfunction()
