#pragma once
// The states of the Caps, Num and Scroll Lock keys, where the platform can tell them.

namespace lockkeys {

struct State {
    bool known = false; // false: the platform cannot tell (the indicators stay dim)
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// On X11 the keyboard's indicator LEDs (XKB), read through the display Qt uses.
State Query();

} // namespace lockkeys
