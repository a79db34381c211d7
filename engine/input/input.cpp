#include "engine/input/input.h"

#include <algorithm>
#include <cstring>

#include "engine/core/frame_loop.h"

namespace engine {

static int Index(Key key) { return static_cast<int>(key); }

bool Input::GetKeyDown(Key key) { return down[Index(key)]; }
bool Input::GetKeyUp(Key key) { return up[Index(key)]; }
bool Input::GetKey(Key key) { return held[Index(key)]; }

bool Input::TakeKeyDown(Key key) {
    if (!down[Index(key)] || taken[Index(key)]) return false;
    taken[Index(key)] = true;
    return true;
}

InputEvent InputEvent::Typed(std::string_view characters) {
    InputEvent e;
    e.type = Type::Text;
    // Cut on a character's first byte, so a cut never leaves half a UTF-8 sequence.
    size_t length = std::min(characters.size(), TEXT_BYTES - 1);
    while (length > 0 && length < characters.size() && (static_cast<unsigned char>(characters[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(e.text, characters.data(), length);
    return e;
}

void Input::Queue(const InputEvent& event, int64_t waitedFrames) {
    FrameLoop::SetInputStep({&Input::Dispatch, &Input::Reset});
    InputEvent e = event;
    if (clockFrame) e.arrivalFrame = std::max<int64_t>(0, clockFrame() - std::max<int64_t>(0, waitedFrames));
    queue.push_back(e);
}

void Input::Dispatch() {
    std::fill(std::begin(down), std::end(down), false);
    std::fill(std::begin(up), std::end(up), false);
    std::fill(std::begin(taken), std::end(taken), false);
    typed.clear();
    auto events = std::move(queue);
    queue.clear();
    for (const InputEvent& e : events) {
        dispatching = true;
        dispatchFrame = e.arrivalFrame;
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                if (held[Index(e.key)]) continue;  // key repeat is not a new press
                held[Index(e.key)] = down[Index(e.key)] = true;
                touchInUse = false;
                for (auto& observer : keyObservers) observer(e);
                break;
            case InputEvent::Type::KeyUp:
                if (!held[Index(e.key)]) continue;
                held[Index(e.key)] = false;
                up[Index(e.key)] = true;
                for (auto& observer : keyObservers) observer(e);
                break;
            case InputEvent::Type::Text:
                typed.append(e.text, ::strnlen(e.text, InputEvent::TEXT_BYTES));
                break;
            default:
                if (e.type == InputEvent::Type::PointerDown && e.pointerId > 0) touchInUse = true;
                if (e.type == InputEvent::Type::PointerDown && e.pointerId >= 0) ++pointerPresses;
                if (pointerHandler) pointerHandler(e);
                break;
        }
    }
    dispatching = false;
}

void Input::Reset() {
    std::fill(std::begin(held), std::end(held), false);
    std::fill(std::begin(taken), std::end(taken), false);
    std::fill(std::begin(down), std::end(down), false);
    std::fill(std::begin(up), std::end(up), false);
    queue.clear();
    typed.clear();
    touchInUse = false;
}

const char* Input::KeyName(Key key) {
    static const char* const LETTERS[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const DIGITS[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const int k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) return LETTERS[k - static_cast<int>(Key::A)];
    if (key >= Key::Num0 && key <= Key::Num9) return DIGITS[k - static_cast<int>(Key::Num0)];
    switch (key) {
        case Key::Escape: return "Esc";
        case Key::Space: return "Space";
        case Key::Return: return "Enter";
        case Key::Backspace: return "Backspace";
        case Key::Tab: return "Tab";
        case Key::F11: return "F11";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::Delete: return "Delete";
        case Key::Home: return "Home";
        case Key::End: return "End";
        case Key::F2: return "F2";
        default: return "";
    }
}

}  // namespace engine
