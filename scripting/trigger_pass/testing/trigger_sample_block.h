// A trigger block for runners, fuzzers and benchmarks, made from the world
// as it stands: eight locations tiling the map, eight teams of the first
// live units, a trigger for every action (each on an interval, kept) and one
// for every condition (counting in a special count while it holds), a
// victory held back by condition 19 and one action that does nothing.
#pragma once

void TriggerSampleBlock();
