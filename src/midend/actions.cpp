/*
 * Gives each action kind the fixed word under which actionsJson and the offers of a description
 * send it out.
 */
#include "midend/actions.hpp"

namespace conquest {

std::string actionName(ActionKind kind) {
  switch (kind) {
    case ActionKind::typeKeys:
      return "typeKeys";
    case ActionKind::newGame:
      return "newGame";
    case ActionKind::openViewer:
      return "openViewer";
    case ActionKind::continueWith:
      return "continueWith";
    case ActionKind::closeViewer:
      return "closeViewer";
    case ActionKind::savePicture:
      return "savePicture";
    case ActionKind::leave:
      return "leave";
  }
  // Each case above returns, so only a value outside the enumerators gets here.
  return "typeKeys";
}

}  // namespace conquest
