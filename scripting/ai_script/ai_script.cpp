#include "scripting/ai_script/ai_script.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "scripting/ai_script/ai_script_keywords.h"
#include "w95_lib/archive/archive_reader.h"

AiCompiledScript gAiScripts[AI_PLAYERS];

namespace {

// A command line as pass 0 read it: its number, the command and numbers, and
// where its label token lies in the text (length 0: no label).
struct ParsedLine {
  int32_t number = 0;
  int32_t command = 0;
  int32_t args[8] = {};
  uint32_t labelAt = 0;
  uint32_t labelLength = 0;
};

// One bit a byte of a script text: bytes of tokens (neither a blank, comma
// or tab nor a line end), where tokens start and end, where a line's tokens
// stop (CR, LF or NUL, which cuts a line short) and where lines break (CR or
// LF). The bits past the text's end are stops and breaks, so every search
// ends. Found 16 bytes at a time, a line's tokens are read from the bits
// rather than byte by byte: every line of every script passes here.
struct TextBits {
  std::vector<uint64_t> starts, ends, stops, breaks;

  void Build(std::string_view text);
  // The first set bit of `bits` at or after `at`.
  static size_t Next(const std::vector<uint64_t>& bits, size_t at) {
    size_t word = at >> 6;
    uint64_t w = bits[word] & (~uint64_t{0} << (at & 63));
    while (w == 0) w = bits[++word];
    return word * 64 + static_cast<size_t>(__builtin_ctzll(w));
  }
};

// The class bits of 16 bytes: token bytes, stops and breaks.
void ClassBits(const char* p, uint32_t& token, uint32_t& stop, uint32_t& brk) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i sep = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8(','))),
                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
  const __m128i br = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  const __m128i st = _mm_or_si128(br, _mm_cmpeq_epi8(v, _mm_setzero_si128()));
  brk = static_cast<uint32_t>(_mm_movemask_epi8(br));
  stop = static_cast<uint32_t>(_mm_movemask_epi8(st));
  token = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(sep, st))) & 0xFFFFu;
#else
  token = stop = brk = 0;
  for (uint32_t i = 0; i < 16; ++i) {
    const char c = p[i];
    const bool b = c == '\r' || c == '\n', s = b || c == '\0';
    brk |= uint32_t{b} << i;
    stop |= uint32_t{s} << i;
    token |= uint32_t{!s && c != ' ' && c != ',' && c != '\t'} << i;
  }
#endif
}

void TextBits::Build(std::string_view text) {
  // One word more than the text needs, so the bit at the text's end exists.
  const size_t words = text.size() / 64 + 1;
  starts.assign(words, 0);
  ends.assign(words, 0);
  stops.assign(words, 0);
  breaks.assign(words, 0);
  uint64_t previous = 0;  // the token bit of the byte before the word
  for (size_t word = 0; word < words; ++word) {
    uint64_t token = 0, stop = 0, brk = 0;
    for (size_t piece = 0; piece < 4; ++piece) {
      const size_t at = word * 64 + piece * 16;
      char padded[16];
      const char* p = text.data() + at;
      if (at + 16 > text.size()) {
        // Past the end every byte breaks a line.
        std::memset(padded, '\n', sizeof padded);
        if (at < text.size()) std::memcpy(padded, p, text.size() - at);
        p = padded;
      }
      uint32_t t, s, b;
      ClassBits(p, t, s, b);
      token |= uint64_t{t} << (piece * 16);
      stop |= uint64_t{s} << (piece * 16);
      brk |= uint64_t{b} << (piece * 16);
    }
    const uint64_t before = (token << 1) | previous;
    starts[word] = token & ~before;
    ends[word] = ~token & before;
    stops[word] = stop;
    breaks[word] = brk;
    previous = token >> 63;
  }
}

// The tokens of a line, split at runs of blanks, commas and tabs; tokens
// after the most any keyword reads (itself, a label and eight numbers) are
// never looked at.
// Only the first `count` entries are set: the arrays are left unfilled, as
// every line makes one.
struct LineTokens {
  static constexpr size_t kMost = 10;
  const char* text;
  uint32_t start[kMost];
  uint32_t length[kMost];
  size_t count;
  std::string_view operator[](size_t i) const { return {text + start[i], length[i]}; }
};

