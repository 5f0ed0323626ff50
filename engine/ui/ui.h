#pragma once
// The interface layer: canvases, rectangles, graphics, text, controls, layout, animation
// sequences, pointer events and the frame's draw list.
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/types.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_sequence.h"
#include "engine/ui/ui_system.h"
