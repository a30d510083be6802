/*
 * Asks an X server for a window's pixels and turns them into packed 8-bit RGB rows. GrabWindow
 * collects the geometry, the image bytes, the visual's masks and the server's pixel layout into a
 * ZPixmap, then leaves the checks of masks and row sizes to DecodeZPixmap. That step needs no
 * server, so it also works on bytes made by hand. As16BitPicture works on a finished picture and
 * touches neither.
 */
#include "testsupport/screen_grab.h"

#include <xcb/xcb.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace testsupport {

namespace {

// Scales by the mask's own width: for mask 0xFF00 the top value is 255 and the channel passes
// through, for a five-bit mask 31 becomes 255. The mask must not be 0, or the division has no
// divisor; DecodeZPixmap refuses such masks first.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
  const uint32_t top = (mask >> std::countr_zero(mask));
  return static_cast<uint8_t>(value * 255 / top);
}

// The visual of id `id` among the screen's depths, or null.
const xcb_visualtype_t* FindVisual(const xcb_screen_t* screen, xcb_visualid_t id) {
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem != 0; xcb_depth_next(&d))
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem != 0; xcb_visualtype_next(&v))
      if (v.data->visual_id == id) return v.data;
  return nullptr;
}

// The bits a pixel of `depth` takes in Z format, or 0.
uint32_t BitsPerPixel(const xcb_setup_t* setup, uint8_t depth) {
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem != 0; xcb_format_next(&f))
    if (f.data->depth == depth) return f.data->bits_per_pixel;
  // DecodeZPixmap accepts no width of 0, so an unlisted depth ends as no picture.
  return 0;
}

struct ConnectionCloser {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

}  // namespace

std::optional<RgbImage> DecodeZPixmap(const ZPixmap& p) {
  const uint32_t bpp = p.bitsPerPixel;
  // These limits let the loops below index without checks. The signs are tested before the casts
  // to unsigned, and the last row must be whole too, padding included: two rows of 12 bytes need
  // 24.
  if ((bpp != 24 && bpp != 32) || p.width <= 0 || p.height <= 0 || p.width > 16384 || p.height > 16384 ||
      p.redMask == 0 || p.greenMask == 0 || p.blueMask == 0 ||
      p.bytesPerLine < static_cast<uint32_t>(p.width) * (bpp / 8) ||
      uint64_t{p.bytesPerLine} * static_cast<uint64_t>(p.height) > p.bytes.size())
    return std::nullopt;
  RgbImage image{p.width, p.height, std::vector<uint8_t>(static_cast<size_t>(p.width) * p.height * 3)};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const size_t at = static_cast<size_t>(y) * p.bytesPerLine + static_cast<size_t>(x) * (bpp / 8);
      uint32_t pixel = 0;
      for (uint32_t k = 0; k < bpp / 8; ++k) {
        // Going through uint8_t stops a signed char such as 0xFF from spreading ones over the
        // upper bits.
        const uint32_t byte = static_cast<uint8_t>(p.bytes[at + k]);
        // Both orders build the same number: 00 10 20 30 shifted in from the right, or 30 20 10 00
        // placed at bits 0, 8, 16 and 24, give 0x102030.
        pixel = p.msbFirst ? (pixel << 8 | byte) : (pixel | byte << (8 * k));
      }
      uint8_t* out = &image.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
      out[0] = Channel(pixel, p.redMask);
      out[1] = Channel(pixel, p.greenMask);
      out[2] = Channel(pixel, p.blueMask);
    }
  }
  return image;
}

std::optional<RgbImage> GrabWindow(const std::string& display, uint32_t window) {
  int screenNumber = 0;
  const std::unique_ptr<xcb_connection_t, ConnectionCloser> c(xcb_connect(display.c_str(), &screenNumber));
  // xcb_connect returns an object even when it fails, so failure shows only here.
  if (xcb_connection_has_error(c.get()) != 0) return std::nullopt;
  const xcb_setup_t* setup = xcb_get_setup(c.get());
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screenNumber && screens.rem != 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) return std::nullopt;
  const xcb_screen_t* screen = screens.data;
  const xcb_drawable_t drawable = window != 0 ? window : screen->root;
  const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), drawable), nullptr), &std::free);
  if (!geometry || geometry->width == 0 || geometry->height == 0) return std::nullopt;
  const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
      xcb_get_image_reply(c.get(),
                          xcb_get_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0, 0, geometry->width,
                                        geometry->height, ~uint32_t{0}),
                          nullptr),
      &std::free);
  if (!reply) return std::nullopt;
  const xcb_visualtype_t* visual = FindVisual(screen, reply->visual);
  if (visual == nullptr) return std::nullopt;
  const int length = xcb_get_image_data_length(reply.get());
  ZPixmap pixels;
  // A view into the reply's memory, which must outlive the decoding.
  pixels.bytes = std::string_view(reinterpret_cast<const char*>(xcb_get_image_data(reply.get())),
                                  static_cast<size_t>(length));
  pixels.width = geometry->width;
  pixels.height = geometry->height;
  // The reply carries no row length, so it is derived: 256000 bytes over 200 rows make 1280 each.
  pixels.bytesPerLine = static_cast<uint32_t>(length) / geometry->height;
  pixels.bitsPerPixel = BitsPerPixel(setup, reply->depth);
  pixels.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  pixels.redMask = visual->red_mask;
  pixels.greenMask = visual->green_mask;
  pixels.blueMask = visual->blue_mask;
  return DecodeZPixmap(pixels);
}

RgbImage As16BitPicture(const RgbImage& image, bool rgb555) {
  RgbImage out = image;
  // Green's top value and its shift below must change together: 0x30 becomes 12 * 255 / 63 = 48
  // with six bits, but 6 * 255 / 31 = 49 with five.
  const uint32_t greenTop = rgb555 ? 31 : 63;
  for (size_t i = 0; i + 2 < out.rgb.size(); i += 3) {
    out.rgb[i] = static_cast<uint8_t>((out.rgb[i] >> 3) * 255 / 31);
    out.rgb[i + 1] = static_cast<uint8_t>((out.rgb[i + 1] >> (rgb555 ? 3 : 2)) * 255 / greenTop);
    out.rgb[i + 2] = static_cast<uint8_t>((out.rgb[i + 2] >> 3) * 255 / 31);
  }
  return out;
}

}  // namespace testsupport
