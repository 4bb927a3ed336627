// replay_deflate.cpp: a replay's packing with zlib, and the first line of a file packed or not.
#include "game/replay/replay_deflate.h"

#include <zlib.h>

#include <cstring>

#include "game/replay/replay_packing.h"

namespace glyph {

// Packs and unpacks byte strings in memory with zlib, and reads the first line of a file. Deflate
// and Inflate are inverses only when given the same windowBits, which picks the wrapper around the
// data. ReadFirstLine uses zlib's gz file calls instead, which hand through a file that is not
// gzip'd unchanged.
std::string Deflate(std::string_view in, int windowBits) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
  // Room for the worst case, so the single Z_FINISH call can write the whole stream in one go.
  std::string out(deflateBound(&z, in.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

Result<std::string> Inflate(std::string_view in, int windowBits, size_t limit) {
  z_stream z{};
  if (inflateInit2(&z, windowBits) != Z_OK) return MakeError("cannot unpack");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  std::string out;
  char buffer[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buffer, sizeof buffer - z.avail_out);
    // Checked after each chunk, so a tiny input that unpacks enormously is stopped at most one
    // buffer past the limit.
    if (out.size() > limit) {
      inflateEnd(&z);
      return MakeError("it unpacks past the size a replay can be");
    }
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // ends before its end
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END || z.avail_in != 0) return MakeError("it is damaged (its packing does not unpack)");
  return out;
}

std::optional<std::string> ReadFirstLine(const std::filesystem::path& file, size_t limit) {
  gzFile in = gzopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  // One byte more than the limit because gzgets ends the text with a NUL; a longer line comes back
  // cut.
  std::string line(limit + 1, '\0');
  const char* got = gzgets(in, line.data(), static_cast<int>(line.size()));
  gzclose(in);
  if (!got) return std::nullopt;
  line.resize(std::strlen(line.c_str()));
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

}  // namespace glyph
