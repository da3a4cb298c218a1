/* Drops a text/uri-list on a window the way a file manager does, by the XDND protocol:
 * enter, position, (the target's status), drop, the selection handed over, finished.
 *
 *   e2e-xdrop WINDOW X Y URI-LIST
 *
 * WINDOW is the target's id (decimal or 0x hex), X Y the drop point in its pixels. Ends with 0
 * when the target accepted and finished the drop, 1 when it refused it, 2 on errors or after
 * 10 s without an answer. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

/* The X connection, shared by Send and NextEvent; main opens it before either is called. */
static Display *dpy;
/* source is the 1x1 window made in main and sent as data.l[0] of every message, so XDND replies
   and selection requests come back to it; target is the window given as the first argument. */
static Window source, target;
static Atom xdndAware, xdndEnter, xdndPosition, xdndStatus, xdndDrop, xdndFinished, xdndLeave,
    xdndSelection, xdndActionCopy, uriList;

/* Builds a 32-bit ClientMessage for the target window and fills data.l[1..4] from l1..l4. With an
   empty event mask, XSendEvent delivers it to the client that created the target window. */
static void Send(Atom type, long l1, long l2, long l3, long l4) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.display = dpy;
  e.xclient.window = target;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)source;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(dpy, target, False, NoEventMask, &e);
  /* Flushed at once, because the caller then waits for the answer in NextEvent and would otherwise
     wait on a message still in the output buffer. */
  XFlush(dpy);
}

/* The next event, or 0 after the deadline. */
static int NextEvent(XEvent *e, time_t deadline) {
  /* Waits on the connection's socket in steps of at most 100 ms, so the deadline is checked
     without busy looping. time() counts whole seconds and the test is a strict greater-than, so
     the wait may run up to about a second past the deadline. */
  while (!XPending(dpy)) {
    if (time(NULL) > deadline) return 0;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(dpy), &fds);
    struct timeval tv = {0, 100000};
    select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, &tv);
  }
  /* Cannot block here, since XPending has just reported a queued event. */
  XNextEvent(dpy, e);
  return 1;
}

int main(int argc, char **argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: e2e-xdrop WINDOW X Y URI-LIST\n");
    return 2;
  }
  dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "e2e-xdrop: cannot open the display\n");
    return 2;
  }
  /* Base 0 takes decimal, 0x hex, or octal after a leading 0. Text that is not a number gives
     window 0. */
  target = (Window)strtoul(argv[1], NULL, 0);
  const char *data = argv[4];
/* With False, missing atoms are created. The macro stays defined and is used again in the
   selection handler. */
#define ATOM(name) XInternAtom(dpy, name, False)
  xdndAware = ATOM("XdndAware");
  xdndEnter = ATOM("XdndEnter");
  xdndPosition = ATOM("XdndPosition");
  xdndStatus = ATOM("XdndStatus");
  xdndDrop = ATOM("XdndDrop");
  xdndFinished = ATOM("XdndFinished");
  xdndLeave = ATOM("XdndLeave");
  xdndSelection = ATOM("XdndSelection");
  xdndActionCopy = ATOM("XdndActionCopy");
  uriList = ATOM("text/uri-list");

  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *aware = NULL;
  /* Only the first long of XdndAware is read, and any non-empty value counts as aware; the version
     in it is not compared. */
  if (XGetWindowProperty(dpy, target, xdndAware, 0, 1, False, AnyPropertyType, &type, &format,
                         &count, &after, &aware) != Success || count == 0) {
    fprintf(stderr, "e2e-xdrop: window 0x%lx does not take drops\n", (unsigned long)target);
    return 2;
  }
  XFree(aware);

  /* The window is never mapped; it only has to exist to own the selection and receive replies. */
  source = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  /* Taken before XdndEnter, so the target's conversion request reaches this window as a
     SelectionRequest. */
  XSetSelectionOwner(dpy, xdndSelection, source, CurrentTime);

  int rootX, rootY;
  Window child;
  /* XdndPosition carries root coordinates, so the point given in the target's own pixels is
     translated first. */
  XTranslateCoordinates(dpy, target, DefaultRootWindow(dpy), atoi(argv[2]), atoi(argv[3]), &rootX,
                        &rootY, &child);
  /* The high byte of data.l[1] is the protocol version 5. Bit 0 is clear, so the types in l[2..4]
     are the whole list, here only text/uri-list. */
  Send(xdndEnter, 5L << 24, (long)uriList, 0, 0);
  /* Root x goes in the high 16 bits and y in the low 16. For root (300, 200) that is 300<<16 | 200
     = 19661000. */
  Send(xdndPosition, 0, ((long)rootX << 16) | rootY, CurrentTime, (long)xdndActionCopy);

  const time_t deadline = time(NULL) + 10;
  /* -1 until the first XdndStatus, then 0 or 1. Only that first status is acted on, so a drop or
     leave is sent once. */
  int accepted = -1;
  XEvent e;
  while (NextEvent(&e, deadline)) {
    if (e.type == ClientMessage && e.xclient.message_type == xdndStatus && accepted < 0) {
      /* Bit 0 of data.l[1] is the target's accept flag. */
      accepted = (e.xclient.data.l[1] & 1) != 0;
      if (!accepted) {
        /* XdndLeave tells the target the drag is over before exiting with 1. */
        Send(xdndLeave, 0, 0, 0, 0);
        return 1;
      }
      Send(xdndDrop, 0, CurrentTime, 0, 0);
    } else if (e.type == SelectionRequest) {
      XSelectionRequestEvent *r = &e.xselectionrequest;
      XEvent reply;
      memset(&reply, 0, sizeof reply);
      reply.xselection.type = SelectionNotify;
      reply.xselection.display = dpy;
      reply.xselection.requestor = r->requestor;
      reply.xselection.selection = r->selection;
      reply.xselection.target = r->target;
      reply.xselection.time = r->time;
      /* None is kept for any unsupported target, which tells the requestor the conversion was
         refused. */
      reply.xselection.property = None;
      if (r->target == uriList || r->target == XA_STRING || r->target == ATOM("UTF8_STRING") ||
          r->target == ATOM("text/plain")) {
        /* A requestor that passes None as the property gets the data under the target atom's name
           instead. */
        Atom property = r->property != None ? r->property : r->target;
        /* The URI list bytes are written without their terminating NUL and typed as whatever
           target was asked for, so the same text serves all four types. */
        XChangeProperty(dpy, r->requestor, property, r->target, 8, PropModeReplace,
                        (const unsigned char *)data, (int)strlen(data));
        reply.xselection.property = property;
      }
      XSendEvent(dpy, r->requestor, False, NoEventMask, &reply);
      XFlush(dpy);
    } else if (e.type == ClientMessage && e.xclient.message_type == xdndFinished) {
      return 0;
    }
  }
  /* The message names the reply that never came: the status if none arrived, otherwise the finish. */
  fprintf(stderr, "e2e-xdrop: no %s from window 0x%lx\n", accepted < 0 ? "status" : "finish",
          (unsigned long)target);
  return 2;
}
