# Writes OUTPUT, the definition of SourceHashes(): the hash of every C++ file in this folder.
file(GLOB_RECURSE files RELATIVE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/*.h ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
foreach(file IN LISTS files)
  file(SHA256 ${CMAKE_CURRENT_LIST_DIR}/${file} hash)
  string(APPEND rows "    {\"${file}\", \"${hash}\"},\n")
endforeach()
file(WRITE ${OUTPUT} "#include \"pack/source_hashes.h\"

std::span<const tarvo::SourceHash> tarvo::SourceHashes() {
  static constexpr SourceHash HASHES[] = {
${rows}  };
  return HASHES;
}
")
