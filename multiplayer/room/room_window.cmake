# A map's room description read from its container, Create Game's rules and
# the map download: what a room needs of maps with or without its window
# (included by this folder's CMakeLists.txt). The container's and the world's
# blocks are read by their layouts only.
fen_module(fen_room_maps
  SOURCES map_info_reader.cpp create_game_rules.cpp map_download.cpp
  DEPS fen_room fen_lobby_packets fen_menu_text fen_archive
  HEADERS fen_game_container fen_world_overrides)

# The room window's rules, its slot rows and the Create Game window.
fen_module(fen_room_window
  SOURCES room_window_setup.cpp room_slot_rules.cpp room_window.cpp create_game_window.cpp room_window_text.cpp
          room_window_avatars.cpp room_window_face.cpp create_game_face.cpp
  DEPS fen_room_maps fen_room fen_lobby_packets fen_skin fen_room_settings fen_game_interface fen_world_items)

# The program's room: the room and Create Game windows on screen and the
# room's session on the process-wide network objects.
fen_module(fen_room_program
  SOURCES room_program.cpp room_screen_controls.cpp room_choice_controls.cpp
  DEPS fen_room_window fen_room fen_skin fen_net_windows fen_win fen_w95_net fen_clock fen_w95_app fen_w95_gdi)

fen_tests(room_window_tests
  SOURCES tests/map_info_reader_test.cpp tests/create_game_rules_test.cpp tests/room_window_setup_test.cpp
          tests/room_slot_rules_test.cpp tests/map_download_test.cpp tests/room_window_test.cpp
          tests/create_game_window_test.cpp tests/room_window_text_test.cpp
  DEPS fen_room_window
  LABELS unit)

# The room window's face drawn with the sample content set's pictures.
fen_tests(room_window_face_tests
  SOURCES tests/room_window_face_test.cpp
  DEPS fen_room_window fen_room_program fen_display fen_services
  LABELS unit)
if(TARGET room_window_face_tests)
  add_dependencies(room_window_face_tests fen_content_set)
  target_compile_definitions(room_window_face_tests PRIVATE FEN_CONTENT_DIR="content"
                             FEN_ROOM_GOLDEN_DIR="multiplayer/room/tests/golden")
endif()

fen_fuzzer(fuzz_read_map_info
  SOURCES fuzz/fuzz_read_map_info.cpp
  DEPS fen_room_maps
  SEEDS fuzz/map_info_seeds.cpp)

fen_fuzzer(fuzz_map_download
  SOURCES fuzz/fuzz_map_download.cpp
  DEPS fen_room_maps
  SEEDS fuzz/map_download_seeds.cpp)

# The program's room on screen, driven by clicks on the sample content set.
fen_tests(room_program_tests
  SOURCES tests/room_program_test.cpp
  DEPS fen_room_program fen_room_peer fen_display fen_services fen_testsupport
  LABELS unit net)
if(TARGET room_program_tests)
  add_dependencies(room_program_tests fen_content_set)
  target_compile_definitions(room_program_tests PRIVATE FEN_CONTENT_DIR="content")
endif()
