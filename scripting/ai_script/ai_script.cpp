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
  std::string pass0Text;
  std::vector<AiScriptRecord> pass0Records;
  std::vector<LabelUse> pass0Labels;
  bool pass0CommandFailed = false;
  TextBits bits;  // of the text being read
};
Compiler gCompiler;

AiCompiledScript& Current() { return gAiScripts[gCompiler.player]; }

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
bool ReadLine(size_t length, const LineTokens& tokens, AiScriptRecord& out, std::string_view& label) {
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

  const int32_t command = tokens[0].size() <= AI_NAME_KEY_MOST ? AiFindKeywordKey(AiNameKeyOf(tokens[0], true)) : -1;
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

bool LabelUndefined(std::string_view label) { return Fail("label \"" + std::string(label) + "\" is not defined"); }

// Looks the line's label up and emits its record.
bool FinishLine(AiScriptRecord& line, std::string_view label) {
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
  AiScriptRecord* to = script.records.data();
  if (undefined == 0) {
    std::copy(from.begin(), from.end(), to);
    for (const Compiler::LabelUse& use : gCompiler.pass0Labels)
      to[static_cast<size_t>(use.record)].args[0] = use.target;
    to += from.size();
  } else {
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
  }
  script.count = static_cast<int32_t>(to - script.records.data());
  return ok;
}

}  // namespace

bool ParseAiScriptLine(std::string_view line) {
  TextBits bits;
  bits.Build(line);
  AiScriptRecord parsed{};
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
    if (text == gCompiler.pass0Text && script.records.size() == gCompiler.pass0Records.size())
      return ReplayPass0(text);
  } else {
    gCompiler.labelCount = 0;
    gCompiler.pass0Text.assign(text);
    gCompiler.pass0Records.clear();
    gCompiler.pass0Labels.clear();
    gCompiler.pass0CommandFailed = false;
  }
  script.count = 0;

  // Lines end at CR, LF or CR LF; line numbers count every line, blank ones
  // too. A NUL ends what the line says; the line goes on to its break.
  TextBits& bits = gCompiler.bits;
  bits.Build(text);
  std::vector<AiScriptRecord>& kept = gCompiler.pass0Records;
  bool ok = true;
  int32_t number = 1;
  size_t i = 0;
  while (i < text.size()) {
    const size_t stop = TextBits::Next(bits.stops, i);
    size_t end = stop < text.size() && text[stop] == '\0' ? TextBits::Next(bits.breaks, stop) : stop;
    // Pass 0 reads the line into its place among the kept records, taken
    // back when the line emits none.
    AiScriptRecord scratch{};
    AiScriptRecord& parsed = pass == 0 ? kept.emplace_back() : scratch;
    std::string_view label;
    const bool read = ReadLine(stop - i, Tokens(bits, text, i, stop), parsed, label);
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
        gCompiler.pass0Labels.push_back({static_cast<int32_t>(kept.size() - 1), number, AiNameKeyOf(label, true),
                                         static_cast<uint32_t>(label.data() - text.data()),
                                         static_cast<uint32_t>(label.size()), -1});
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
