/*
 * Moves values between a record's raw bytes and the text of a form's controls, driven by a table
 * of fields. Showing and reading switch over the same field kinds, so a new kind needs a case in
 * both. Reading works field by field and stops at the first refusal, by which time earlier fields
 * are already written. Number lists are handled apart from the table, but use the same range
 * message.
 */
#include "tools/rostermill/core/record_form_fields.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "tools/common/text_format.h"
#include "tools/rostermill/core/roster_messages.h"
#include "tools/rostermill/core/unit_form_lists.h"

namespace rt = roster_text;

namespace {

// Copying bytes avoids any demand on the offset's alignment and any cast of the record to another
// type.
template <typename T>
T ReadAt(const void* record, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
  return v;
}
template <typename T>
void WriteAt(void* record, size_t offset, T v) {
  std::memcpy(static_cast<char*>(record) + offset, &v, sizeof v);
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The message formats take plain ints, so wider values are pinned to the int range before
// printing.
int Clamp32(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

std::string FormValue(const FormValues& values, int32_t id) {
  auto it = values.find(id);
  return it == values.end() ? std::string() : it->second;
}

std::optional<int64_t> ParseFormNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Twelve digits cannot overflow the 64-bit sum, yet exceed the 32-bit range, so a slightly too
  // large number is reported as out of range rather than as no number. Leading zeros count towards
  // the twelve.
  if (text.empty() || text.size() > 12) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

void ShowRecordFields(std::span<const RecordFormField> fields, const void* record, FormValues& values) {
  for (const RecordFormField& f : fields) {
    std::string& v = values[f.id];
    switch (f.kind) {
      case RecordFieldKind::kText: {
        const char* text = static_cast<const char*>(record) + f.offset;
        // The search for the NUL is bounded by the field's size, so a field without one does not
        // run into the bytes after it.
        v.assign(text, strnlen(text, static_cast<size_t>(f.max) + 1));
        break;
      }
      case RecordFieldKind::kInt:
        v = std::to_string(ReadAt<int32_t>(record, f.offset));
        break;
      case RecordFieldKind::kUnsigned:
        v = std::to_string(ReadAt<uint32_t>(record, f.offset));
        break;
      case RecordFieldKind::kByte:
        v = std::to_string(ReadAt<uint8_t>(record, f.offset));
        break;
      case RecordFieldKind::kPlusOne:
        // Widened before adding, so a stored INT32_MAX shows as 2147483648 instead of overflowing.
        v = std::to_string(int64_t{ReadAt<int32_t>(record, f.offset)} + 1);
        break;
      case RecordFieldKind::kCheck:
      case RecordFieldKind::kMirror:
        v = ReadAt<int32_t>(record, f.offset) != 0 ? "1" : "0";
        break;
      case RecordFieldKind::kBit:
        v = (ReadAt<uint32_t>(record, f.offset) >> f.bit) & 1 ? "1" : "0";
        break;
      case RecordFieldKind::kHotkeyByte:
      case RecordFieldKind::kChar: {
        const char c = ReadAt<char>(record, f.offset);
        v = c != 0 ? std::string(1, c) : std::string();
        break;
      }
      case RecordFieldKind::kHotkeyWord: {
        // Only the low byte is the character; this undoes the sign extension made when the word
        // was stored.
        const char c = static_cast<char>(ReadAt<int32_t>(record, f.offset));
        v = c != 0 ? std::string(1, c) : std::string();
        break;
      }
    }
  }
}

std::optional<FormRefusal> ReadRecordFields(std::span<const RecordFormField> fields, const FormValues& values,
                                            void* record) {
  // The flag words are cleared in a pass of their own because several fields can share one word.
  // Clearing inside the main loop would wipe bits set by earlier fields. With bits 0 and 3 ticked
  // the word ends as 1 | 8 = 9.
  for (const RecordFormField& f : fields) {
    if (f.kind == RecordFieldKind::kBit) WriteAt<uint32_t>(record, f.offset, 0);
  }
  for (const RecordFormField& f : fields) {
    const std::string v = FormValue(values, f.id);
    auto refuse = [&](std::string message) { return FormRefusal{f.id, std::move(message)}; };
    switch (f.kind) {
      case RecordFieldKind::kText: {
        // `max` leaves out the closing NUL, so a text of exactly `max` bytes still fits.
        if (static_cast<int64_t>(v.size()) > f.max) {
          return refuse(Printf(rt::kNameTooLong, f.label, static_cast<int>(f.max), static_cast<int>(v.size())));
        }
        char* field = static_cast<char*>(record) + f.offset;
        // The whole field is zeroed first, which ends the text and removes the tail of a longer
        // previous one.
        std::memset(field, 0, static_cast<size_t>(f.max) + 1);
        std::memcpy(field, v.data(), v.size());
        break;
      }
      case RecordFieldKind::kInt:
      case RecordFieldKind::kUnsigned:
      case RecordFieldKind::kByte:
      case RecordFieldKind::kPlusOne: {
        // A control missing from the map reads as empty text and is refused here as not a number.
        const std::optional<int64_t> n = ParseFormNumber(v);
        if (!n) return refuse(Printf(rt::kNotANumber, f.label, RosterName(v).c_str()));
        if (*n < f.min || *n > f.max) {
          return refuse(Printf(rt::kValueOutOfRange, f.label, Clamp32(*n), Clamp32(f.min), Clamp32(f.max)));
        }
        // The range test is the only guard before these narrowing casts, so a field's `min` and
        // `max` must fit its stored type. For kPlusOne the range applies to the number shown: a
        // typed 1 is stored as 0.
        if (f.kind == RecordFieldKind::kUnsigned) WriteAt<uint32_t>(record, f.offset, static_cast<uint32_t>(*n));
        else if (f.kind == RecordFieldKind::kByte) WriteAt<uint8_t>(record, f.offset, static_cast<uint8_t>(*n));
        else WriteAt<int32_t>(record, f.offset, static_cast<int32_t>(f.kind == RecordFieldKind::kPlusOne ? *n - 1 : *n));
        break;
      }
      case RecordFieldKind::kCheck:
        WriteAt<int32_t>(record, f.offset, v == "1" ? 1 : 0);
        break;
      case RecordFieldKind::kMirror:
        // Any non-zero value shows as ticked, so a record holding 5 comes back as 9 once stored.
        WriteAt<int32_t>(record, f.offset, v == "1" ? 9 : 0);
        break;
      case RecordFieldKind::kBit:
        if (v == "1") WriteAt<uint32_t>(record, f.offset, ReadAt<uint32_t>(record, f.offset) | (1u << f.bit));
        break;
      case RecordFieldKind::kHotkeyByte:
      case RecordFieldKind::kHotkeyWord:
      case RecordFieldKind::kChar: {
        if (v.size() > 1) return refuse(Printf(rt::kNameTooLong, f.label, 1, static_cast<int>(v.size())));
        const char c = v.empty() ? 0 : f.kind == RecordFieldKind::kChar ? v[0] : UpperAscii(v[0]);
        // The word form goes through signed char, so the byte 0xC7 is stored as -57.
        if (f.kind != RecordFieldKind::kHotkeyWord) WriteAt<char>(record, f.offset, c);
        else WriteAt<int32_t>(record, f.offset, static_cast<int32_t>(static_cast<signed char>(c)));
        break;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> ParseTypeList(std::string_view text, const NumberListRule& rule,
                                         std::vector<int32_t>& entries) {
  std::vector<int32_t> out;
  for (int32_t n : SplitNumberList(text)) {
    // Tested before the range, so -1 ends the list even where the rule's range includes it. The
    // numbers 3, 5, -1, 9 give the entries 3 and 5, and the 9 is never checked.
    if (n == -1) break;
    if (n < rule.min || n > rule.max) {
      return Printf(rt::kValueOutOfRange, rule.label, n, Clamp32(rule.min), Clamp32(rule.max));
    }
    out.push_back(n);
  }
  if (static_cast<int32_t>(out.size()) > rule.capacity) {
    return Printf(rt::kListTooLong, rule.label, rule.capacity, static_cast<int>(out.size()));
  }
  // The caller's list is replaced only after both checks pass; a refusal leaves it as it was.
  entries = std::move(out);
  return std::nullopt;
}
