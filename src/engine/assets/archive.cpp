/*
 * Packs an Archive into a zip file held in memory with libzip, and unpacks it again. Member 0 is
 * the JSON index, and entry i has its bytes in member i + 1, so position and not name ties the two
 * together; Write must add members in exactly the order in which Read expects them. One budget for
 * unpacked bytes is shared by the index and all entries of a Read.
 */
#include "engine/assets/archive.h"

#include <zip.h>

#include <memory>

namespace tarvo {
namespace {

constexpr const char* INDEX_NAME = "index.json";

// Bounds what a damaged or hostile file can make us allocate.
constexpr zip_uint64_t MAX_UNPACKED_BYTES = 1u << 30;

// Every member is dated 1 January 1980, the format's first day, so that the bytes do not depend on the clock.
constexpr zip_uint16_t FIXED_DATE = (1 << 5) | 1;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Zip = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// The extra reference keeps the source alive after the archive is closed or discarded: Write still
// reads the finished bytes from it, and the caller's Source later frees its own reference.
Zip Open(const Source& source, int flags) {
  Zip zip(source ? zip_open_from_source(source.get(), flags, nullptr) : nullptr, zip_discard);
  if (!zip) throw AssetError("not a package, or a part of it is missing");
  zip_source_keep(source.get());  // The archive took over the caller's reference.
  return zip;
}

std::string ReadMember(zip_t* zip, zip_uint64_t index, zip_uint64_t& budget) {
  zip_stat_t stat;
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip, index, 0), zip_fclose);
  if (!file || zip_stat_index(zip, index, 0, &stat) != 0) throw AssetError(zip_strerror(zip));
  // Compared before anything is allocated, and against what earlier members have left, so the
  // subtraction cannot wrap below zero.
  if (stat.size > budget) throw AssetError("too large");
  budget -= stat.size;

  // The checksum is only compared by a read that meets the end, so ask for one byte too many.
  std::string bytes(stat.size + 1, '\0');
  // For a member of 10 bytes the first read asks for 11 and must get 10, and the second must get
  // 0, which means a proper end; an error gives -1 and is refused as well.
  const bool whole = zip_fread(file.get(), bytes.data(), bytes.size()) == static_cast<zip_int64_t>(stat.size);
  if (!whole || zip_fread(file.get(), &bytes.back(), 1) != 0) {
    throw AssetError(fmt::format("member {} is damaged", index));
  }
  bytes.pop_back();
  return bytes;
}

/// `bytes` must stay until the archive is closed.
void AddMember(zip_t* zip, const std::string& name, std::string_view bytes,
               Archive::Compression compression) {
  // The last argument, 0, leaves the buffer with the caller; libzip neither copies nor frees it.
  zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
  const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  // The archive owns the source only once adding has succeeded, so after a failure it has to be
  // freed here.
  if (index < 0) {
    zip_source_free(source);
    throw AssetError(fmt::format("{}: {}", name, zip_strerror(zip)));
  }
  const bool deflate = compression == Archive::Compression::Deflate;
  zip_set_file_compression(zip, index, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 1 : 0);
  zip_file_set_dostime(zip, index, 0, FIXED_DATE, 0);
}

// Call it after zip_close, which is what puts the finished archive into the source; the size asked
// for here is then the final one.
std::string ReadAll(zip_source_t* source) {
  zip_stat_t stat;
  if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0) {
    throw AssetError("cannot write the archive");
  }
  std::string bytes(stat.size, '\0');
  zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  return bytes;
}

}  // namespace

void Archive::Describe(Fields& fields) {
  fields.Required("name", Name);
  fields.Required("assets", Entries);
}

Archive Archive::Read(std::string_view bytes) {
  const Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), zip_source_free);
  const Zip zip = Open(source, ZIP_RDONLY);
  zip_uint64_t budget = MAX_UNPACKED_BYTES;

  Archive archive;
  try {
    archive = FromJson<Archive>(Json::Parse(ReadMember(zip.get(), 0, budget)));
  } catch (const JsonError& error) {
    throw AssetError(fmt::format("{}: {}", INDEX_NAME, error.what()));
  }
  for (size_t i = 0; i < archive.Entries.size(); ++i) {
    archive.Entries[i].Bytes = ReadMember(zip.get(), i + 1, budget);
  }
  return archive;
}

std::string Archive::Write(Compression compression) const {
  const Source source(zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
  Zip zip = Open(source, ZIP_TRUNCATE);

  // Needs to be a named local: the members are not read until zip_close, and a temporary would be
  // gone by then.
  const std::string index = ToJson(*this).Dump();
  AddMember(zip.get(), INDEX_NAME, index, compression);
  for (const AssetData& entry : Entries) {
    AddMember(zip.get(), entry.Kind + "/" + entry.Path + entry.Extension, entry.Bytes, compression);
  }
  // A failed close leaves the archive allocated, and the deleter then discards it. Only after a
  // successful close must the pointer be released.
  if (zip_close(zip.get()) != 0) throw AssetError(zip_strerror(zip.get()));
  static_cast<void>(zip.release());  // Closing freed it.
  return ReadAll(source.get());
}

}  // namespace tarvo
