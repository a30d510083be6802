/*
 * Defines the boot service table, in which only music has a default.
 */
#include "game/shell/boot_services.h"

#include "w95_lib/music/music.h"

BootServices gBootServices{MusicServe, nullptr, nullptr, nullptr};

void BootServicesReset() { gBootServices = BootServices{MusicServe, nullptr, nullptr, nullptr}; }
