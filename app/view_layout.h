#pragma once
// The panorama layout of a set of engine views as the engine builds it, and
// the show's zoom for it: used when the watch window is resized. Pure.

#include "engine/engine_view.h"
#include "settings/settings.h"
#include "show/panorama_layout.h"

#include <vector>

namespace vl {

// The layout of an ordinary run (true size allowed, as the settings say).
PanoramaLayout layoutForViews(const std::vector<EngineView>& views, const Settings& settings);

// 1 without views; else the first view's focal length over the one that shows
// 30 degrees vertically, at least 0.5 and at most 4.
float viewZoomFor(const PanoramaLayout& layout);

} // namespace vl
