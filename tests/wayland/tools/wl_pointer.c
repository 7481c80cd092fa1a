/* wl_pointer: a pointer for tests on a compositor without input devices,
 * through wlr-virtual-pointer.  Each argument is one step:
 *
 *   move X Y      pointer to X, Y (logical coordinates of the whole desktop)
 *   down | up     left button pressed | released  (rdown, rup: right button)
 *   click         down and up
 *   wait MS       a pause
 *
 * Example: wl_pointer "move 10 10" down "move 200 150" up
 */
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Linux input event codes for the left and right mouse buttons, which the virtual pointer's button
   requests take as their button argument. */
#define BTN_LEFT 0x110
#define BTN_RIGHT 0x111

/* Filled in by the registry listener during the two roundtrips in main; only the first seat
   advertised is bound, and later ones are ignored. */
static struct zwlr_virtual_pointer_manager_v1 *manager;
static struct wl_seat *seat;
/* Logical width and height that absolute motion is measured against; main sets them once, before
   the first step runs. */
static int extentW, extentH;

static void outputGeometry(void *d, struct wl_output *o, int32_t x, int32_t y, int32_t pw, int32_t ph, int32_t sp,
                           const char *make, const char *model, int32_t t)
{
    (void)d, (void)o, (void)pw, (void)ph, (void)sp, (void)make, (void)model, (void)t;
    (void)x, (void)y;
}
/* Current mode in device pixels and the output's scale; outScale starts at 1 so the division in
   main stays defined if no scale event arrives. Every bound output writes to these same variables,
   so the last event received wins. */
static int32_t modeW, modeH, outScale = 1;
static void outputMode(void *d, struct wl_output *o, uint32_t flags, int32_t w, int32_t h, int32_t r)
{
    (void)d, (void)o, (void)r;
    /* An output may list several modes; only the one flagged current gives the size on screen. */
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        modeW = w;
        modeH = h;
    }
}
static void outputDone(void *d, struct wl_output *o) { (void)d, (void)o; }
static void outputScale(void *d, struct wl_output *o, int32_t s)
{
    (void)d, (void)o;
    outScale = s;
}
static const struct wl_output_listener outputListener = {outputGeometry, outputMode, outputDone, outputScale, NULL,
                                                         NULL};

/* Binds the virtual pointer manager, the first seat and each output, the outputs with a listener
   so their mode and scale reach the globals above. */
static void global(void *d, struct wl_registry *r, uint32_t name, const char *iface, uint32_t version)
{
    (void)d, (void)version;
    if (strcmp(iface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(iface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(r, name, &wl_seat_interface, 1);
    else if (strcmp(iface, wl_output_interface.name) == 0) {
        /* Version 2 of wl_output is the first that sends the scale and done events. */
        struct wl_output *o = wl_registry_bind(r, name, &wl_output_interface, 2);
        wl_output_add_listener(o, &outputListener, NULL);
    }
}
static void globalRemove(void *d, struct wl_registry *r, uint32_t name) { (void)d, (void)r, (void)name; }
static const struct wl_registry_listener registryListener = {global, globalRemove};

/* Millisecond timestamp from the monotonic clock, cut to the 32 bits that the protocol's time
   arguments take. */
static uint32_t now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

int main(int argc, char **argv)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wl_pointer: no compositor\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    /* The first roundtrip delivers the globals and sends the binds; the second delivers the mode
       and scale events those binds cause, so modeW, modeH and outScale are set before the extent
       is worked out. */
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "wl_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    /* One output in the tests: its logical size is the extent. */
    extentW = getenv("WL_POINTER_EXTENT_W") ? atoi(getenv("WL_POINTER_EXTENT_W")) : modeW / outScale;
    /* An environment variable, when set, replaces the derived extent; otherwise the mode is
       divided by the scale, so a 2560x1440 mode at scale 2 gives 1280x720, and "move 640 360"
       lands in the middle. */
    extentH = getenv("WL_POINTER_EXTENT_H") ? atoi(getenv("WL_POINTER_EXTENT_H")) : modeH / outScale;
    struct zwlr_virtual_pointer_v1 *p = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    for (int i = 1; i < argc; ++i) {
        int x, y, ms;
        /* sscanf returns how many numbers it matched, so "move 10" gives 1, matches no other form
           and ends as an unknown step. */
        if (sscanf(argv[i], "move %d %d", &x, &y) == 2) {
            zwlr_virtual_pointer_v1_motion_absolute(p, now(), (uint32_t)x, (uint32_t)y, (uint32_t)extentW,
                                                    (uint32_t)extentH);
        } else if (strcmp(argv[i], "down") == 0 || strcmp(argv[i], "up") == 0 || strcmp(argv[i], "rdown") == 0 ||
                   strcmp(argv[i], "rup") == 0) {
            /* "rdown" and "rup" start with 'r'; a name containing "down" is a press, any other is
               a release. */
            const int right = argv[i][0] == 'r';
            const int pressed = strstr(argv[i], "down") != NULL;
            zwlr_virtual_pointer_v1_button(p, now(), right ? BTN_RIGHT : BTN_LEFT,
                                           pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (strcmp(argv[i], "click") == 0) {
            /* A click sends the press in its own frame and waits for it, so the release arrives in
               a separate frame through the shared tail of the loop. */
            zwlr_virtual_pointer_v1_button(p, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(p);
            wl_display_roundtrip(display);
            zwlr_virtual_pointer_v1_button(p, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (sscanf(argv[i], "wait %d", &ms) == 1) {
            /* Splits milliseconds into seconds and nanoseconds: 1500 gives 1 s and 500000000 ns. */
            struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
            nanosleep(&ts, NULL);
            /* A wait sends nothing, so it skips the frame, the roundtrip and the 30 ms pause. */
            continue;
        } else {
            /* Exit code 2 marks a bad step, apart from 1 for a missing compositor or protocol. */
            fprintf(stderr, "wl_pointer: unknown step '%s'\n", argv[i]);
            return 2;
        }
        /* The frame closes the step's group of events, and the roundtrip returns only after the
           compositor has handled them. */
        zwlr_virtual_pointer_v1_frame(p);
        wl_display_roundtrip(display);
        /* Clients see each step in its own frame, as from a real hand. */
        struct timespec ts = {0, 30 * 1000000L};
        nanosleep(&ts, NULL);
    }
    /* The roundtrip carries the destroy request to the compositor before the connection is closed. */
    zwlr_virtual_pointer_v1_destroy(p);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
