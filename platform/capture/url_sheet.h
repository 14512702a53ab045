#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/geometry.h"

typedef struct _cairo cairo_t;

namespace platform {

// What the system shows while a URL the application opened is open (Application::OpeningUrl):
// a sheet over the bottom of the screen, above everything else, naming the URL; a picture
// only, with no view of its own and taking no touches. Nothing when no URL is open.
void DrawUrlSheetIfOpen(cairo_t* context, const Rect& screen);

// The lines the sheet shows a URL in on a screen `screenWidth` wide: each as long as fits, ending
// before a query, a parameter or a fragment starts, or after a slash; where none of those
// falls within a line, after a comma, an equals sign or a semicolon; only a part longer than a
// line is cut anywhere. So no line ends inside a number of a place. At most four lines, the
// last ending in "…" where the URL goes on.
std::vector<std::string> UrlSheetLines(std::string_view url, double screenWidth);

}  // namespace platform
