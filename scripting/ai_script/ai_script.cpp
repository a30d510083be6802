#include "scripting/ai_script/ai_script.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "scripting/ai_script/ai_script_keywords.h"
#include "w95_lib/archive/archive_reader.h"

AiCompiledScript gAiScripts[AI_PLAYERS];

namespace {

// A script text copied with line breaks after it, to a whole number of
// 64-byte blocks and at least 64 bytes past its end: every block of the line
// bits, every 32-byte key load and every 8-byte number load from a token
// stays inside, and the text's last line ends at a break.
struct PaddedText {
  static constexpr size_t kPad = 64;
  std::vector<char> bytes;
  size_t size = 0;  // of the text
  void Assign(std::string_view text) {
    size = text.size();
    bytes.resize((size + kPad + 63) / 64 * 64);
    std::memcpy(bytes.data(), text.data(), size);
    std::memset(bytes.data() + size, '\n', bytes.size() - size);
  }
  std::string_view View() const { return {bytes.data(), size}; }
};

// One bit a byte of a padded text: the edges of tokens (runs of bytes that
// are neither a blank, comma or tab nor a line stop: the first byte of each
// and the byte after it) and where a line's tokens stop (CR, LF or NUL,
// which cuts a line short). Found 16 bytes at a time, a line's tokens are
// read from the bits 64 at a time rather than byte by byte: every line of
// every script passes here.
struct TextBits {
  std::vector<uint64_t> edges, stops;  // a zero word after the text's

  void Build(const PaddedText& text);
  // The 64 bits of `bits` from bit `at`.
  static uint64_t Window(const std::vector<uint64_t>& bits, size_t at) {
    const size_t word = at >> 6;
    const unsigned shift = at & 63;
    return (bits[word] >> shift) | ((bits[word + 1] << 1) << (63 - shift));
  }
};

// The class bits of 16 bytes: token bytes and stops.
void ClassBits(const char* p, uint32_t& token, uint32_t& stop) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i sep = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8(','))),
                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
  const __m128i st = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                  _mm_cmpeq_epi8(v, _mm_setzero_si128()));
  stop = static_cast<uint32_t>(_mm_movemask_epi8(st));
  token = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(sep, st))) & 0xFFFFu;
#else
  token = stop = 0;
  for (uint32_t i = 0; i < 16; ++i) {
    const char c = p[i];
    const bool s = c == '\r' || c == '\n' || c == '\0';
    stop |= uint32_t{s} << i;
    token |= uint32_t{!s && c != ' ' && c != ',' && c != '\t'} << i;
  }
#endif
}

void TextBits::Build(const PaddedText& text) {
  const size_t words = text.bytes.size() / 64;
  edges.resize(words + 1);
  stops.resize(words + 1);
  uint64_t previous = 0;  // the token bit of the byte before the word
  for (size_t word = 0; word < words; ++word) {
    uint64_t token = 0, stop = 0;
    for (size_t piece = 0; piece < 4; ++piece) {
      uint32_t t, s;
      ClassBits(text.bytes.data() + word * 64 + piece * 16, t, s);
      token |= uint64_t{t} << (piece * 16);
      stop |= uint64_t{s} << (piece * 16);
    }
    edges[word] = token ^ ((token << 1) | previous);
    stops[word] = stop;
    previous = token >> 63;
  }
  edges[words] = stops[words] = 0;
}

// The tokens of a line, split at runs of blanks, commas and tabs, as the
// bits of their edges in the line's first 256 bytes (all that a line within
// AI_LINE_CAPACITY holds): a token's start and the byte after it, so the set
// bits pair up in order. Next takes them in order: a line's tokens after
// those its keyword reads are never looked at.
struct LineTokens {
  static constexpr size_t kWords = 4;
  static constexpr size_t kNone = 64 * kWords;  // where no more edges are
  const char* text;  // the line's first byte
  size_t stop;       // where the line's tokens stop, from its first byte
  uint64_t edges[kWords + 1];  // the last full, so every search for an edge stops
};

// Takes a line's tokens in order. Made where it is used, from fields read a
// word at a time, so it lives in registers.
struct TokenCursor {
  const LineTokens& line;
  size_t word = 0;                // where the next edge is looked for
  uint64_t left = line.edges[0];  // the edges of that word not yet taken

  // The place of the next edge; kNone or past it when none is left.
  size_t TakeEdge() {
    while (left == 0) left = line.edges[++word];
    const size_t at = 64 * word + static_cast<size_t>(__builtin_ctzll(left));
    left &= left - 1;
    return at;
  }

  // The next token's start and end; the start is kNone or past it when none
  // is left, and the end at most kNone (where the end of a token of a line
  // too long to read may lie).
  void Next(size_t& start, size_t& end) {
    start = TakeEdge();
    end = std::min(TakeEdge(), LineTokens::kNone);
  }
};

