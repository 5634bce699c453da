#pragma once
// The scene-root component: owns the game state (class-wide fields, held per scene in Global::Shared),
// the save file, start-up and per-frame work, input gates, effects, the inventory scroll arrows, item
// removal, the test display and the sound entry points.
#include <memory>
#include <string>
#include <vector>

#include "core/JsonHelper.h"
#include "core/save_data.h"
#include "core/save_stream.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace corv {

class Custom_Script;
class TextLabel;

class Global : public Component {
 public:
  using Popup_Game = corv::Popup_Game;
  using WebNames = corv::WebNames;

  // Class-wide fields: one instance per running game.
  struct Shared {
    // Persistent progress (exactly what the save file holds).
    std::vector<bool> hit_arr = fresh_flags(), obj_arr = fresh_flags(), obj_eff_arr1 = fresh_flags(),
                      seen_arr = fresh_flags(), code_arr = fresh_flags(), door_arr = fresh_flags();
    TrackedIntList inv_arr = SaveData::fresh_inventory();
    bool resume = false;

    // Run-time state.
    int current_bg = 1;
    int left_bg_num = 0, right_bg_num = 0;
    int current_zoom = 1;
    bool zoom = false;
    bool inner_open = false;
    int current_inner_num = 0;
    Node* current_inner_box = nullptr;
    bool mouse_enabled = true;
    bool menu_open = false;
    int tween_val = 0;
    int remove_iobj = 0;
    bool i_box_move = true;
    bool vfx_sound = true;
    bool save_ready = false;  // start-up has loaded the save file or may write a fresh one
    bool told_not_saving = false;  // a save refused (another game holds the folder) was told to the player
    bool Bg_Entered = false;
    bool popup_loaded = false;
    bool ad_json = false, ad_alert_val = false;
    int Score = 500;
    Vec3 ibox_pos{};
    float ss_scale = 1;
    float screen_fit = 0.01f;
    int popup_current_level = 2;
    bool popup_stopped = false;  // the popup list switched the popup off for this run
    std::string website_name;
    bool gd_ads_repeating = false;  // web build: the repeating gd ad schedule runs
    std::string popup_json_url;
    std::vector<std::vector<std::string>> inner_arr = std::vector<std::vector<std::string>>(11);

    // Fixed values.
    std::string game_name = "Corvanth";
    std::string current_version = "Current version " CORV_VERSION;
    SaveStreamNames stream_names;

    static std::vector<bool> fresh_flags() { return std::vector<bool>(SaveData::kFlagCount, false); }
  };
  static Shared& shared(Scene& scene);
  Shared& S() const { return shared(scene()); }

  // Fields set in the scene.
  Node* Canvas = nullptr;
  Node* zoom_container = nullptr;
  Node* Boxes = nullptr;
  Node* iBox = nullptr;
  Node* tween_mc = nullptr;
  Node* obj_coll_eff = nullptr;
  Node* BlueStar_eff = nullptr;
  Node* Prefab_Move_effect = nullptr;
  Node* testing_mc = nullptr;
  TextLabel* inst_txt = nullptr;
  std::string instruction;
  std::string walkthrough;
  std::string android;
  std::string youtube;
  bool testing = true;
  class Custom_Script* Custom_Script = nullptr;
  Component* Zoom_Touch = nullptr;
  Component* box_add = nullptr;
  Component* EMP_Script = nullptr;
  Component* MyScreenShot = nullptr;
  int popup_number = 1;
  std::vector<std::string> game_type{"Popular Game", "Latest Game", "Today Game", "Yesterday Game", "Popular Game"};
  std::vector<Popup_Game> Popup_allGames;  // the popup list: the scene's until the download replaces it

  // The save file's name in the data folder.
  std::string save_file_name() const { return S().game_name + ".txt"; }

  void on_start() override;
  void on_update() override;
  bool at_rest() const override { return true; }  // follows the game's state

  // Progress store and save file.
  void ResetData();
  void SaveGame();
  void LoadGame();

  // Input gates and effects.
  void mouse_enab_fun();
  void i_box_move_enab_fun();
  void open_eff_fun(Node* node);
  void obj_col_eff_fun(Node* node);
  void shake_effect();
  void down_arw_fun();
  void up_arw_fun();
  void box_change_fun();

  // Item removal.
  void iobj_remove_conditions(const std::string& cond_str, const std::string& iobj_str);
  void iobj_remove_fun(int remove_val);
  void iobj_remove_global();
  // Removes `item` from the bar after `delay` seconds; the items due, oldest first (a reload schedules
  // them again in the new game).
  void schedule_removal(int item, double delay);
  const std::vector<int>& removals_due() const { return removals_due_; }
  bool condition_check(int val1, int val2);
  // Whether every entry of a condition list holds (logging each entry); a malformed list is a content error.
  bool conditions_hold(const std::string& cond_str);

  // Test display.
  void test_fun(const std::string& zoomnum, bool clue, const std::string& remove, int hint);
  void testing_disable();

  // Sounds.
  void Play_Sound(const std::string& snd_name);
  void Stop_Sound(const std::string& snd_name);

  // The promotion popup: shown over the title or the room once its list and icons are ready.
  void popup_open();
  void popup_close_fun();
  // Puzzle skips: the web build's one notice per run that skipping plays an ad, and that ad.
  void skip_ad_alert_show();
  void skip_adfun();

  // Web build: has the page make the saved game durable.
  void SyncFiles();

  // Web build: the ad-controller document, the portal's domain and the host page's ads
  // (Global_web.cpp).
  Task check_website(int val);
  void kiln_call(const std::string& domain);
  void play_web_ad();
  void gd_ads_calling();
  std::string gd_ad_fun();
  std::string vrek_ad_fun();
  std::string adinplay_ad_fun();
  std::string cpm_ad_fun();

 private:
  std::string ad_controller_url(int val);
  std::string page_function(const char* name);
  std::vector<WebNames> web_names;  // the ad-controller document; element 0 is read
  void ad_alert_hide();
  // The scene's sound table (`AudioManager`), called by handler name.
  Component* sound_table() const;
  bool condition_holds(const struct ConditionEntry& entry);
  void scroll_column(float delta);
  void play_effect_at(Component* effect, Node* node);
  // Moves an unreadable save file to a name that says so; false when that failed.
  bool keep_unreadable_save();
  std::vector<int> removals_due_;
};

// The Global of the scene root (the top-most ancestor of any node).
Global& global_of(Node& node);

}  // namespace corv
