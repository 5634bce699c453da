#pragma once
// Questions the page's test mode asks the running game, as one JSON request and one JSON reply:
//   {"op":"locate","path":P}  -> {"x":..,"y":..} the centre of the node's live collider in canvas
//                                 pixels (from the top-left), or {"error":..}
//   {"op":"active","path":P}  -> {"active":bool}
//   {"op":"log","since":N}    -> {"lines":[[level,text],...],"count":M} the lines from N on
//   {"op":"state"}            -> the scene's state fields
#include <string>

namespace corv {

class Scene;
class StateFields;

std::string answer_test_query(Scene& scene, const StateFields& engine, const StateFields* game,
                              const std::string& request);

}  // namespace corv