// The tokens of the line from `from` up to its stop, 64 bytes at a time
// (one block for every line but the longest).
[[gnu::always_inline]] inline LineTokens Tokens(const TextBits& bits, const PaddedText& text, size_t from) {
  LineTokens out;
  out.text = text.bytes.data() + from;
  out.edges[1] = out.edges[2] = out.edges[3] = 0;
  out.edges[LineTokens::kWords] = ~uint64_t{0};
  for (size_t k = 0;; ++k) {
    const size_t at = from + 64 * k;
    const uint64_t stop = TextBits::Window(bits.stops, at);
    const uint64_t upTo = stop != 0 ? stop ^ (stop - 1) : ~uint64_t{0};  // bits up to and with the stop
    if (k < LineTokens::kWords) out.edges[k] = TextBits::Window(bits.edges, at) & upTo;
    if (stop != 0) {
      out.stop = 64 * k + static_cast<size_t>(__builtin_ctzll(stop));
      return out;
    }
  }
}

// The compiler's working state: the player being compiled, the pass, the
// label table of the script and the reason the last line failed.
struct Compiler {
  int player = 0;
  int pass = 0;
  std::array<AiScriptLabel, AI_LABEL_CAPACITY> labels{};
  int labelCount = 0;
  // The labels by key for pass 1's lookups, open-addressed (-1: free); the
  // first of equal names wins.
  static constexpr uint32_t kLabelSlots = 256;
  std::array<int16_t, kLabelSlots> labelSlot = [] {
    std::array<int16_t, kLabelSlots> free;
    free.fill(-1);
    return free;
  }();
  AiNameKey labelKey[AI_LABEL_CAPACITY];
  std::string reason;
  std::vector<AiScriptFault> faults;
  // Pass 0's text, the records its command lines emit (label arguments not
  // yet resolved), their label arguments in line order, and whether a command
  // line failed: when pass 1 reads the same text (it reads the member again)
  // it only resolves those labels and copies the records.
  struct LabelUse {
    int32_t record;  // among pass 0's records
    int32_t line;
    AiNameKey key;
    uint32_t at, length;  // the token in the text
    int32_t target;       // what pass 1 resolved, -1: undefined
  };
  PaddedText pass0Text;
  std::vector<AiScriptRecord> pass0Records;
  std::vector<LabelUse> pass0Labels;
  bool pass0CommandFailed = false;
  bool pass0Kept = false;  // whether the above are pass 0's, not yet taken by pass 1
  PaddedText otherText;  // what the other passes and single lines read
  TextBits bits;         // of the text being read
};
Compiler gCompiler;

AiCompiledScript& Current() { return gAiScripts[gCompiler.player]; }

