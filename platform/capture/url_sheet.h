#pragma once

#include "platform/graphics/geometry.h"

typedef struct _cairo cairo_t;

namespace platform {

// What the system shows while a URL the application opened is open (Application::OpeningUrl):
// a sheet over the bottom of the screen, above everything else, naming the URL; a picture
// only, with no view of its own and taking no touches. Nothing when no URL is open.
void DrawUrlSheetIfOpen(cairo_t* context, const Rect& screen);

}  // namespace platform
