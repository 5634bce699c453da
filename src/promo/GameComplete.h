#pragma once
// The web completion page's promotion part: loads the completion list, puts the icons of its first
// four games on the buttons "game1" .. "game4" (a button gets its press handler when its icon has
// arrived) and brings in the popup two seconds after the page opens.
#include <vector>

#include "core/JsonHelper.h"
#include "platform/scene/component.h"

namespace corv {

class GameComplete : public Component {
 public:
  using Game = corv::Game;
  static constexpr int kShown = 4;

  void on_start() override;

  Task GetGames();
  Task GetGamesIcones();

  std::string list_address() const;
  const std::vector<Game>& games() const { return allGames; }

 private:
  void ItemClicked(int index);

  std::vector<Game> allGames;
};

}  // namespace corv
