// HorizontalEdge: the screen edge that fixes an object's vertical position (ScreenRelativePosition).
#pragma once

enum class HorizontalEdge { CENTER = 0, TOP = 1, BOTTOM = 2, NONE = 3 };
