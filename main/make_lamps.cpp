// Writes the memo lamp bitmaps "LmOn.BMP" (lit) and "LmOf.BMP" (dark) into
// the folder given as the argument: 24-bit Windows bitmaps of a round lamp.
// The corner colour is the glyph's transparent colour, as bitmap glyphs use it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 20;

struct Rgb {
  double r, g, b;
};

// The bitmap format stores numbers low byte first, so the bytes are split by hand and do not
// depend on the machine's own order. 2835 is 0x0B13 and goes out through Put32 as 13 0B 00 00.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Clamps before rounding, because casting a value outside 0 to 255 to a byte would wrap it.
std::uint8_t Channel(double v) {
  return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
}

bool WriteLamp(const std::string& path, Rgb body, Rgb rim, Rgb glow) {
  const Rgb background{192, 192, 192};
  // Bitmap rows are padded to a multiple of four bytes. At 20 pixels a row is 60 bytes and needs
  // no padding; 21 pixels would give 63 bytes and a row of 64.
  const unsigned rowBytes = (kSize * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // The pixels start after 14 bytes of file header and 40 of info header, so the file is 54 + 60 *
  // 20 = 1254 bytes long.
  Put32(out, 54 + rowBytes * kSize);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, kSize);
  Put32(out, kSize);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, rowBytes * kSize);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // The centre is 9.5, between the two middle pixels, and the radius 8.5. Pixels up to 9.0 away
  // belong to the lamp, and those beyond 7.5 take the rim colour.
  const double c = (kSize - 1) / 2.0, radius = kSize / 2.0 - 1.5;
  for (int y = kSize - 1; y >= 0; --y) {  // bottom-up rows
    unsigned written = 0;
    for (int x = 0; x < kSize; ++x) {
      const double d = std::hypot(x - c, y - c);
      Rgb p = background;
      if (d <= radius + 0.5) {
        // Light falls from the upper left.
        const double h = std::hypot(x - (c - 3), y - (c - 3)) / (radius * 1.6);
        const double k = std::fmax(0.0, 1.0 - h);
        p = {body.r + (glow.r - body.r) * k, body.g + (glow.g - body.g) * k, body.b + (glow.b - body.b) * k};
        if (d > radius - 1.0) p = rim;
      }
      out.push_back(Channel(p.b));
      out.push_back(Channel(p.g));
      out.push_back(Channel(p.r));
      written += 3;
    }
    for (; written < rowBytes; ++written) out.push_back(0);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose comes first so that the file is closed even after a short write; its result also
  // reports bytes that failed to leave the buffer.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_lamps <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool ok = WriteLamp(folder + "/LmOn.BMP", {230, 30, 20}, {120, 10, 10}, {255, 230, 200}) &&
                  WriteLamp(folder + "/LmOf.BMP", {90, 60, 60}, {50, 40, 40}, {150, 130, 130});
  if (!ok) std::fprintf(stderr, "make_lamps: cannot write the bitmaps in %s\n", folder.c_str());
  return ok ? 0 : 1;
}
