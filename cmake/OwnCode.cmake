# How our own targets are built, applied to each of them by name, so that nothing
# reaches third-party code (GoogleTest keeps its own flags). Warnings are errors.
# Windows programs load without the compiler's runtime DLLs. The native build holds
# only the pure core, under AddressSanitizer and UndefinedBehaviorSanitizer, with
# coverage for the fuzzers when the compiler is clang.
function(kelvane_own_code)
  set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    if(WIN32)
      if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # The ARM64 build's clang warns of brace elision in aggregate initializers,
        # which C++ allows and g++'s -Wall accepts; the tests' tables use it.
        target_compile_options(${target} PRIVATE -Wno-missing-braces)
      endif()
      target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
      target_link_options(${target} PRIVATE -static)
    else()
      target_compile_options(${target} PRIVATE ${sanitize} -g)
      target_link_options(${target} PRIVATE ${sanitize})
      if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
      endif()
    endif()
  endforeach()
endfunction()
