# Compiler and linker options for every target.

set(TARVO_SANITIZERS "" CACHE STRING "Sanitizers to build with, as given to -fsanitize")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# Scoring is single precision and must agree between machines: no fused multiply-add.
add_compile_options(-ffp-contract=off -pipe -fpch-preprocess -Winvalid-pch)
add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Wsuggest-override -Werror)
# Designated initialisers leave fields out on purpose; the others misfire inside g++ 12's own library.
add_compile_options(-Wno-missing-field-initializers -Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow)
add_link_options(-fuse-ld=mold LINKER:--as-needed)

if(TARVO_SANITIZERS)
  set(TARVO_OPTIMIZATION -Og)
  add_compile_options(-g1 -fsanitize=${TARVO_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  if(TARVO_SANITIZERS STREQUAL thread)
    add_compile_options(-Wno-tsan)  # The socket library uses fences, which this sanitizer does not model.
  endif()
  add_link_options(-fsanitize=${TARVO_SANITIZERS})
else()
  set(TARVO_OPTIMIZATION -O2)
endif()

# Every target has the same include path, so that all can share the precompiled headers.
# ./dev check holds the layering.
include_directories(${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools ${PROJECT_SOURCE_DIR}/tests
                    ${PROJECT_SOURCE_DIR}/bench)
