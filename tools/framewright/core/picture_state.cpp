/*
 * Turns an output kind's number into its names and groups. The tables are indexed by OutputKind
 * and must keep that enum's order; numbers outside 0 to 10, kOutputNone among them, give an empty
 * view.
 */
#include "tools/framewright/core/picture_state.h"

namespace {

constexpr std::string_view kShortNames[OUTPUT_KINDS] = {"Spr", "Spa", "Spz", "Trt", "Trq", "Pnt",
                                                        "Pal", "Scr", "Bmp", "Mcs", "Fnt"};
// SpriteScript::Command matches script commands against these too: ".spr" answers to "/spr".
constexpr std::string_view kExtensions[OUTPUT_KINDS] = {".spr", ".spa", ".spz", ".trt", ".trq", ".pnt",
                                                        ".pal", ".scr", ".bmp", ".mcs", ".fnt"};

}  // namespace

std::string_view OutputKindShortName(int32_t kind) {
  return kind >= 0 && kind < OUTPUT_KINDS ? kShortNames[kind] : std::string_view{};
}

std::string_view OutputKindExtension(int32_t kind) {
  return kind >= 0 && kind < OUTPUT_KINDS ? kExtensions[kind] : std::string_view{};
}

bool IsSpriteKind(int32_t kind) { return kind == kOutputSpr || kind == kOutputSpa || kind == kOutputSpz; }

bool IsGridKind(int32_t kind) {
  return kind == kOutputTrt || kind == kOutputTrq || kind == kOutputMcs || kind == kOutputFnt;
}