// The tokens of the line from `from` to its stop `stop`, a word of bits at a
// time: the k-th start found pairs with the k-th end.
LineTokens Tokens(const TextBits& bits, std::string_view text, size_t from, size_t stop) {
  LineTokens out;
  out.text = text.data();
  out.count = 0;
  size_t ended = 0;
  const size_t first = from >> 6, last = stop >> 6;
  for (size_t word = first; word <= last; ++word) {
    // The bits from `from` up to and with `stop` (a stop is never a start).
    uint64_t range = word == first ? ~uint64_t{0} << (from & 63) : ~uint64_t{0};
    if (word == last) range &= (uint64_t{2} << (stop & 63)) - 1;
    const size_t base = word * 64;
    for (uint64_t s = bits.starts[word] & range; s != 0 && out.count < LineTokens::kMost; s &= s - 1)
      out.start[out.count++] = static_cast<uint32_t>(base + static_cast<size_t>(__builtin_ctzll(s)));
    for (uint64_t e = bits.ends[word] & range; e != 0 && ended < out.count; e &= e - 1, ++ended)
      out.length[ended] = static_cast<uint32_t>(base + static_cast<size_t>(__builtin_ctzll(e))) - out.start[ended];
  }
  return out;
}

// The compiler's working state: the player being compiled, the pass, the
// label table of the script and the reason the last line failed.
struct Compiler {
  int player = 0;
  int pass = 0;
  std::array<AiScriptLabel, AI_LABEL_CAPACITY> labels{};
  int labelCount = 0;
  // The labels by name for pass 1's lookups; the first of equal names wins.
  std::unordered_map<std::string_view, int32_t> labelIndex;
  std::string reason;
  std::vector<AiScriptFault> faults;
  // Pass 0's text and its compiled command lines: when pass 1 reads the same
  // text (it reads the member again) it only resolves the labels and emits.
  std::string pass0Text;
  std::vector<ParsedLine> pass0Lines;
  std::vector<std::string> pass0Reasons;  // of the lines that fail in both passes, in order
  TextBits bits;  // of the text being read
};
Compiler gCompiler;

AiCompiledScript& Current() { return gAiScripts[gCompiler.player]; }

// Eight characters with 'a'-'z' made upper case, the rest as they are.
uint64_t UpperWord(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t low7 = w & ~kHigh;
  const uint64_t atLeastA = low7 + (0x80 - 'a') * kOnes;      // high bit: >= 'a'
  const uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * kOnes;    // high bit: > 'z'
  const uint64_t lower = atLeastA & ~aboveZ & ~w & kHigh;     // and below 0x80
  return w - (lower >> 2);
}

