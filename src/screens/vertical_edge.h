// VerticalEdge: the screen edge that fixes an object's horizontal position (ScreenRelativePosition).
#pragma once

enum class VerticalEdge { CENTER = 0, LEFT = 1, RIGHT = 2, NONE = 3 };