// Decimal with an optional sign at `p` in a padded text (a token, so a
// non-digit follows it); reading stops at the first non-digit. The value
// wraps as a 32-bit word, as the scripts' numbers always have. Up to seven
// digits are read together from one word.
int32_t ReadNumber(const char* p) {
  using ai_name_key::Load64;
  const bool negative = *p == '-';
  p += *p == '-' || *p == '+';
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t w = Load64(p);
  // Non-zero bytes: not '0'-'9' (high nibble not 3, or low nibble above 9).
  const uint64_t notDigit = ((w & 0xF0 * kOnes) ^ 0x30 * kOnes) | (((w & 0x0F * kOnes) + 0x06 * kOnes) & 0xF0 * kOnes);
  uint32_t value = 0;
  if (notDigit != 0) {
    const unsigned digits = static_cast<unsigned>(__builtin_ctzll(notDigit)) / 8;
    if (digits != 0) {
      // The digits to the word's top, as eight with leading zeros, then
      // summed in pairs, fours and the eight.
      uint64_t v = (w & 0x0F * kOnes) << (64 - 8 * digits);
      v = (v * 2561) >> 8;
      v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
      value = static_cast<uint32_t>(((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32);
    }
  } else {
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + uint32_t(*p - '0');
  }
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

// The record of the label of upper-case key `key`, or -1.
int32_t FindLabelKey(const AiNameKey& key) {
  for (uint32_t at = AiNameKeyHash(key) % Compiler::kLabelSlots;; at = (at + 1) % Compiler::kLabelSlots) {
    const int16_t i = gCompiler.labelSlot[at];
    if (i < 0) return -1;
    if (gCompiler.labelKey[static_cast<size_t>(i)] == key) return gCompiler.labels[static_cast<size_t>(i)].record;
  }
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
  const AiNameKey key = AiNameKeyOf(token, true);
  static_assert(sizeof key.words == sizeof label.name);
  std::memcpy(label.name, key.words, sizeof label.name);
  label.record = record;
  return true;
}

int32_t AiFindLabel(std::string_view token) {
  if (gCompiler.pass == 0) return 0;
  return FindLabelKey(AiNameKeyOf(token, true));
}

namespace {

// Reads a line as far as its label lookup: the command and its numbers into
// `out`, and its label token. Blank and note lines leave `out.command` at
// -1, label lines at -2.
bool ReadLine(size_t length, const LineTokens& line, AiScriptRecord& out, std::string_view& label) {
  out.command = -1;
  if (length > static_cast<size_t>(AI_LINE_CAPACITY))
    return Fail("the line is longer than " + std::to_string(AI_LINE_CAPACITY) + " characters");
  TokenCursor tokens{line};
  size_t start, end;
  tokens.Next(start, end);
  if (start >= LineTokens::kNone || line.text[start] == ';') return true;
  const std::string_view first(line.text + start, end - start);

  if (first[0] == ':') {
    out.command = -2;
    if (!AiAddLabel(first.substr(1), Current().count))
      return Fail("more than " + std::to_string(AI_LABEL_CAPACITY) + " labels");
    return true;
  }

  const int32_t command =
      first.size() <= AI_NAME_KEY_MOST ? AiFindKeywordKey(AiNameKeyAt(first.data(), first.size(), true)) : -1;
  if (command < 0) return Fail("unknown keyword \"" + std::string(first) + "\"");

  // The argument forms, by kind: how many numbers, and whether a label
  // comes first.
  static constexpr uint8_t kNumbers[8] = {0, 1, 2, 3, 0, 1, 2, 8};
  static constexpr bool kHasLabel[8] = {false, false, false, false, true, true, true, false};
  const AiArgKind kind = gAiScriptCommands[command].kind;
  const size_t hasLabel = kHasLabel[kind] ? 1 : 0;
  const size_t numbers = kNumbers[kind];
  const size_t wanted = numbers + hasLabel;

  // The argument tokens; a line with fewer fails, the tokens after them
  // are never looked at.
  const char* at[8];
  size_t labelLength = 0;
  for (size_t k = 0; k < wanted; ++k) {
    tokens.Next(start, end);
    if (start >= LineTokens::kNone)
      return Fail(std::string(gAiScriptCommands[command].keyword) + " needs " + std::to_string(wanted) + " argument" +
                  (wanted == 1 ? "" : "s"));
    at[k] = line.text + start;
    labelLength = k == 0 ? end - start : labelLength;
  }

  out.command = command;
  label = hasLabel ? std::string_view(at[0], labelLength) : std::string_view{};
  for (size_t k = hasLabel; k < wanted; ++k) out.args[k] = ReadNumber(at[k]);
  return true;
}

bool LabelUndefined(std::string_view label) { return Fail("label \"" + std::string(label) + "\" is not defined"); }

// Looks the line's label up and emits its record.
bool FinishLine(AiScriptRecord& line, std::string_view label) {
  if (gCompiler.pass == 0) {
    // Pass 0 only counts the record; its label reads 0 until pass 1.
    if (!label.empty()) line.args[0] = 0;
    ++Current().count;
    return true;
  }
  if (!label.empty()) {
    line.args[0] = AiFindLabel(label);
    if (line.args[0] < 0) return LabelUndefined(label);
  }
  if (gAiScriptCommands[line.command].kind == AI_ARGS_EIGHT_NUMBERS)
    AiEmitRecord8(line.command, line.args);
  else
    AiEmitRecord(line.command, line.args[0], line.args[1], line.args[2]);
  return true;
}

// Pass 1 over pass 0's text: pass 0's records with their labels resolved. A
// line whose label is undefined emits nothing, so the records after it move
// up; the lines that failed in pass 0 fail again (but for a label over the
// capacity, which pass 1 does not add) and were noted then.
bool ReplayPass0(std::string_view text) {
  AiCompiledScript& script = Current();
  bool ok = !gCompiler.pass0CommandFailed;
  size_t undefined = 0;
  for (Compiler::LabelUse& use : gCompiler.pass0Labels) {
    use.target = FindLabelKey(use.key);
    if (use.target >= 0) continue;
    ++undefined;
    LabelUndefined(text.substr(use.at, use.length));
    NoteFault(use.line);
    ok = false;
  }
  const std::vector<AiScriptRecord>& from = gCompiler.pass0Records;
  AiScriptRecord* to;
  if (undefined == 0) {
    // Every record stands: pass 0's array becomes the script's, which ends
    // what pass 0 kept.
    script.records.swap(gCompiler.pass0Records);
    gCompiler.pass0Kept = false;
    to = script.records.data();
    for (const Compiler::LabelUse& use : gCompiler.pass0Labels)
      to[static_cast<size_t>(use.record)].args[0] = use.target;
    to += script.records.size();
  } else {
    script.records.assign(from.begin(), from.end());
    to = script.records.data();
    size_t next = 0;
    for (const Compiler::LabelUse& use : gCompiler.pass0Labels) {
      const size_t at = static_cast<size_t>(use.record);
      to = std::copy(from.begin() + static_cast<ptrdiff_t>(next), from.begin() + static_cast<ptrdiff_t>(at), to);
      if (use.target >= 0) {
        *to = from[at];
        to->args[0] = use.target;
        ++to;
      }
      next = at + 1;
    }
    to = std::copy(from.begin() + static_cast<ptrdiff_t>(next), from.end(), to);
    std::fill(to, script.records.data() + script.records.size(), AiScriptRecord{});  // as a fresh array reads
  }
  script.count = static_cast<int32_t>(to - script.records.data());
  return ok;
}

}  // namespace

bool ParseAiScriptLine(std::string_view line) {
  PaddedText& text = gCompiler.otherText;
  text.Assign(line);
  gCompiler.bits.Build(text);
  const LineTokens tokens = Tokens(gCompiler.bits, text, 0);
  AiScriptRecord parsed{};
  std::string_view label;
  if (!ReadLine(tokens.stop, tokens, parsed, label)) return false;
  return parsed.command < 0 || FinishLine(parsed, label);
}

bool AiCompilePass(std::string_view source, int pass) {
  gCompiler.pass = pass;
  AiCompiledScript& script = Current();
  PaddedText* padded = &gCompiler.pass0Text;
  if (pass == 1) {
    gCompiler.labelSlot.fill(-1);
    for (int i = 0; i < gCompiler.labelCount; ++i) {
      const AiScriptLabel& label = gCompiler.labels[static_cast<size_t>(i)];
      const AiNameKey key = AiNameKeyOf(std::string_view(label.name, strnlen(label.name, sizeof label.name)), false);
      uint32_t at = AiNameKeyHash(key) % Compiler::kLabelSlots;
      while (gCompiler.labelSlot[at] >= 0 && !(gCompiler.labelKey[static_cast<size_t>(gCompiler.labelSlot[at])] == key))
        at = (at + 1) % Compiler::kLabelSlots;
      if (gCompiler.labelSlot[at] >= 0) continue;  // an earlier label of the name
      gCompiler.labelKey[i] = key;
      gCompiler.labelSlot[at] = static_cast<int16_t>(i);
    }
    const size_t count = static_cast<size_t>(std::max(script.count, 0));
    if (gCompiler.pass0Kept && source == gCompiler.pass0Text.View() && count == gCompiler.pass0Records.size())
      return ReplayPass0(source);
    // The fresh array is zeroed: what a record leaves unwritten reads 0.
    script.records.assign(count, AiScriptRecord{});
    padded = &gCompiler.otherText;
  } else {
    gCompiler.labelCount = 0;
    gCompiler.pass0Kept = true;
    gCompiler.pass0Records.clear();
    gCompiler.pass0Labels.clear();
    gCompiler.pass0CommandFailed = false;
  }
  padded->Assign(source);
  const std::string_view text = padded->View();
  script.count = 0;

  // Lines end at CR, LF or CR LF; line numbers count every line, blank ones
  // too. A NUL ends what the line says; the line goes on to its break.
  TextBits& bits = gCompiler.bits;
  bits.Build(*padded);
  std::vector<AiScriptRecord>& kept = gCompiler.pass0Records;
  bool ok = true;
  int32_t number = 1;
  size_t i = 0;
  while (i < text.size()) {
    const LineTokens tokens = Tokens(bits, *padded, i);
    const size_t stop = i + tokens.stop;
    size_t end = stop;
    if (text.data()[stop] == '\0')  // the padding past the text is all breaks
      while (text.data()[end] != '\r' && text.data()[end] != '\n') ++end;
    // Pass 0 reads the line into its place among the kept records (which
    // pass 1 copies), taken back when the line emits none.
    AiScriptRecord scratch{};
    AiScriptRecord& parsed = pass == 0 ? kept.emplace_back() : scratch;
    std::string_view label;
    const bool read = ReadLine(stop - i, tokens, parsed, label);
    if (!read || (parsed.command >= 0 && !FinishLine(parsed, label))) {
      ok = false;
      NoteFault(number);
    }
    if (pass == 0) {
      if (!read && parsed.command != -2) gCompiler.pass0CommandFailed = true;
      if (!read || parsed.command < 0) {
        kept.pop_back();
      } else if (!label.empty()) {
        parsed.args[0] = 0;
        Compiler::LabelUse& use = gCompiler.pass0Labels.emplace_back();
        use.record = static_cast<int32_t>(kept.size() - 1);
        use.line = number;
        use.key = AiNameKeyAt(label.data(), std::min(label.size(), AI_NAME_KEY_MOST), true);
        use.at = static_cast<uint32_t>(label.data() - text.data());
        use.length = static_cast<uint32_t>(label.size());
        use.target = -1;
      }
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
