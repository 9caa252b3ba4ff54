# Outside libraries, each as a target deps::NAME. packages.txt says where they come from.

find_package(PkgConfig REQUIRED)

# Takes only the include folders and libraries of the modules. Their compiler flags would make the
# precompiled headers unusable.
function(tarvo_dependency name)
  pkg_check_modules(${name} REQUIRED QUIET ${ARGN})
  add_library(deps::${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(deps::${name} INTERFACE ${${name}_INCLUDE_DIRS})
  target_link_libraries(deps::${name} INTERFACE ${${name}_LINK_LIBRARIES})
endfunction()

# For a library that has no pkg-config file.
function(tarvo_plain_dependency name library)
  find_library(${name}_LIBRARY ${library} REQUIRED)
  add_library(deps::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(deps::${name} INTERFACE ${${name}_LIBRARY})
endfunction()

tarvo_dependency(crypto libcrypto)
tarvo_dependency(curl libcurl)
tarvo_dependency(fluidsynth fluidsynth)
tarvo_dependency(fmt fmt)
tarvo_dependency(freetype freetype2)
tarvo_dependency(gles glesv2)
tarvo_dependency(harfbuzz harfbuzz)
tarvo_dependency(icu icu-i18n icu-uc)
tarvo_dependency(gtest gmock_main gmock gtest)
tarvo_dependency(rsvg librsvg-2.0)
tarvo_dependency(sdl sdl2)
tarvo_dependency(pq libpq)
tarvo_dependency(sodium libsodium)
tarvo_dependency(spdlog spdlog)
tarvo_dependency(sqlite sqlite3)
tarvo_dependency(ssl openssl)
tarvo_dependency(stb stb)
tarvo_dependency(vorbis vorbisenc vorbisfile vorbis ogg)
tarvo_dependency(zip libzip)
tarvo_plain_dependency(meshoptimizer meshoptimizer)
tarvo_plain_dependency(tinygltf tinygltf)
