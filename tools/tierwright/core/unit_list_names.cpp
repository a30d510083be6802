/*
 * Builds the texts of the unit list from a sparse table of numbered names. Numbers without a name
 * become "Null", so the list has no gaps and an entry's position equals its type number. The
 * dialog relies on this, because it passes the chosen list position straight on as the row of the
 * level table.
 */
#include "tools/tierwright/core/unit_list_names.h"

#include <cstdio>
#include <utility>

namespace {

// The named types; every other number is "Null".
constexpr std::pair<int, const char*> kNamed[] = {
    {0, "BuildMan"}, {1, "PowerMan"}, {2, "Giant"}, {3, "Soldier"}, {4, "Knight"}, {5, "Revolver"},
    {6, "BowMachine"}, {7, "Squadron"}, {8, "Flattop"}, {9, "Chief"}, {16, "Wizard"}, {17, "RedElf"},
    {18, "WhiteElf"}, {19, "Ranger"}, {20, "BlueElf"}, {21, "Unicorn"}, {22, "Pixie"},
    {23, "ManaSpread"}, {24, "ElfRug"}, {25, "Dragon"}, {26, "Pheonix"}, {27, "AngelElf"}, {32, "Dinos"},
    {33, "Masos"}, {34, "Velocis"}, {35, "TwinVelocis"}, {36, "Dilopos"}, {37, "Rhamphos"},
    {38, "TwinRhamphos"}, {39, "Pteras"}, {40, "Trices"}, {41, "Dsungari"}, {42, "EggThrower"},
    {43, "Mutant"}, {44, "Tyranos"}, {48, "Insect"}, {49, "Skeleton"}, {50, "MudMan"}, {51, "DeathEye"},
    {52, "Phantom"}, {53, "Gargoyle"}, {54, "Celberos"}, {55, "Warlock"}, {56, "KingDemon"},
    {57, "DarkBat"}, {58, "Deca"}, {59, "RiseZombie1"}, {60, "RiseZombie2"}, {64, "Tyrano"},
    {65, "Triceratops"}, {66, "Ceratosaurus"}, {67, "Pachycephalosaurus"}, {68, "Dilophosaurus"},
    {69, "Velociraptor"}, {70, "Brachiosaurus"}, {71, "Stegosaurus"}, {72, "Parasaurolophos"},
    {73, "Saltasaurus"}, {74, "Protoceratops"}, {75, "Galimimus"}, {76, "Psittacosaurus"},
    {77, "Pteranodon"}, {78, "Rhamphorhynchus"}, {79, "Plesiosaurus"}, {80, "Peloneusaurus"},
    {83, "Alien01"}, {84, "Alien02"}, {85, "Alien03"}, {86, "AlienShip"}, {87, "NoxiousWeed"},
    {88, "Poisonous"}, {89, "Treant"}, {90, "DemonFlower"}, {96, "Sanctury"}, {98, "House"},
    {99, "StoneTower"}, {100, "PowerHouse"}, {101, "SoldierHouse"}, {102, "SkyHouse"},
    {103, "BlackSmith"}, {104, "LandIncreaser"}, {105, "SkyIncreaser"}, {106, "Trap"}, {112, "Heaven"},
    {114, "Tree"}, {115, "Bubble"}, {116, "RedHall"}, {117, "BlueHall"}, {118, "ManaHall"},
    {119, "SkyHall"}, {120, "RedLibrary"}, {121, "BlueLibrary"}, {122, "ManaLibrary"},
    {128, "TyranoNest"}, {130, "Nest"}, {131, "Ascomoid"}, {132, "EggNest"}, {133, "LandNest"},
    {134, "SkyNest"}, {135, "ThrowNest"}, {136, "UpgradeNest"}, {137, "LandNisdos"}, {138, "SkyNisdos"},
    {144, "DemonDen"}, {146, "Tomb"}, {147, "Volcano"}, {148, "DeathDen"}, {149, "FlyDen"},
    {150, "MagicDen"}, {151, "Hell"}, {152, "DirtyPortal"}, {153, "HighPortal"}, {160, "SpaceShuttle"},
    {164, "WarpGate"},
};

}  // namespace

std::vector<std::string> TierwrightUnitEntries() {
  // Every slot starts as "Null", and the loop below overwrites those that have a name.
  std::vector<std::string> names(170, "Null");
  // The number is used as an index without a check, so a new entry must stay within 0 to 169. If a
  // number appeared twice, the later name would win.
  for (const auto& [number, name] : kNamed) names[number] = name;
  std::vector<std::string> entries;
  for (int n = 0; n < 170; ++n) {
    // The longest text, "169 ", needs five bytes with its terminator.
    char number[8];
    // Pads to at least two digits and keeps the space before the name: 5 gives "05 " and 100 gives
    // "100 ".
    std::snprintf(number, sizeof number, "%02d ", n);
    entries.push_back(number + names[n]);
  }
  return entries;
}
