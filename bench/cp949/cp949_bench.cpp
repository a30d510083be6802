// CP949 <-> UTF-8 over 1 MiB of mixed text, against glibc's iconv on the same
// bytes. vs_ref = iconv's time / our time, both measured in this run.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp949/cp949.h"

namespace {

// Generates a fixed CP949 text and converts it in both directions with plat::cp949 and with iconv.
// Each benchmark first requires the two outputs to be equal, then gets vs_ref from its own
// interleaved runs. The state loop that follows times our converter alone, for the reported time
// and byte rate.
constexpr size_t kTextSize = size_t{1} << 20;

// Game-like text: ASCII words and punctuation, Hangul (mostly KS X 1001, some
// of the extension area), some hanja and symbols. Built from a fixed seed.
std::string MakeMixedText() {
  uint32_t state = 12345;
  auto next = [&state](uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are dropped
    // before the modulo. The result lies in 0 to bound - 1, and bound must not be 0.
    return (state >> 8) % bound;
  };
  // Both bounds are inclusive. The ranges also cover pairs with no character, so it draws again
  // until one decodes as a valid two-byte character; a range without any would loop forever.
  auto pick_pair = [&](unsigned lead_lo, unsigned lead_hi, unsigned trail_lo, unsigned trail_hi) {
    for (;;) {
      const std::string pair = {static_cast<char>(lead_lo + next(lead_hi - lead_lo + 1)),
                                static_cast<char>(trail_lo + next(trail_hi - trail_lo + 1))};
      const plat::cp949::Decoded d = plat::cp949::DecodeOne(pair);
      if (d.valid && d.length == 2) return pair;
    }
  };
  std::string text;
  text.reserve(kTextSize);
  while (true) {
    std::string word;
    const uint32_t kind = next(100);
    // The limits are cumulative, so of 100 words about 40 are ASCII, 45 Hangul, 8 hanja, 4 symbols
    // and 3 numbers.
    if (kind < 40) {  // ASCII word
      const uint32_t len = 2 + next(8);
      for (uint32_t i = 0; i < len; ++i) word += static_cast<char>('a' + next(26));
    } else if (kind < 85) {  // Hangul word
      const uint32_t len = 1 + next(4);
      for (uint32_t i = 0; i < len; ++i) {
        // About one syllable in ten comes from the extension area, whose trail bytes here stay
        // below 0xA1.
        word += next(10) == 0 ? pick_pair(0x81, 0xC6, 0x41, 0xA0) : pick_pair(0xB0, 0xC8, 0xA1, 0xFE);
      }
    } else if (kind < 93) {  // hanja
      const uint32_t len = 1 + next(3);
      for (uint32_t i = 0; i < len; ++i) word += pick_pair(0xCA, 0xFD, 0xA1, 0xFE);
    } else if (kind < 97) {  // symbols
      word += pick_pair(0xA1, 0xA2, 0xA1, 0xFE);
    } else {  // digits and punctuation
      word += std::to_string(next(10000));
      word += next(2) ? "." : ",";
    }
    word += next(12) == 0 ? "\r\n" : " ";
    // A word that does not fit whole is left out, so no two-byte character is cut at the end;
    // spaces fill the rest.
    if (text.size() + word.size() > kTextSize) break;
    text += word;
  }
  text.resize(kTextSize, ' ');
  return text;
}

// iconv over the whole input into a buffer large enough for any output.
class IconvRef {
 public:
  IconvRef(const char* to, const char* from, size_t out_capacity)
      : cd_(iconv_open(to, from)), out_(out_capacity) {}
  ~IconvRef() {
    if (ok()) iconv_close(cd_);
  }
  IconvRef(const IconvRef&) = delete;
  IconvRef& operator=(const IconvRef&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The view points into out_ and holds only until the next call, which overwrites it.
  std::string_view Convert(const std::string& in) {
    // Null arguments put the descriptor back in its initial state, so no call depends on the one
    // before.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* ip = const_cast<char*>(in.data());
    size_t il = in.size();
    char* op = out_.data();
    size_t ol = out_.size();
    iconv(cd_, &ip, &il, &op, &ol);
    return {out_.data(), static_cast<size_t>(op - out_.data())};
  }

 private:
  iconv_t cd_;
  std::vector<char> out_;
};

// Fastest of several interleaved runs of each, in seconds.
template <typename Ours, typename Ref>
double RefOverOurs(Ours ours, Ref ref) {
  using Clock = std::chrono::steady_clock;
  // The minimum is the round least disturbed by other load. With bests of 2 ms for the reference
  // and 1 ms for ours the result is 2, so above 1 means ours is faster.
  double best_ours = 1e30, best_ref = 1e30;
  for (int round = 0; round < 15; ++round) {
    auto t0 = Clock::now();
    ref();
    auto t1 = Clock::now();
    ours();
    auto t2 = Clock::now();
    best_ref = std::min(best_ref, std::chrono::duration<double>(t1 - t0).count());
    best_ours = std::min(best_ours, std::chrono::duration<double>(t2 - t1).count());
  }
  return best_ref / best_ours;
}

void BM_Cp949ToUtf8(benchmark::State& state) {
  const std::string text = MakeMixedText();
  // A two-byte character takes at most three bytes in UTF-8, so this capacity is ample.
  IconvRef ref("UTF-8", "CP949", 3 * text.size() + 16);
  if (!ref.ok()) {
    state.SkipWithError("iconv has no CP949");
    return;
  }
  if (ref.Convert(text) != plat::cp949::ToUtf8(text)) {
    state.SkipWithError("output differs from iconv");
    return;
  }
  const double ratio = RefOverOurs(
      [&] { benchmark::DoNotOptimize(plat::cp949::ToUtf8(text)); },
      [&] { benchmark::DoNotOptimize(ref.Convert(text)); });
  for (auto _ : state) {
    std::string out = plat::cp949::ToUtf8(text);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["vs_ref"] = ratio;
}
BENCHMARK(BM_Cp949ToUtf8)->Unit(benchmark::kMicrosecond);

void BM_Cp949FromUtf8(benchmark::State& state) {
  const std::string text = plat::cp949::ToUtf8(MakeMixedText());
  // Going back, no character grows, so the input's size is enough.
  IconvRef ref("CP949", "UTF-8", text.size() + 16);
  if (!ref.ok()) {
    state.SkipWithError("iconv has no CP949");
    return;
  }
  if (ref.Convert(text) != plat::cp949::FromUtf8(text)) {
    state.SkipWithError("output differs from iconv");
    return;
  }
  const double ratio = RefOverOurs(
      [&] { benchmark::DoNotOptimize(plat::cp949::FromUtf8(text)); },
      [&] { benchmark::DoNotOptimize(ref.Convert(text)); });
  for (auto _ : state) {
    std::string out = plat::cp949::FromUtf8(text);
    benchmark::DoNotOptimize(out.data());
  }
  // These are UTF-8 input bytes, while the other direction counts CP949 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["vs_ref"] = ratio;
}
BENCHMARK(BM_Cp949FromUtf8)->Unit(benchmark::kMicrosecond);

}  // namespace
