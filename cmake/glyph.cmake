# Shared build settings: warnings and sanitizers, applied to our own targets only.
set(GLYPH_SANITIZE "" CACHE STRING "Sanitizers: address,undefined | thread | empty")

function(glyph_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # g++ 12 warns falsely about overlapping copies inside std::string's operator+ at -O2.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

if(GLYPH_SANITIZE)
  add_compile_options(-fsanitize=${GLYPH_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${GLYPH_SANITIZE})
endif()

# In the fuzz build every library carries the fuzzer's coverage instrumentation, so libFuzzer sees
# the parsers it drives (only the fuzz targets link the fuzzer's main).
if(GLYPH_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
