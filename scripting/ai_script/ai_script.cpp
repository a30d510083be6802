#include "scripting/ai_script/ai_script.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "scripting/ai_script/ai_script_keywords.h"
#include "scripting/ai_script/ai_script_text.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_reader.h"

AiCompiledScript gAiScripts[AI_PLAYERS];

namespace {

using ai_script_text::LongLine;
using ai_script_text::LowestBit;
using ai_script_text::PaddedText;
using ai_script_text::ReadNumber;
using ai_script_text::ShortLine;
using ai_script_text::TextBits;

// A label argument of a command line, resolved once every label is known.
struct LabelUse {
  int32_t record;  // among the reading's records
  int32_t line;
  AiNameKey key;
  uint32_t at, length;  // the token in the text
  int32_t target;       // the record it names, -1: undefined
};

// What reading a text gave: the records of its command lines in order (a
// label argument reads 0 until resolved), their label arguments in line
// order, and whether a command line failed.
struct Reading {
  std::vector<AiScriptRecord> records;  // the first `count`; the rest is room kept for the next reading
  int32_t count = 0;
  std::vector<LabelUse> labels;
  bool commandFailed = false;
};

// The compiler's working state: the player being compiled, the pass, the
// label table of the script and the reason the last line failed.
struct Compiler {
  int player = 0;
  int pass = 0;
  std::array<AiScriptLabel, AI_LABEL_CAPACITY> labels{};
  AiNameKey labelKey[AI_LABEL_CAPACITY];
  int labelCount = 0;
  // The labels by key, open-addressed (-1: free); the first of equal names
  // is the one found.
  static constexpr uint32_t kLabelSlots = 256;
  std::array<int16_t, kLabelSlots> labelSlot = [] {
    std::array<int16_t, kLabelSlots> free;
    free.fill(-1);
    return free;
  }();
  std::string reason;
  std::vector<AiScriptFault> faults;
  std::unordered_set<int32_t> faultLines;  // the lines of `faults`
  // Pass 0's text and reading: when pass 1 reads the same text (a member's
  // text is read once for both) it only resolves the labels of pass 0's
  // records.
  PaddedText pass0Text;
  Reading pass0;
  bool pass0Kept = false;  // whether `pass0` is pass 0's, not yet taken by pass 1
  PaddedText otherText;    // what other passes and single lines read
  Reading other;
  TextBits bits;  // of the text being read
};
Compiler gCompiler;

AiCompiledScript& Current() { return gAiScripts[gCompiler.player]; }

bool Fail(std::string reason) {
  gCompiler.reason = std::move(reason);
  return false;
}

// The reasons a line fails, kept out of the line reader's way.
[[gnu::noinline, gnu::cold]] void FailTooLong() {
  Fail("the line is longer than " + std::to_string(AI_LINE_CAPACITY) + " characters");
}
[[gnu::noinline, gnu::cold]] void FailLabels() { Fail("more than " + std::to_string(AI_LABEL_CAPACITY) + " labels"); }
[[gnu::noinline, gnu::cold]] void FailKeyword(const char* token, size_t length) {
  Fail("unknown keyword \"" + std::string(token, length) + "\"");
}
[[gnu::noinline, gnu::cold]] void FailArguments(int32_t command, size_t wanted) {
  Fail(std::string(gAiScriptCommands[command].keyword) + " needs " + std::to_string(wanted) + " argument" +
       (wanted == 1 ? "" : "s"));
}

// Counts a record and, in pass 1, writes it where the array has room.
void Emit(const AiScriptRecord& record) {
  AiCompiledScript& script = Current();
  if (gCompiler.pass == 1 && script.count >= 0 && static_cast<size_t>(script.count) < script.records.size())
    script.records[script.count] = record;
  ++script.count;
}

// Notes a label of upper-case key `key`; false when the table is full.
bool AddLabelKey(const AiNameKey& key, int32_t record) {
  if (gCompiler.labelCount >= AI_LABEL_CAPACITY) return false;
  const int index = gCompiler.labelCount++;
  AiScriptLabel& label = gCompiler.labels[static_cast<size_t>(index)];
  static_assert(sizeof key.words == sizeof label.name);
  std::memcpy(label.name, key.words, sizeof label.name);
  label.record = record;
  gCompiler.labelKey[index] = key;
  uint32_t at = AiNameKeyHash(key) % Compiler::kLabelSlots;
  for (; gCompiler.labelSlot[at] >= 0; at = (at + 1) % Compiler::kLabelSlots)
    if (gCompiler.labelKey[gCompiler.labelSlot[at]] == key) return true;  // an earlier label of the name
  gCompiler.labelSlot[at] = static_cast<int16_t>(index);
  return true;
}

// The record of the label of upper-case key `key`, or -1.
int32_t FindLabelKey(const AiNameKey& key) {
  for (uint32_t at = AiNameKeyHash(key) % Compiler::kLabelSlots;; at = (at + 1) % Compiler::kLabelSlots) {
    const int16_t i = gCompiler.labelSlot[at];
    if (i < 0) return -1;
    if (gCompiler.labelKey[i] == key) return gCompiler.labels[static_cast<size_t>(i)].record;
  }
}

// Notes a fault once per line: a line failing in both passes is reported
// once, found by its number however many lines fail.
void NoteFault(int32_t line) {
  if (!gCompiler.faultLines.insert(line).second) return;
  gCompiler.faults.push_back({line, gCompiler.reason});
}

void ResetLabels() {
  gCompiler.labelCount = 0;
  gCompiler.labelSlot.fill(-1);
}

// How a pass reads a text.
struct ReadMode {
  int32_t firstRecord;  // the record count before the text, which labels name
  bool addLabels;       // pass 0 notes labels; pass 1 passes over them
  bool noteFaults;      // a whole text's lines are noted by number; a single line is not
};

// How a line failed, if it did.
enum class LineFault : uint8_t { kNone, kCommand, kLabel };

// Where a reading writes its records: room kept from earlier readings,
// grown when full. Every record is written whole, so the room's old contents
// never show.
struct RecordRoom {
  std::vector<AiScriptRecord>* kept;
  AiScriptRecord* at = kept->data();
  size_t size = kept->size();
  AiScriptRecord& operator[](int32_t i) {
    if (static_cast<size_t>(i) == size) {
      kept->resize(std::max(kept->capacity(), size * 2 + 64));
      at = kept->data();
      size = kept->size();
    }
    return at[i];
  }
};

// Reads the line at `line` (at `lineAt` in the text) into the next record.
// The record counts only once its arguments are all there; tokens after them
// are never looked at.
template <typename Tokens>
[[gnu::always_inline]] inline LineFault ReadLine(const char* line, size_t lineAt, Tokens tokens, int32_t number,
                                                 ReadMode mode, Reading& out, RecordRoom& room, int32_t& count) {
  static constexpr uint8_t kNumbers[8] = {0, 1, 2, 3, 0, 1, 2, 8};
  static constexpr uint8_t kHasLabel[8] = {0, 0, 0, 0, 1, 1, 1, 0};
  const size_t start = tokens.Next();
  if (start == Tokens::kNone || line[start] == ';') return LineFault::kNone;
  const size_t length = tokens.Length(start);
  if (line[start] == ':') {
    if (!mode.addLabels ||
        AddLabelKey(AiNameKeyAt(line + start + 1, std::min(length - 1, AI_NAME_KEY_MOST), true), mode.firstRecord + count))
      return LineFault::kNone;
    FailLabels();
    return LineFault::kLabel;
  }
  const AiKeywordEntry& keyword = length <= AI_NAME_KEY_MOST
                                      ? AiFindKeywordAt(line + start, length)
                                      : gAiKeywordIndex.entry[0];
  if (keyword.command < 0) {
    FailKeyword(line + start, length);
    return LineFault::kCommand;
  }

  AiScriptRecord& record = room[count];
  record = AiScriptRecord{};
  record.command = keyword.command;
  const size_t hasLabel = kHasLabel[keyword.kind];
  const size_t wanted = hasLabel + kNumbers[keyword.kind];
  const size_t labelStart = hasLabel != 0 ? tokens.Next() : 0;
  bool missing = labelStart == Tokens::kNone;
  for (size_t k = hasLabel; k < wanted; ++k) {
    const size_t at = tokens.Next();
    missing = missing || at == Tokens::kNone;
    record.args[k] = ReadNumber(line + (at == Tokens::kNone ? 0 : at));
  }
  if (missing) {
    FailArguments(keyword.command, wanted);
    return LineFault::kCommand;
  }
  if (hasLabel != 0) {
    const size_t labelLength = tokens.Length(labelStart);
    LabelUse& use = out.labels.emplace_back();
    use.record = count;
    use.line = number;
    use.key = AiNameKeyAt(line + labelStart, std::min(labelLength, AI_NAME_KEY_MOST), true);
    use.at = static_cast<uint32_t>(lineAt + labelStart);
    use.length = static_cast<uint32_t>(labelLength);
    use.target = -1;
  }
  ++count;
  return LineFault::kNone;
}

// A line of 63 bytes or more to its stop, read apart from the others.
[[gnu::noinline]] LineFault ReadLongLine(const char* line, size_t lineAt, const TextBits& bits, size_t stop,
                                         int32_t number, ReadMode mode, Reading& out, RecordRoom& room, int32_t& count) {
  if (stop > static_cast<size_t>(AI_LINE_CAPACITY)) {
    FailTooLong();
    return LineFault::kCommand;
  }
  return ReadLine(line, lineAt, LongLine(bits, lineAt, stop), number, mode, out, room, count);
}

// Reads every line of a padded text whose bits are built into `out`. False
// when a line failed (its reason noted); the lines after it are still read.
// Lines end at CR, LF or CR LF; line numbers count every line, blank ones
// too. A NUL ends what a line says; the line goes on to its break.
bool ReadText(const PaddedText& padded, const TextBits& bits, Reading& out, ReadMode mode) {
  const char* const text = padded.bytes;
  const size_t size = padded.size;
  const uint64_t* const stops = bits.stops.data();
  const uint64_t* const tokens = bits.tokens.data();
  RecordRoom room{&out.records};
  int32_t count = 0;
  out.labels.clear();
  out.commandFailed = false;
  bool ok = true;
  int32_t number = 1;
  for (size_t i = 0; i < size; ++number) {
    // The line's stop: in its first 63 bytes for every line but the longest.
    const uint64_t stopBits = TextBits::Window(stops, i);
    size_t stop = LowestBit(stopBits | uint64_t{1} << 63);
    LineFault fault;
    if (stop < 63) {
      fault = ReadLine(text + i, i, ShortLine(TextBits::Window(tokens, i), stopBits ^ (stopBits - 1)), number, mode,
                       out, room, count);
    } else {
      uint64_t more = stopBits;
      for (stop = 0; more == 0; more = TextBits::Window(stops, i + stop)) stop += 64;
      stop += LowestBit(more);
      // Through copies: the room and count of the other lines stay in registers.
      RecordRoom longRoom = room;
      int32_t longCount = count;
      fault = ReadLongLine(text + i, i, bits, stop, number, mode, out, longRoom, longCount);
      room = longRoom;
      count = longCount;
    }
    if (fault != LineFault::kNone) {
      ok = false;
      out.commandFailed = out.commandFailed || fault == LineFault::kCommand;
      if (mode.noteFaults) NoteFault(number);
    }
    size_t end = i + stop;
    if (text[end] == '\0')  // the padding past the text is all breaks
      while (text[end] != '\r' && text[end] != '\n') ++end;
    end += text[end] == '\r' && text[end + 1] == '\n';
    i = end + 1;
  }
  out.count = count;
  return ok;
}

bool LabelUndefined(std::string_view label) { return Fail("label \"" + std::string(label) + "\" is not defined"); }

// Resolves a reading's label arguments; the count of those undefined, each
// one's line noted when `noteFaults` is set.
size_t ResolveLabels(Reading& reading, std::string_view text, bool noteFaults) {
  size_t undefined = 0;
  for (LabelUse& use : reading.labels) {
    use.target = FindLabelKey(use.key);
    if (use.target >= 0) continue;
    ++undefined;
    LabelUndefined(text.substr(use.at, use.length));
    if (noteFaults) NoteFault(use.line);
  }
  return undefined;
}

// Emits a resolved reading's records but those whose label is undefined.
void EmitResolved(const Reading& reading) {
  auto use = reading.labels.begin();
  for (int32_t r = 0; r < reading.count; ++r) {
    AiScriptRecord record = reading.records[static_cast<size_t>(r)];
    if (use != reading.labels.end() && use->record == r) {
      record.args[0] = use->target;
      if ((use++)->target < 0) continue;
    }
    Emit(record);
  }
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
  return gCompiler.pass != 0 || AddLabelKey(AiNameKeyOf(token, true), record);
}

int32_t AiFindLabel(std::string_view token) {
  return gCompiler.pass == 0 ? 0 : FindLabelKey(AiNameKeyOf(token, true));
}

namespace {

bool NoRoom() {
  gCompiler.faults.push_back({0, "there is no memory for the script"});
  return false;
}

// Pass 0 over the padded text in `pass0Text`.
bool Pass0() {
  gCompiler.pass = 0;
  ResetLabels();
  gCompiler.bits.Build(gCompiler.pass0Text);
  const bool ok = ReadText(gCompiler.pass0Text, gCompiler.bits, gCompiler.pass0, ReadMode{0, true, true});
  gCompiler.pass0Kept = true;
  Current().count = gCompiler.pass0.count;
  return ok;
}

void ClearFaults() {
  gCompiler.faults.clear();
  gCompiler.faultLines.clear();
}

void SortFaults() {
  std::sort(gCompiler.faults.begin(), gCompiler.faults.end(),
            [](const AiScriptFault& a, const AiScriptFault& b) { return a.line < b.line; });
}

}  // namespace

bool ParseAiScriptLine(std::string_view line) {
  AiCompiledScript& script = Current();
  PaddedText& text = gCompiler.otherText;
  if (!text.Assign(line)) return Fail("there is no memory for the line");
  gCompiler.bits.Build(text);
  Reading& reading = gCompiler.other;
  const bool read = ReadText(text, gCompiler.bits, reading, ReadMode{script.count, gCompiler.pass == 0, false});
  if (gCompiler.pass == 0) {
    script.count += reading.count;
    return read;
  }
  const size_t undefined = ResolveLabels(reading, text.View(), false);
  EmitResolved(reading);
  return read && undefined == 0;
}

bool AiCompilePass(std::string_view source, int pass) {
  if (pass == 0) return gCompiler.pass0Text.Assign(source) ? Pass0() : NoRoom();
  gCompiler.pass = pass;
  AiCompiledScript& script = Current();

  // Pass 0's count sizes the array. The same text gives pass 0's reading
  // again; another is read afresh, passing over its labels.
  const int32_t allocation = std::max(script.count, 0);
  Reading* reading = &gCompiler.pass0;
  std::string_view text = gCompiler.pass0Text.View();
  const bool same = source.data() == text.data() ? source.size() == text.size() : source == text;
  if (!gCompiler.pass0Kept || !same || allocation != gCompiler.pass0.count) {
    if (!gCompiler.otherText.Assign(source)) return NoRoom();
    gCompiler.bits.Build(gCompiler.otherText);
    ReadText(gCompiler.otherText, gCompiler.bits, gCompiler.other, ReadMode{0, false, true});
    reading = &gCompiler.other;
    text = gCompiler.otherText.View();
  }
  const bool kept = reading == &gCompiler.pass0;
  gCompiler.pass0Kept = false;
  const size_t undefined = ResolveLabels(*reading, text, true);
  if (kept && undefined == 0) {
    // Every record stands: pass 0's array becomes the script's.
    reading->records.resize(static_cast<size_t>(reading->count));
    for (const LabelUse& use : reading->labels) reading->records[static_cast<size_t>(use.record)].args[0] = use.target;
    script.records.swap(reading->records);
    script.count = reading->count;
  } else {
    // The fresh array is zeroed: what a record leaves unwritten reads 0.
    script.records.assign(static_cast<size_t>(allocation), AiScriptRecord{});
    script.count = 0;
    EmitResolved(*reading);
  }
  return !reading->commandFailed && undefined == 0;
}

bool AiCompileText(std::string_view text, int player) {
  gCompiler.player = player;
  ClearFaults();
  const bool first = AiCompilePass(text, 0);
  const bool second = AiCompilePass(text, 1);
  SortFaults();
  return first && second;
}

bool AiCompileScript(std::string_view archivePath, uint32_t member, int player) {
  gCompiler.player = player;
  ClearFaults();
  // The passes leave the text as it is, so the member is read once, straight
  // into the compiler's padded room, and pass 1 reads what pass 0 read.
  PaddedText& text = gCompiler.pass0Text;
  bool read = gArchiveReader.OpenEntry(archivePath, member) && gArchiveReader.Entry().method != ARCHIVE_DBC &&
              text.Reserve(gArchiveReader.Entry().unpackedSize) && gArchiveReader.ReadSelected(text.bytes);
  gArchiveReader.Close();
  if (!read) {
    // Nothing was compiled: the player is left no records, so a run that
    // goes on after a failed load ends instead of running the old script
    // (and its failing load) again from its first record.
    Current().records.clear();
    Current().count = 0;
    gCompiler.pass0Kept = false;
    gCompiler.faults.push_back({0, "the member cannot be read"});
    return false;
  }
  text.Pad(gArchiveReader.Entry().unpackedSize);
  const bool first = Pass0();
  const bool second = AiCompilePass(text.View(), 1);
  SortFaults();
  return first && second;
}
