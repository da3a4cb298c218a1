#include "controls/mouse_region.h"

#include "controls/action.h"

TRectMouseInteraction TRectMouseInteraction::build(int32_t links, int32_t oben, int32_t breite,
                                                   int32_t tiefe) {
  TRectMouseInteraction r;
  r.Links = links;
  r.Oben = oben;
  r.Breite = breite;
  r.Tiefe = tiefe;
  return r;
}

// activ | input                                   | effect                        | activ after
// ------+-----------------------------------------+-------------------------------+------------
//   0   | no button, inside                       |                               | 1
//   0   | otherwise                               |                               | 0
//   1   | outside                                 |                               | 0
//   1   | inside, button held                     | wheelactiv=0, Touch=[x,y]     | 2
//   1   | inside, no button, wheel turned         | wheelactiv=1, Touch=[x,y], dZ | 1
//   1   | inside, no button, no wheel             | wheelactiv=0                  | 1
//  2,3  | button held (anywhere)                  | Move=[x,y]                    | 3
//  2,3  | released inside / outside               | Move=[x,y]                    | 4 / 0
//   4   | inside / outside                        |                               | 1 / 0
void TRectMouseInteraction::update() {
  const int32_t x = Action.X, y = Action.Y;
  const bool inside = contains(x, y);
  const bool held = Action.MouseKey != 0;
  switch (activ) {
    case 0:
      if (!held && inside) activ = 1;
      break;
    case 1:
      if (!inside) {
        activ = 0;
        break;
      }
      wheelactiv = 0;
      if (held) {
        Touchposition = {x, y};
        activ = 2;
      } else if (Action.changed_Z != 0) {
        Touchposition = {x, y};
        changed_Z = Action.changed_Z;
        wheelactiv = 1;
      }
      break;
    case 2:
    case 3:
      Moveposition = {x, y};
      if (held) activ = 3;
      else activ = inside ? 4 : 0;
      break;
    case 4:
      activ = inside ? 1 : 0;
      break;
  }
}
