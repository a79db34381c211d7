// NoteKit: the scene's pads as the notes see them: the lane of each pad index. The kit stands
// above the notes; the notes controller and the chart player find it through this interface.
#pragma once

#include <memory>

class NoteLane;

class NoteKit {
public:
    virtual ~NoteKit() = default;

    // The life of the kit's object (engine::Ref).
    virtual const std::shared_ptr<bool>& Life() const = 0;
    // The lane of pad `index`; null for an index outside the kit.
    virtual NoteLane* Lane(int index) = 0;
};
