// Images fetched by the libcurl client and decoded by SDL_image: sizes, limits, refusals by header.
#include <SDL.h>
#include <SDL_image.h>

#include "backends/sdl/sdl_image_decoder.h"
#include "curl_fixture.h"

namespace corv::testing {
namespace {

// Fetches pictures through the libcurl client and checks that their size is judged from the header
// before a decoder sees them. The first test uses the SDL decoder on a real PNG, an oversized one
// and plain text. The second builds short headers by hand for the other formats, with a decoder
// that only counts its calls, and then reads the sizes of files written by real encoders.
TEST_F(CurlHttpTest, ImagesAreDecodedAndLimited) {
  const std::string png = read_binary(CORV_TEST_DATA "/sdl/halves.png");
  ASSERT_FALSE(png.empty());
  // A PNG header that claims 5000 x 5000 pixels: refused before decoding.
  std::string huge = png.substr(0, 33);
  // The 33 bytes kept are the PNG signature and the IHDR chunk. Bytes 16 to 19 are the width, high
  // byte first: 0x1388 is 5000.
  huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = static_cast<char>(0x88);
  server.route("/halves.png", {200, png, 0, true, "image/png"});
  server.route("/huge.png", {200, huge, 0, true, "image/png"});
  server.route("/not-an-image", {200, "plain words"});

  CurlHttp http(decode_image_sdl);
  auto r = fetch(http, server.url("/halves.png"), HttpKind::image);
  ASSERT_TRUE(r && r->ok()) << (r ? r->error : "no reply");
  ASSERT_TRUE(r->image);
  EXPECT_EQ(r->image->width, 8);
  EXPECT_EQ(r->image->height, 8);
  ASSERT_EQ(r->image->rgba.size(), 8u * 8 * 4);
  EXPECT_EQ(r->image->rgba[0], 255);           // left: red
  // Pixel 7 of the first row starts at byte 28, four bytes a pixel, and its blue is two bytes
  // further on.
  EXPECT_EQ(r->image->rgba[7 * 4 + 2], 255);   // right: blue
  EXPECT_EQ(r->image->rgba[7 * 4 + 0], 0);

  r = fetch(http, server.url("/huge.png"), HttpKind::image);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
  // The message names the default limit for a side, which 5000 exceeds.
  EXPECT_NE(r->error.find("4096"), std::string::npos) << r->error;
  EXPECT_FALSE(r->image);

  r = fetch(http, server.url("/not-an-image"), HttpKind::image);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
  EXPECT_FALSE(r->image);

  // A smaller limit applies to decoded images too.
  CurlHttp small(decode_image_sdl, {.max_image_side = 4});
  r = fetch(small, server.url("/halves.png"), HttpKind::image);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
}

// The bytes of a 7 x 5 picture as written by SDL and SDL_image.
std::string encoded_7x5(bool (*save)(SDL_Surface*, SDL_RWops*)) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
  std::vector<char> buf(1 << 16);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
  const bool ok = s && rw && save(s, rw);
  // The stream position after saving is the file's length, and it has to be read before the stream
  // is closed.
  const auto size = rw ? SDL_RWtell(rw) : 0;
  // The save calls are given 0 for their free-the-stream argument, so closing it is left to this
  // function.
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(s);
  // An empty string stands for failure; the caller checks for it.
  return ok ? std::string(buf.data(), static_cast<std::size_t>(size)) : std::string();
}

TEST_F(CurlHttpTest, HugeImagesOfEveryFormatAreRefusedBeforeDecoding) {
  using B = std::string;
  // Low byte first: 5000 is 0x1388 and becomes 88 13.
  auto le16 = [](unsigned v) { return B{static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff)}; };
  // Headers of pictures 5000 pixels wide: a few bytes each, but decoding them allocates the pixels first.
  const B zero4(4, '\0');
  // The lengths are given because these literals contain zero bytes, where a plain conversion
  // would stop. A small APP0 segment must be skipped to reach the frame header, which holds the
  // height (0x0010) before the width (0x1388).
  const B jpeg = B("\xff\xd8\xff\xe0\x00\x04..", 8) + B("\xff\xc0\x00\x11\x08", 5) + B("\x00\x10", 2) +
                 B("\x13\x88", 2) + B(12, '\0');
  // The screen is only 16 x 16 but the frame after 0x2c is 5000 wide, so reading the screen size
  // alone would miss it.
  const B gif = "GIF89a" + le16(16) + le16(16) + B("\x00\x00\x00", 3) + B("\x21\xf9\x04....\x00", 8) + "\x2c" +
                B(4, '\0') + le16(5000) + le16(16) + B(8, '\0');
  // The height bytes are 0xffffec00, which is -5120: a negative height means rows stored from the
  // top, and its size is 5120.
  const B bmp = "BM" + B(12, '\0') + B("\x28\x00\x00\x00", 4) + le16(5000) + le16(0) + B("\x00\xec\xff\xff", 4) + B(30, '\0');
  // This header stores each side less one in three bytes: 0x1387 is 4999, so 5000 wide, and 0x0f
  // gives 16.
  const B webp_x = "RIFF" + zero4 + "WEBPVP8X" + zero4 + zero4 + B("\x87\x13\x00", 3) + B("\x0f\x00\x00", 3) + zero4;
  // After the 0x2f byte come 14 bits of width less one and 14 bits of height less one: 4999 and 0
  // give 5000 x 1.
  const B webp_l = "RIFF" + zero4 + "WEBPVP8L" + zero4 + B("\x2f\x87\x13\x00\x00", 5) + B(6, '\0');
  const B webp = "RIFF" + zero4 + "WEBPVP8 " + zero4 + B("...\x9d\x01\x2a", 6) + le16(5000) + le16(16) + zero4;
  struct Case {
    const char* name;
    B bytes;
    int width, height;
  };
  const Case cases[] = {{"jpeg", jpeg, 5000, 16}, {"gif", gif, 5000, 16}, {"bmp", bmp, 5000, 5120},
                        {"webp-extended", webp_x, 5000, 16}, {"webp-lossless", webp_l, 5000, 1},
                        {"webp-lossy", webp, 5000, 16}};
  int decoded = 0;
  // Must never be called: its own error text would replace the expected one about 4096 pixels, and
  // the count would leave zero.
  CurlHttp http([&](const std::string&, Image&, std::string& error) {
    ++decoded;  // the worker only counts; the test reads it after the reply arrived
    error = "decoder ran";
    return false;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int w = 0, h = 0;
    ASSERT_TRUE(image_dimensions(c.bytes, w, h));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    server.route(std::string("/") + c.name, {200, c.bytes});
    auto r = fetch(http, server.url(std::string("/") + c.name), HttpKind::image);
    ASSERT_TRUE(r);
    EXPECT_NE(r->error.find("4096 pixels"), std::string::npos) << r->error;
  }
  EXPECT_EQ(decoded, 0);

  // Real encoders' files give their true sizes.
  const std::string real[] = {
      encoded_7x5([](SDL_Surface* s, SDL_RWops* rw) { return SDL_SaveBMP_RW(s, rw, 0) == 0; }),
      encoded_7x5([](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0) == 0; }),
      encoded_7x5([](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, 90) == 0; }),
  };
  for (const std::string& bytes : real) {
    ASSERT_FALSE(bytes.empty()) << SDL_GetError();
    int w = 0, h = 0;
    ASSERT_TRUE(image_dimensions(bytes, w, h)) << bytes.substr(0, 4);
    // Unequal sides, so a reader that swaps width and height fails here.
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
  }
  int w = 0, h = 0;
  EXPECT_FALSE(image_dimensions("plain words", w, h));
  // Ten bytes end right after the frame marker, before either side is stored.
  EXPECT_FALSE(image_dimensions(jpeg.substr(0, 10), w, h)) << "a cut header is not a size";
}

}  // namespace
}  // namespace corv::testing
