# Warnings are errors for our own targets; third-party headers come in as system headers.
function(mahjong_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wshadow=local
                           -Wno-unused-parameter)
endfunction()
