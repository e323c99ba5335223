# GCC 12's optimiser reports null dereferences and overlapping copies inside the standard
# library that cannot happen (its inlined stream and string code); those two checks run
# in the unoptimised test build only.
# (clang, of the fuzzing build, has no -Wrestrict.)
set(ORLIVAN_OPTIMISER_WARNINGS
  $<IF:$<CONFIG:Debug>,-Wnull-dereference,$<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>>)

# Every target of ours gets the same strict warning set; call orlivan_warnings(target).
function(orlivan_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Wunused -Woverloaded-virtual -Wconversion -Wsign-conversion
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Werror ${ORLIVAN_OPTIMISER_WARNINGS})
endfunction()

# The program is written in the Win32 idiom (C casts on handles and LPARAMs,
# narrowing between WORD/DWORD/int); it gets the warnings that find real faults.
function(orlivan_program_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wformat=2 -Wimplicit-fallthrough -Werror ${ORLIVAN_OPTIMISER_WARNINGS})
endfunction()
