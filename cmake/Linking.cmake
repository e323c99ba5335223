# How the phone's binaries are linked. The phone starts a process of itself at every chime,
# and virtual time stands still while it starts: what the dynamic loader does at each start
# is kept small.

# Relative relocations packed (DT_RELR): a few words where each pointer of the binary's
# tables had an entry of 24 bytes, read at every start.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" ORLIVAN_HAS_PACKED_RELOCS)
if(ORLIVAN_HAS_PACKED_RELOCS)
  add_link_options("LINKER:-z,pack-relative-relocs")
endif()

# The C++ runtime linked into each binary of the phone, private to it. The shared
# libstdc++ binds its thousands of symbols at every start (it is linked to bind them all at
# once); linked in, the runtime costs only the pages it uses. Its symbols are not exported:
# the executable and the modules it loads (Audiodll.dll, orlivan-desktop.so) each keep their
# own copy, and only plain objects cross between them (strings and JSON values, freed by the
# one heap of libc). The unwinder stays the shared libgcc_s, so that an exception may still
# cross a module's edge.
function(orlivan_private_cxx_runtime target)
  target_link_options(${target} PRIVATE -static-libstdc++ "LINKER:--exclude-libs,libstdc++.a")
endfunction()

# Each function in a section of its own, so that the link can place them.
add_compile_options(-ffunction-sections)

# The code an idle phone runs, every second and every minute, placed together at the start
# of the executable's code. A running phone lets go of its code pages once it has started
# (unused_pages.h); a page comes back when it is run again, and the kernel maps the
# pages around it with it (64 KiB on x86-64). Spread over the whole executable, the
# heartbeat alone brought back two thirds of it; together it is a few of those windows.
# `cmake/hot_text.txt` lists the functions by their symbols (bench/record_hot_text.py
# writes it); a symbol no longer in the program is simply not found.
function(orlivan_hot_text target)
  set(list ${CMAKE_SOURCE_DIR}/cmake/hot_text.txt)
  set(script ${CMAKE_BINARY_DIR}/hot_text.ld)
  file(STRINGS ${list} symbols REGEX "^[A-Za-z_.$][A-Za-z0-9_.$]*$")
  set(patterns "")
  foreach(symbol IN LISTS symbols)
    string(APPEND patterns "    *(.text.${symbol})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${script} CONTENT
       "SECTIONS\n{\n  .text.idle :\n  {\n${patterns}  }\n}\nINSERT BEFORE .text;\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  target_link_options(${target} PRIVATE "LINKER:-T,${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()