// An upper-case copy of at most `N` - 1 characters, NUL-terminated. Written
// a word at a time (the last word overlapping the one before), so the
// keyword hash that reads the copy's first and last words reads them whole.
template <size_t N>
std::string_view UpperInto(std::string_view s, char (&out)[N]) {
  const size_t n = std::min(s.size(), N - 1);
  if (n >= 8) {
    for (size_t i = 0;; i += 8) {
      const size_t at = std::min(i, n - 8);
      uint64_t w;
      std::memcpy(&w, s.data() + at, 8);
      w = UpperWord(w);
      std::memcpy(out + at, &w, 8);
      if (at == n - 8) break;
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      const char c = s[i];
      out[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  out[n] = '\0';
  return {out, n};
}

// Decimal with an optional sign; reading stops at the first non-digit.
// The value wraps as a 32-bit word, as the scripts' numbers always have.
int32_t ReadNumber(std::string_view token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
  uint32_t value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) value = value * 10u + uint32_t(token[i] - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

bool Fail(std::string reason) {
  gCompiler.reason = std::move(reason);
  return false;
}

void Emit(const AiScriptRecord& record) {
  AiCompiledScript& script = Current();
  if (gCompiler.pass == 1 && script.count >= 0 && static_cast<size_t>(script.count) < script.records.size())
    script.records[script.count] = record;
  ++script.count;
}

// Notes a fault once per line: a line failing in both passes is reported once.
void NoteFault(int32_t line) {
  for (const AiScriptFault& f : gCompiler.faults)
    if (f.line == line) return;
  gCompiler.faults.push_back({line, gCompiler.reason});
}

}  // namespace

const std::vector<AiScriptFault>& AiCompileFaults() { return gCompiler.faults; }

void AiScriptsReset() {
  for (AiCompiledScript& s : gAiScripts) s = AiCompiledScript{};
  gCompiler = Compiler{};
}

void AiEmitRecord(int32_t command, int32_t a, int32_t b, int32_t c) {
  AiScriptRecord r{};
  r.command = command;
  r.args[0] = a;
  r.args[1] = b;
  r.args[2] = c;
  Emit(r);
}

void AiEmitRecord8(int32_t command, const int32_t (&args)[8]) {
  AiScriptRecord r{};
  r.command = command;
  std::memcpy(r.args, args, sizeof r.args);
  Emit(r);
}

bool AiAddLabel(std::string_view token, int32_t record) {
  if (gCompiler.pass != 0) return true;
  if (gCompiler.labelCount >= AI_LABEL_CAPACITY) return false;
  AiScriptLabel& label = gCompiler.labels[gCompiler.labelCount++];
  label = AiScriptLabel{};
  UpperInto(token, label.name);
  label.record = record;
  return true;
}

int32_t AiFindLabel(std::string_view token) {
  if (gCompiler.pass == 0) return 0;
  char name[AI_LABEL_NAME_BYTES];
  const auto found = gCompiler.labelIndex.find(UpperInto(token, name));
  return found == gCompiler.labelIndex.end() ? -1 : found->second;
}

namespace {

// Reads a line as far as its label lookup: the command, its numbers and its
// label token. Blank and note lines leave `out.command` at -1, label lines
// at -2.
bool ReadLine(size_t length, const LineTokens& tokens, ParsedLine& out, std::string_view& label) {
  out.command = -1;
  if (length > static_cast<size_t>(AI_LINE_CAPACITY))
    return Fail("the line is longer than " + std::to_string(AI_LINE_CAPACITY) + " characters");
  if (tokens.count == 0 || tokens[0][0] == ';') return true;

  if (tokens[0][0] == ':') {
    out.command = -2;
    if (!AiAddLabel(tokens[0].substr(1), Current().count))
      return Fail("more than " + std::to_string(AI_LABEL_CAPACITY) + " labels");
    return true;
  }

  char upper[64];
  const int32_t command = tokens[0].size() < sizeof upper ? AiFindKeyword(UpperInto(tokens[0], upper)) : -1;
  if (command < 0) return Fail("unknown keyword \"" + std::string(tokens[0]) + "\"");

  // The argument forms: how many numbers, and whether a label comes first.
  const AiArgKind kind = gAiScriptCommands[command].kind;
  const bool hasLabel = kind == AI_ARGS_LABEL || kind == AI_ARGS_LABEL_NUMBER || kind == AI_ARGS_LABEL_TWO_NUMBERS;
  size_t numbers = 0;
  switch (kind) {
    case AI_ARGS_NONE: case AI_ARGS_LABEL: numbers = 0; break;
    case AI_ARGS_NUMBER: case AI_ARGS_LABEL_NUMBER: numbers = 1; break;
    case AI_ARGS_TWO_NUMBERS: case AI_ARGS_LABEL_TWO_NUMBERS: numbers = 2; break;
    case AI_ARGS_THREE_NUMBERS: numbers = 3; break;
    case AI_ARGS_EIGHT_NUMBERS: numbers = 8; break;
  }
  const size_t wanted = numbers + (hasLabel ? 1 : 0);
  if (tokens.count < 1 + wanted)
    return Fail(std::string(gAiScriptCommands[command].keyword) + " needs " + std::to_string(wanted) + " argument" +
                (wanted == 1 ? "" : "s"));

  out.command = command;
  label = hasLabel ? tokens[1] : std::string_view{};
  for (size_t i = 0, at = hasLabel ? 1 : 0; i < numbers; ++i, ++at) out.args[at] = ReadNumber(tokens[1 + at]);
  return true;
}

// Looks the line's label up and emits its record.
bool FinishLine(ParsedLine& line, std::string_view label) {
  if (!label.empty()) {
    line.args[0] = AiFindLabel(label);
    if (line.args[0] < 0) return Fail("label \"" + std::string(label) + "\" is not defined");
  }
  if (gAiScriptCommands[line.command].kind == AI_ARGS_EIGHT_NUMBERS)
    AiEmitRecord8(line.command, line.args);
  else
    AiEmitRecord(line.command, line.args[0], line.args[1], line.args[2]);
  return true;
}

}  // namespace

bool ParseAiScriptLine(std::string_view line) {
  TextBits bits;
  bits.Build(line);
  ParsedLine parsed;
  std::string_view label;
  const size_t stop = TextBits::Next(bits.stops, 0);
  if (!ReadLine(stop, Tokens(bits, line, 0, stop), parsed, label)) return false;
  return parsed.command < 0 || FinishLine(parsed, label);
}

bool AiCompilePass(std::string_view text, int pass) {
  gCompiler.pass = pass;
  AiCompiledScript& script = Current();
  if (pass == 1) {
    // The fresh array is zeroed: what a record leaves unwritten reads 0.
    script.records.assign(static_cast<size_t>(std::max(script.count, 0)), AiScriptRecord{});
    gCompiler.labelIndex.clear();
    for (int i = 0; i < gCompiler.labelCount; ++i) {
      const AiScriptLabel& label = gCompiler.labels[i];
      gCompiler.labelIndex.emplace(std::string_view(label.name), label.record);
    }
  } else {
    gCompiler.labelCount = 0;
  }
  script.count = 0;

  // Pass 1 over pass 0's text replays pass 0's command lines: the lines that
  // failed fail again (but for a label over the capacity, which pass 1 does
  // not add), and the rest only need their labels and records.
  if (pass == 1 && text == gCompiler.pass0Text) {
    bool ok = true;
    size_t reason = 0;
    for (ParsedLine& line : gCompiler.pass0Lines) {
      const std::string_view label = text.substr(line.labelAt, line.labelLength);
      if (line.command >= 0 ? FinishLine(line, label) : (gCompiler.reason = gCompiler.pass0Reasons[reason++], false))
        continue;
      ok = false;
      NoteFault(line.number);
    }
    return ok;
  }
  if (pass == 0) {
    gCompiler.pass0Text.assign(text);
    gCompiler.pass0Lines.clear();
    gCompiler.pass0Reasons.clear();
  }

  // Lines end at CR, LF or CR LF; line numbers count every line, blank ones
  // too. A NUL ends what the line says; the line goes on to its break.
  TextBits& bits = gCompiler.bits;
  bits.Build(text);
  bool ok = true;
  int32_t number = 1;
  size_t i = 0;
  while (i < text.size()) {
    const size_t stop = TextBits::Next(bits.stops, i);
    size_t end = stop < text.size() && text[stop] == '\0' ? TextBits::Next(bits.breaks, stop) : stop;
    ParsedLine parsed;
    parsed.number = number;
    std::string_view label;
    const bool read = ReadLine(stop - i, Tokens(bits, text, i, stop), parsed, label);
    if (!read || (parsed.command >= 0 && !FinishLine(parsed, label))) {
      ok = false;
      NoteFault(number);
    }
    if (pass == 0 && (read ? parsed.command >= 0 : parsed.command != -2)) {
      parsed.labelAt = static_cast<uint32_t>(label.empty() ? 0 : label.data() - text.data());
      parsed.labelLength = static_cast<uint32_t>(label.size());
      if (!read) {
        parsed.command = -1;
        gCompiler.pass0Reasons.push_back(gCompiler.reason);
      }
      gCompiler.pass0Lines.push_back(parsed);
    }
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    i = end + 1;
    ++number;
  }
  return ok;
}

bool AiCompileText(std::string_view text, int player) {
  gCompiler.player = player;
  gCompiler.faults.clear();
  const bool first = AiCompilePass(text, 0);
  const bool second = AiCompilePass(text, 1);
  std::sort(gCompiler.faults.begin(), gCompiler.faults.end(),
            [](const AiScriptFault& a, const AiScriptFault& b) { return a.line < b.line; });
  return first && second;
}

bool AiCompileScript(std::string_view archivePath, uint32_t member, int player) {
  gCompiler.player = player;
  gCompiler.faults.clear();
  // The member is read once for each pass: the first pass's record count
  // sizes the array that the second fills.
  bool ok = true;
  for (int pass = 0; pass < 2; ++pass) {
    const std::unique_ptr<uint8_t[]> text = ArchiveLoadEntryAlloc(archivePath, member, 4);
    if (!text) {
      // Nothing was compiled: the player is left no records, so a run that
      // goes on after a failed load ends instead of running the old script
      // (and its failing load) again from its first record.
      Current().records.clear();
      Current().count = 0;
      gCompiler.faults.push_back({0, "the member cannot be read"});
      return false;
    }
    const std::string_view view(reinterpret_cast<const char*>(text.get()), gArchiveReader.Entry().unpackedSize);
    ok = AiCompilePass(view, pass) && ok;
  }
  std::sort(gCompiler.faults.begin(), gCompiler.faults.end(),
            [](const AiScriptFault& a, const AiScriptFault& b) { return a.line < b.line; });
  return ok;
}
