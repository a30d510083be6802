// The game's entry point. The window system and the game thread are not in
// place yet; until they are, the program says so and ends.
#include <cstdio>

int main() {
  std::fputs("fenhold: the game window is not available in this build yet\n", stderr);
  return 1;
}
