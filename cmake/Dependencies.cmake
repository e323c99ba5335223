# Everything comes from Debian packages installed by scripts/setup.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# SQLite from Debian's static archive, its symbols kept inside each binary: the shared
# library binds its 1 600 references to its own functions at every start, and the phone
# starts a process of itself at every chime.
find_library(SQLITE3_ARCHIVE NAMES libsqlite3.a HINTS ${SQLITE3_LIBRARY_DIRS} REQUIRED)
add_library(orlivan_sqlite3 INTERFACE)
target_include_directories(orlivan_sqlite3 INTERFACE ${SQLITE3_INCLUDE_DIRS})
target_link_libraries(orlivan_sqlite3 INTERFACE ${SQLITE3_ARCHIVE} m ${CMAKE_DL_LIBS})
target_link_options(orlivan_sqlite3 INTERFACE "LINKER:--exclude-libs,libsqlite3.a")
pkg_check_modules(TOMLPP REQUIRED IMPORTED_TARGET tomlplusplus)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(SAMPLERATE REQUIRED IMPORTED_TARGET samplerate)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
# The virtual CPU's stack switches. Linked in: every child process of the phone would
# otherwise load one library more.
set(Boost_USE_STATIC_LIBS ON)
find_package(Boost 1.74 REQUIRED COMPONENTS context)
if(ORLIVAN_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ORLIVAN_BENCH)
  find_package(benchmark REQUIRED)
endif()
