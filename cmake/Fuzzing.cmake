# The fuzzing build: clang's libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer
# (ORLIVAN_SANITIZE), every object instrumented for coverage so that the fuzzer sees its way
# into the decoders and parsers. The normal GCC build does not come here.
if(ORLIVAN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORLIVAN_FUZZ needs clang: configure with CC=clang CXX=clang++ "
                        "(scripts/fuzz does)")
  endif()
  if(NOT ORLIVAN_SANITIZE)
    message(FATAL_ERROR "ORLIVAN_FUZZ runs under the sanitizers: add -DORLIVAN_SANITIZE=ON")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
