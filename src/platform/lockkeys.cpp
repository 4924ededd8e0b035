#include "platform/lockkeys.h"

#include <QGuiApplication>
#include <QLibrary>

namespace lockkeys {
namespace {

// XkbGetIndicatorState(Display*, unsigned deviceSpec, unsigned* state), looked up at
// run time so that the program needs no X11 development files and runs without X.
using GetIndicatorState = int (*)(void*, unsigned, unsigned*);
constexpr unsigned kUseCoreKeyboard = 0x0100;

GetIndicatorState Resolve()
{
    static const GetIndicatorState function = [] {
        QLibrary x11(QStringLiteral("X11"), 6);
        return reinterpret_cast<GetIndicatorState>(x11.resolve("XkbGetIndicatorState"));
    }();
    return function;
}

void* X11Display()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? static_cast<void*>(x11->display()) : nullptr;
}

} // namespace

State Query()
{
    State state;
    void* display = X11Display();
    const GetIndicatorState getState = display ? Resolve() : nullptr;
    unsigned leds = 0;
    if (!getState || getState(display, kUseCoreKeyboard, &leds) != 0)
        return state;
    // The standard keymaps put Caps Lock, Num Lock and Scroll Lock on the first three LEDs.
    state.known = true;
    state.caps = leds & 1u;
    state.num = leds & 2u;
    state.scroll = leds & 4u;
    return state;
}

} // namespace lockkeys
