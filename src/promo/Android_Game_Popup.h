#pragma once
// The promotion popup: fetches the popup list (with its fall-backs), downloads the icons of its five
// pages, opens the centred game's address and closes the popup.
#include <array>
#include <memory>
#include <string>

#include "platform/scene/component.h"

namespace corv {

class Android_Game_Popup : public Component {
 public:
  Node* Game_Container = nullptr;  // its children are the pages "game1" .. "game5"

  static constexpr int kPages = 5;
  static constexpr int kLastAttempt = 4;

  void on_create() override;
  void on_start() override;

  void ItemClicked(Node* page);
  void popup_close_fun();

  // Attempt `val` (1..4) of the popup list; a failed attempt starts the next one.
  Task GetGames(int val);
  // Fills the pages from the list; the icons download side by side.
  Task GetGamesIcones();

  // The popup list's address for attempt `val` (1 and 2: the distribution host, 3: the maker's site).
  std::string popup_address(int val) const;
  // The list entry shown on page `i` (1..5): on Android the application identifier picks the block.
  int entry_for_page(int i) const;
  // The list entry a page was filled from (-1 while its icon has not arrived).
  int page_entry(int page_index) const { return page_entry_.at(static_cast<std::size_t>(page_index)); }

 private:
  Task GetIcon(int page, int entry);
  void fill_page(int page, int entry, std::shared_ptr<const Image> image);
  void icon_done();

  std::array<int, kPages> page_entry_{-1, -1, -1, -1, -1};
  int icons_waiting_ = 0;
};

}  // namespace corv
