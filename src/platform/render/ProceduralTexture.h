#pragma once
// Textures made from a description instead of an image file:
// data/textures/NAME.json. Common keys: "kind" (required), "width" and
// "height" in pixels (or "size" for both; default 256, 1..2048), "filter":
// "linear" (default) or "point". Colours are "#rrggbb[aa]" or [r, g, b(, a)].
//
//   checker       "colors": [A, B], "cells": 8 (squares per side)
//   stripes       "colors": [A, B], "count": 8, "direction": "vertical"
//                 (stripes run along v) or "horizontal", "ratio": 0.5 (A's share)
//   noise         "colors": [A, B] blended by smooth value noise, "scale": 8
//                 (features per side), "octaves": 3, "seed": 1
//   windows       a facade: "wall", "window", "lit" colours, "columns": 4,
//                 "rows": 8 (windows per texture), "margin": 0.2 (wall around
//                 each window, share of its cell), "litShare": 0.3, "seed": 1
//   roadMarkings  a road tile, u across, v along: "asphalt" and "line" colours,
//                 "dashes": 4 (centre dashes per tile, 0 for none), "edgeLines":
//                 true, "lineWidth": 0.03 (share of the width), "crossing": false
//                 (zebra stripes across the tile instead)
//   gradient      "colors": [top, ..., bottom] evenly spread, "direction":
//                 "vertical" (default), "horizontal" or "radial" (centre out)
//
// The same description with the same seed makes the same pixels.
#include "platform/core/FieldCodec.h"
#include "platform/render/Texture.h"

namespace platform {

// Throws FieldError naming the bad key. `pointFilter` is set from "filter".
ImageData MakeProceduralTexture(const json& description, bool& pointFilter);

}  // namespace platform
