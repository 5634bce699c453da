#pragma once
// Piece handling shared by the puzzle kinds: the numbered pieces under a puzzle's object, their
// `Property` records (the piece record: its numbers and its recorded start position, scale,
// rotation and drawing order), colliders that fit what a piece draws, putting a piece back where it
// started, and the few motions every kind uses (a turn by the short way, a press pulse, a
// selection pulse).
//
// A piece is a child of the puzzle's object named prefix + number ("b1", "b2", ...). Kinds attach
// what a piece lacks at set-up (`piece_property`, `piece_collider`); the `Property` records the
// piece's start transform when it first becomes live (the frame after it is attached), and
// `restore_piece` returns the piece there.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/base/math.h"

namespace corv {

class BoxCollider;
class Node;
class Property;

// The pieces prefix + 1 ... prefix + count under `root`; a missing one is a content error.
std::vector<Node*> numbered_pieces(const Node& root, int count, std::string_view prefix = "b");
// The names of those that are missing (for checks).
std::vector<std::string> missing_pieces(const Node& root, int count, std::string_view prefix = "b");

// The piece's Property, attached when it has none.
Property& piece_property(Node& piece);
// The piece's box collider, attached when it has none, sized to what the node (or else its
// children) draws.
BoxCollider& piece_collider(Node& piece);

// Stops the piece's tweens, then puts back its recorded local position and scale (and rotation when
// `rotation` is set). Drawing orders are left as they are; see `restore_sort_order`.
void restore_piece(Node& piece, const Property& record, bool rotation = false);
void restore_sort_order(Node& piece, const Property& record);

// After a reload: `piece` takes from the same piece of the game that ran before its place, turn,
// scale, colour, drawing order and record (slot, flags and home); its tweens stop.
void take_piece(TweenManager& tweens, Node& piece, const Node& was);
// The node under `root` at the path `n` has in the game that ran before (nullptr for none).
Node* same_place(Node& root, const Node* n);

// An angle in degrees read as 0 up to, not including, 360.
float angle_360(float degrees);
// To the nearest whole degree, halves to the even neighbour.
int round_degrees(float degrees);

// Turns the node's z rotation to `z` over `seconds` by the short way round, ending exactly at `z`
// (so -45 stays -45, and 315 -> 0 turns forward by 45). x and y rotation go to 0.
Tween turn_to(TweenManager& tweens, Node& node, float z, double seconds);

// One press: scale to factor x `base` (x and y) over `half` seconds and back to `base` over `half`.
Sequence press_pulse(TweenManager& tweens, Node& node, Vec3 base, float factor = 0.8f, double half = 0.1);
// The selection pulse: scale to factor x `base` (x and y) over `half` seconds and back, back and forth forever.
Sequence selection_pulse(TweenManager& tweens, Node& node, Vec3 base, float factor = 1.15f, double half = 0.5);
// Shows or takes away the corner marks of the selected piece (drawn around its collider), so that a
// selection shows by more than its pulse.
void mark_selected(Node& piece, bool selected);

}  // namespace corv
