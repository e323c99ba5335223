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
