#pragma once
// `--check` of the rooms: the title and menu paths, numbered backgrounds, arrows, jump controls and
// doors, clue lists.
namespace corv {
class CheckRegistry;
void add_room_checks(CheckRegistry& checks);
}  // namespace corv
