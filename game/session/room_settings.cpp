/*
 * Holds the single shared room settings record, zeroed at start-up.
 */
#include "game/session/room_settings.h"

RoomSettings gRoomSettings{};
