#include "w95_lib/blit/primitives.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The columns lo .. hi (inclusive, 64-bit so no sum can wrap) cut to the surface.
struct Span {
  int64_t first;
  int64_t last;
  bool empty() const { return first > last; }
};

Span Clip(int64_t lo, int64_t hi, int32_t size) { return {std::max<int64_t>(lo, 0), std::min<int64_t>(hi, int64_t{size} - 1)}; }

uint16_t* Row(const BlitSurface& target, int64_t y) { return target.pixels + y * target.pitch; }

void Put(const BlitSurface& target, uint16_t colour, int64_t x, int64_t y) {
  if (x >= 0 && x < target.width && y >= 0 && y < target.height) Row(target, y)[x] = colour;
}

}  // namespace

void PutPixel(const BlitSurface& target, uint16_t colour, int32_t x, int32_t y) {
  if (target.pixels == nullptr) return;
  if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(target.width) ||
      static_cast<uint32_t>(y) >= static_cast<uint32_t>(target.height))
    return;
  Row(target, y)[x] = colour;
}

void DrawRect(const BlitSurface& target, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour) {
  if (target.pixels == nullptr) return;
  const int64_t right = int64_t{x} + width - 1;
  const int64_t bottom = int64_t{y} + height - 1;
  // Only the pixels that can land inside the surface are visited.
  const Span cols = Clip(x, right, target.width);
  for (int64_t i = cols.first; i <= cols.last; ++i) {
    Put(target, colour, i, y);
    Put(target, colour, i, bottom);
  }
  const Span rows = Clip(y, bottom, target.height);
  for (int64_t j = rows.first; j <= rows.last; ++j) {
    Put(target, colour, x, j);
    Put(target, colour, right, j);
  }
}

void FillRect(const BlitSurface& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
  if (target.pixels == nullptr) return;
  const Span cols = Clip(x1, x2, target.width);
  const Span rows = Clip(y1, y2, target.height);
  if (cols.empty() || rows.empty()) return;
  for (int64_t y = rows.first; y <= rows.last; ++y) std::fill(Row(target, y) + cols.first, Row(target, y) + cols.last + 1, colour);
}

void FillRectStippled(const BlitSurface& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
  if (target.pixels == nullptr) return;
  const Span cols = Clip(x1, x2, target.width);
  const Span rows = Clip(y1, y2, target.height);
  if (cols.empty() || rows.empty()) return;
  for (int64_t y = rows.first; y <= rows.last; ++y) {
    uint16_t* line = Row(target, y);
    for (int64_t x = cols.first; x <= cols.last; ++x) {
      // The row's counter starts at 1 on column x1.
      if ((x - x1 + 1) % 4 != 0) line[x] = colour;
    }
  }
}

void FillRectGrey(const BlitSurface& target, const BlitFormat& format, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2) {
  if (target.pixels == nullptr) return;
  const Span cols = Clip(x1, x2, target.width);
  const Span rows = Clip(y1, y2, target.height);
  if (cols.empty() || rows.empty()) return;
  const unsigned greenUp = format.is555 ? format.greenShift : format.greenShift + 1;
  for (int64_t y = rows.first; y <= rows.last; ++y) {
    uint16_t* line = Row(target, y);
    for (int64_t x = cols.first; x <= cols.last; ++x) {
      const unsigned p = line[x];
      const unsigned r = (p & format.redMask) >> format.redShift;
      unsigned g = (p & format.greenMask) >> format.greenShift;
      if (!format.is555) g >>= 1;
      const unsigned b = p & format.blueMask;
      const unsigned v = (r + g + b) / 4;
      line[x] = static_cast<uint16_t>(((v << format.redShift) & format.redMask) | ((v << greenUp) & format.greenMask) |
                                      (v & format.blueMask));
    }
  }
}

namespace {

// Bresenham's walk from (x0, y0) towards (x1, y1), counted: max(dx, dy)
// steps along the major axis, the minor one stepping whenever the error
// passes the major length; the walk ends on the end point, which is not
// drawn. The minor step is taken without a branch: a line's steps follow no
// pattern a predictor could learn. Rows hands put() each pixel's address
// (every point must lie inside the surface); Points hands putAt() each
// point's coordinates.
struct LineWalk {
  int64_t x0, y0, dx, dy, sx, sy;
  bool xMajor;
  LineWalk(int32_t ax, int32_t ay, int32_t bx, int32_t by)
      : x0(ax),
        y0(ay),
        dx(std::llabs(int64_t{bx} - ax)),
        dy(std::llabs(int64_t{by} - ay)),
        sx(bx > ax ? 1 : -1),
        sy(by > ay ? 1 : -1),
        xMajor(dx >= dy) {}

