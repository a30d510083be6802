/*
 * Stores the fixed screen positions of the panel, the minimap, the buttons and the grids as
 * constant tables indexed by layout and, for the first two, by tribe. Macros expand the sets that
 * several tribes or layouts share, and are undefined after use so they stay local. The order of
 * the entries is the index other code uses, so a record can be changed but not moved.
 */
#include "game/ui/layout/layout_tables.h"

// Rows are layouts and columns are tribes. In layout 0 only the panel's row differs between
// tribes, while the minimap rectangle 258, 376 to 353, 471 is the same for all four.
const PanelRecord kPanelRecords[LAYOUT_COUNT][LAYOUT_TRIBES] = {
    {{0, 356, 258, 376, 353, 471}, {0, 362, 258, 376, 353, 471}, {0, 356, 258, 376, 353, 471}, {0, 364, 258, 376, 353, 471}},
    {{0, 439, 329, 470, 444, 585}, {0, 436, 329, 474, 444, 589}, {0, 421, 329, 474, 444, 589}, {0, 452, 329, 474, 444, 589}},
    {{0, 446, 329, 474, 444, 589}, {0, 458, 329, 474, 444, 589}, {0, 447, 329, 474, 444, 589}, {0, 460, 329, 474, 444, 589}},
};

namespace {

// Layout 0: one set for every tribe; 406 onwards share a record.
constexpr ElementRecord kSmall404{364, 372, 364, 372, 429, 398};
constexpr ElementRecord kSmall405{213, 375, 213, 375, 242, 394};
constexpr ElementRecord kSmall406{178, 372, 178, 372, 209, 396};
// Eight records in element order, 404 to 411. In layouts 0 and 1 the draw point equals the hot
// rectangle's first corner.
#define SMALL_SET {kSmall404, kSmall405, kSmall406, kSmall406, kSmall406, kSmall406, kSmall406, kSmall406}

// Layout 1: 404-406 per tribe, the rest shared.
constexpr ElementRecord kMenu[5] = {{570, 450, 570, 450, 608, 488},
                                    {616, 450, 616, 450, 654, 488},
                                    {662, 450, 662, 450, 700, 488},
                                    {708, 450, 708, 450, 746, 488},
                                    {754, 450, 754, 450, 792, 488}};
// The five shared buttons follow the three per tribe, so kMenu[0] is element 407 and kMenu[4] is
// 411. They stand 46 pixels apart and span 38, which leaves 8 between neighbours.
#define MEDIUM_SET(a, b, c) {a, b, c, kMenu[0], kMenu[1], kMenu[2], kMenu[3], kMenu[4]}

// Layout 2: tribes 1 and 2 alike; 406 onwards share a record.
#define LARGE_SET(a, b, c) {a, b, c, c, c, c, c, c}
// Index 0 is tribe 0, index 1 serves tribes 1 and 2, and index 2 is tribe 3. Here the picture
// starts outside the hot rectangle: 390, 636 is drawn, but the mouse counts from 399, 648.
constexpr ElementRecord kLarge404[3] = {
    {390, 636, 399, 648, 456, 672}, {396, 641, 401, 652, 451, 669}, {396, 643, 397, 650, 455, 669}};
constexpr ElementRecord kLarge405[3] = {
    {542, 641, 555, 649, 605, 671}, {544, 644, 556, 653, 598, 672}, {542, 646, 554, 651, 598, 669}};
constexpr ElementRecord kLarge406[3] = {
    {384, 722, 392, 736, 452, 756}, {385, 721, 388, 731, 445, 765}, {384, 722, 388, 734, 449, 752}};

}  // namespace

