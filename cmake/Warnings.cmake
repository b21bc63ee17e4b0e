# Warnings are errors for our own targets; third-party headers come in as system headers.
# g++ 12 raises a false -Wrestrict from inlined std::string code in optimised builds.
function(mahjong_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter
                           $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
                           $<$<CXX_COMPILER_ID:Clang>:-Wshadow>)
endfunction()
