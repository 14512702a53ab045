/*
 * Counts each flush and then raises a signal, both on one shared static state, so handlers already
 * see the new count.
 */
#include "platform/ui/display.h"

namespace platform {

namespace {

struct DisplayState {
    Signal<> flushed;
    int count = 0;
};

DisplayState& State() {
    static DisplayState state;
    return state;
}

}  // namespace

void Display::Flush() {
    ++State().count;
    State().flushed.Emit();
}

Signal<>& Display::Flushed() {
    return State().flushed;
}

int Display::FlushCount() {
    return State().count;
}

}  // namespace platform
