/*
 * Holds the view position and the cull rectangle derived from it, which stays as last built when
 * the view moves.
 */
#include "world/services/map_view.h"

int32_t gViewX = 0;
int32_t gViewY = 0;
ViewCullRect gViewCullRect;

void ViewCullRectBuild(int32_t screenWidth, int32_t screenHeight) {
  gViewCullRect = {gViewX - VIEW_CULL_MARGIN, gViewY - VIEW_CULL_MARGIN, gViewX + screenWidth + VIEW_CULL_MARGIN,
                   gViewY + screenHeight + VIEW_CULL_MARGIN};
}

void MapViewReset() {
  gViewX = 0;
  gViewY = 0;
  gViewCullRect = {};
}