// The parentheses in ElementRecord({...}) keep the commas inside one macro argument; bare braces
// would be split into several.
const ElementRecord kElementRecords[LAYOUT_COUNT][LAYOUT_TRIBES][LAYOUT_ELEMENT_COUNT] = {
    {SMALL_SET, SMALL_SET, SMALL_SET, SMALL_SET},
    {MEDIUM_SET(ElementRecord({460, 464, 460, 464, 541, 495}), ElementRecord({273, 464, 273, 464, 313, 495}),
                ElementRecord({230, 464, 230, 464, 266, 495})),
     MEDIUM_SET(ElementRecord({460, 467, 460, 467, 544, 496}), ElementRecord({273, 466, 273, 466, 314, 496}),
                ElementRecord({229, 467, 229, 467, 268, 496})),
     MEDIUM_SET(ElementRecord({467, 467, 467, 467, 547, 494}), ElementRecord({276, 467, 276, 467, 305, 494}),
                ElementRecord({227, 467, 227, 467, 271, 494})),
     MEDIUM_SET(ElementRecord({457, 468, 457, 468, 543, 494}), ElementRecord({269, 468, 269, 468, 308, 494}),
                ElementRecord({227, 468, 227, 468, 265, 494}))},
    {LARGE_SET(kLarge404[0], kLarge405[0], kLarge406[0]), LARGE_SET(kLarge404[1], kLarge405[1], kLarge406[1]),
     LARGE_SET(kLarge404[1], kLarge405[1], kLarge406[1]), LARGE_SET(kLarge404[2], kLarge405[2], kLarge406[2])},
};

#undef SMALL_SET
#undef MEDIUM_SET
#undef LARGE_SET

namespace {

// Layouts 0 and 2 share everything but the portraits' rows.
#define SMALL_COMMANDS                                                                                         \
  {{370, 407}, {403, 407}, {436, 407}, {469, 407}, {502, 407}, {535, 407}, {568, 407}, {601, 407},             \
   {370, 440}, {403, 440}, {436, 440}, {469, 440}, {502, 440}, {535, 440}, {568, 440}, {601, 440}}
// The first slot stands apart at 74; the other four run from 113 in steps of 33.
#define SMALL_QUEUE {{74, 440}, {113, 440}, {146, 440}, {179, 440}, {212, 440}}
#define SMALL_LARGE {{373, 421}, {416, 421}, {459, 421}, {502, 421}, {545, 421}, {588, 421}}
// Entries run down each column before moving right, so index 2 * c + r is column c, row r. With x0
// 12 and step 33 the last column is at 210.
#define PORTRAITS(x0, step, first, second)                                                                       \
  {{x0, first},            {x0, second},            {x0 + step, first},     {x0 + step, second},                 \
   {x0 + 2 * step, first}, {x0 + 2 * step, second}, {x0 + 3 * step, first}, {x0 + 3 * step, second},             \
   {x0 + 4 * step, first}, {x0 + 4 * step, second}, {x0 + 5 * step, first}, {x0 + 5 * step, second},             \
   {x0 + 6 * step, first}, {x0 + 6 * step, second}}

}  // namespace

// Layout 2 passes 73 and 40 as the portrait rows, so its even entries lie below the odd ones, the
// reverse of layout 0. The four closing numbers are the bar's corners: 77, 433 to 175, 435 spans
// 98 by 2.
const GridRecord kGridRecords[LAYOUT_COUNT] = {
    {SMALL_COMMANDS, PORTRAITS(12, 33, 407, 440), SMALL_QUEUE, SMALL_LARGE, 77, 433, 175, 435},
    {{{464, 513}, {505, 513}, {546, 513}, {587, 513}, {628, 513}, {669, 513}, {710, 513}, {751, 513},
      {464, 554}, {505, 554}, {546, 554}, {587, 554}, {628, 554}, {669, 554}, {710, 554}, {751, 554}},
     PORTRAITS(15, 41, 513, 554),
     {{84, 537}, {132, 549}, {175, 549}, {218, 549}, {261, 549}},
     {{468, 530}, {521, 530}, {574, 530}, {627, 530}, {680, 530}, {733, 530}},
     129, 537, 255, 539},
    {SMALL_COMMANDS, PORTRAITS(12, 33, 73, 40), SMALL_QUEUE, SMALL_LARGE, 77, 433, 175, 435},
};

#undef SMALL_COMMANDS
#undef SMALL_QUEUE
#undef SMALL_LARGE
#undef PORTRAITS

// One set with no layout or tribe index. The first slot stands alone, and the other six share row
// 570.
const LayoutPoint kEquipmentPoints[LAYOUT_EQUIPMENT_SLOTS] = {{266, 523}, {175, 570}, {197, 570}, {223, 570},
                                                             {245, 570}, {267, 570}, {289, 570}};
