#pragma once
// The web completion page: shows the score, saves that the game is over, loads the completion list,
// puts the icons of its first four games on the buttons "game1" .. "game4" (a button gets its press
// handler when its icon has arrived) and brings in the popup two seconds after the page opens. Its
// link buttons open the maker's site and social page.
#include <vector>

#include "core/JsonHelper.h"
#include "platform/scene/component.h"

namespace corv {

class GameComplete : public Component {
 public:
  using Game = corv::Game;
  static constexpr int kShown = 4;

  void on_start() override;
  void more_game();
  void fb_fun();

  Task GetGames();
  Task GetGamesIcones();

  std::string list_address() const;
  const std::vector<Game>& games() const { return allGames; }

 private:
  void ItemClicked(int index);
  void open_setting_address(const char* key);

  std::vector<Game> allGames;
};

}  // namespace corv
