/* Asks a window to close the way a window manager does: a WM_PROTOCOLS client message carrying
 * WM_DELETE_WINDOW. (xdotool windowclose destroys the window instead, which no user can do.)
 * Usage: e2e-xclose WINDOW_ID   (decimal or 0x hex) */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
    return 2;
  }
  char* end = NULL;
  unsigned long id = strtoul(argv[1], &end, 0);
  if (id == 0 || *end != '\0') {
    fprintf(stderr, "xclose: not a window id: %s\n", argv[1]);
    return 2;
  }
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "xclose: cannot open display\n");
    return 1;
  }
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = (Window)id;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = (long)XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  ev.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(dpy, (Window)id, False, NoEventMask, &ev);
  XSync(dpy, False);
  XCloseDisplay(dpy);
  if (!sent) {
    fprintf(stderr, "xclose: sending to 0x%lx failed\n", id);
    return 1;
  }
  return 0;
}