  // visit() at each point, then advance(whether the minor axis steps too).
  template <class Visit, class Advance>
  void Steps(Visit visit, Advance advance) const {
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int64_t acc = minor;
    for (int64_t i = 0; i < major; ++i) {
      visit();
      acc += minor;
      const bool step = acc >= major;
      acc -= step ? major : 0;
      advance(step);
    }
  }

  template <class Put>
  void Rows(const BlitSurface& target, Put put) const {
    uint16_t* p = Row(target, y0) + x0;
    const ptrdiff_t majorStep = xMajor ? sx : sy * target.pitch, minorStep = xMajor ? sy * target.pitch : sx;
    Steps([&] { put(p); }, [&](bool step) { p += majorStep + (step ? minorStep : 0); });
  }

  template <class PutAt>
  void Points(PutAt putAt) const {
    int64_t x = x0, y = y0;
    int64_t& along = xMajor ? x : y;
    int64_t& across = xMajor ? y : x;
    const int64_t alongStep = xMajor ? sx : sy, acrossStep = xMajor ? sy : sx;
    Steps([&] { putAt(x, y); },
          [&](bool step) {
            along += alongStep;
            across += step ? acrossStep : 0;
          });
  }
};

bool Inside(const BlitSurface& target, int64_t x, int64_t y) {
  return x >= 0 && x < target.width && y >= 0 && y < target.height;
}

}  // namespace

void DrawLine(const BlitSurface& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
  if (target.pixels == nullptr) return;
  const LineWalk walk(x0, y0, x1, y1);
  if (Inside(target, x0, y0) && Inside(target, x1, y1))  // every point lies between the ends
    walk.Rows(target, [colour](uint16_t* p) { *p = colour; });
  else
    walk.Points([&](int64_t x, int64_t y) { Put(target, colour, x, y); });
}

void DrawLineBand(const BlitSurface& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool shiftY,
                  std::span<const LineCopy> copies) {
  if (target.pixels == nullptr || copies.empty()) return;
  const LineWalk walk(x0, y0, x1, y1);
  if (walk.xMajor != shiftY) {
    // Moved along the major axis the copies can overlap: each is drawn whole
    // in its turn.
    for (const LineCopy& c : copies) {
      const int32_t mx = shiftY ? 0 : c.shift, my = shiftY ? c.shift : 0;
      DrawLine(target, x0 + mx, y0 + my, x1 + mx, y1 + my, c.colour);
    }
    return;
  }
  // Across the major axis each copy has its own pixel at every step (or the
  // same one as a copy with the same shift, drawn before it): one walk
  // draws them all, in their order at every step.
  int32_t low = 0, high = 0;
  for (const LineCopy& c : copies) low = std::min(low, c.shift), high = std::max(high, c.shift);
  const auto bandInside = [&](int64_t x, int64_t y) {
    return shiftY ? Inside(target, x, y + low) && Inside(target, x, y + high)
                  : Inside(target, x + low, y) && Inside(target, x + high, y);
  };
  if (bandInside(x0, y0) && bandInside(x1, y1)) {
    const ptrdiff_t unit = shiftY ? target.pitch : 1;
    walk.Rows(target, [&](uint16_t* p) {
      for (const LineCopy& c : copies) p[c.shift * unit] = c.colour;
    });
  } else {
    walk.Points([&](int64_t x, int64_t y) {
      for (const LineCopy& c : copies) Put(target, c.colour, shiftY ? x : x + c.shift, shiftY ? y + c.shift : y);
    });
  }
}

void TintCell(const BlitSurface& target, int32_t x, int32_t y, uint16_t mask) {
  if (target.pixels == nullptr) return;
  const Span cols = Clip(x, int64_t{x} + 31, target.width);
  const Span rows = Clip(y, int64_t{y} + 31, target.height);
  if (cols.empty() || rows.empty()) return;
  for (int64_t j = rows.first; j <= rows.last; ++j) {
    uint16_t* line = Row(target, j);
    for (int64_t i = cols.first; i <= cols.last; ++i) line[i] = static_cast<uint16_t>(line[i] | mask);
  }
}
