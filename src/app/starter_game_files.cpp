// The texts of the starter game that `corvanth --new` writes.
#include "app/starter_game.h"

namespace corv {

// The texts depend on each other, so change them together. The code "3 1 2" on the wall, the
// lock's answer "3,1,2," and the taps in walkthrough.script belong together: each wheel starts on
// face 0 and a tap turns it by one, so the script taps d1 three times, d2 once and d3 twice. The
// node paths in the script are those of scene.json, and both string tables carry the same keys.
// The raw strings need their own delimiter because the drawings hold a bracket followed by a
// quote, as in url(#wall)", which would end a plain one.
const std::vector<StarterFile>& starter_text_files() {
  static const std::vector<StarterFile> files = {
      {"scene.json", R"starter(// A starter game: one room with a chest, a key and a door. The chest's lock opens on the code written
// on the wall; the key from the chest opens the door, which ends the game.
// Positions are in pixels of the 1280 x 720 canvas (origin at the centre, y up); the inventory bar and
// its boxes are in units of 100 pixels.
{
  "settings": "settings.json",
  // The inventory box is drawn in units of 100 pixels, its skin swapped by the game: 100 pixels a unit.
  "sprites": { "art/box.svg": { "ppu": 100 } },
  "templates": {
    "Label": { "name": "label", "components": [ { "type": "Text", "text": "", "font_size": 32, "color": "#f3e6c8", "size": [600, 60] } ] },
    "Button": { "name": "button", "components": [ { "type": "BoxCollider", "size": [240, 80] },
                                                  { "type": "RectShape", "size": [240, 80], "fill": "#6b4a2b" } ] },
    // One wheel of the lock: its faces 0 to 3 are children 0 to 3; a tap turns it to the next face.
    "Wheel": { "name": "d", "components": [ { "type": "RectShape", "size": [110, 140], "fill": "#3b2c20" },
                                            { "type": "BoxCollider", "size": [110, 140] } ],
               "children": [ { "use": "Face", "name": "0", "active": true, "components": [ { "type": "Text", "text": "0" } ] },
                             { "use": "Face", "name": "1", "components": [ { "type": "Text", "text": "1" } ] },
                             { "use": "Face", "name": "2", "components": [ { "type": "Text", "text": "2" } ] },
                             { "use": "Face", "name": "3", "components": [ { "type": "Text", "text": "3" } ] } ] },
    "Face": { "name": "face", "active": false, "components": [ { "type": "Text", "text": "", "font_size": 72, "color": "#f3e6c8", "size": [90, 110] } ] },
    // A round button of the menu, with its picture child "on".
    "MenuButton": { "name": "button", "components": [ { "type": "RectShape", "size": [84, 84], "fill": "#6b4a2b" },
                                                      { "type": "BoxCollider", "size": [84, 84] }, { "type": "Menu_Script" } ],
                    "children": [ { "use": "Label", "name": "on", "components": [ { "type": "Text", "font_size": 40, "size": [80, 80] } ] } ] },
    // Item n's picture in an inventory box.
    "Picture": { "name": "{n}", "active": false, "scale": [0.8, 0.8], "components": [ { "type": "Inventory_Script" } ] }
  },
  "root": {
    "name": "Canvas",
    "components": [
      { "type": "CanvasScaler", "reference": [1280, 720], "match": 0 },
      { "type": "Global", "zoom_container": "Zoom", "Boxes": "inventory/Boxes", "iBox": "prefabs/iBox",
        "tween_mc": "tween_mc", "obj_coll_eff": "prefabs/obj_coll_eff", "BlueStar_eff": "prefabs/BlueStar_eff",
        "Prefab_Move_effect": "prefabs/move_trail", "testing_mc": "testing_mc", "testing": false, "Custom_Script": "custom", "box_add": "inventory/Boxes",
        "inst_txt": "Title/inst/text", "instruction": "@Canvas:instruction",
        "Zoom_Touch": { "node": "Bg1/zoom1", "type": "Zoom_Touch" } },
      { "type": "AudioManager", "sounds": [
        { "name": "Bg_snd", "clip": "sounds/click.wav", "volume": 0 },
        { "name": "Clk_snd", "clip": "sounds/click.wav" }, { "name": "clk_snd", "clip": "sounds/click.wav" },
        { "name": "Bgmove_snd", "clip": "sounds/click.wav" }, { "name": "move_btn_snd", "clip": "sounds/click.wav" },
        { "name": "wrong_clk_snd", "clip": "sounds/click.wav" }, { "name": "objtake_snd", "clip": "sounds/click.wav" },
        { "name": "Objhit_snd", "clip": "sounds/click.wav" }, { "name": "iobj_remove_snd", "clip": "sounds/click.wav" },
        { "name": "Dooropen_snd", "clip": "sounds/door.wav" }, { "name": "Gameover_snd", "clip": "sounds/door.wav" }
      ] }
    ],
    "children": [
      // The room.
      // Entering the room shows the clue on its wall (clue 1, the chest's code).
      { "name": "Bg1", "active": false, "components": [ { "type": "Bg_Enter", "seen_true": "1" }, { "type": "Sprite", "sprite": "art/room.svg", "size": [1280, 720] } ],
        "children": [
          { "use": "Label", "name": "clue", "position": [-20, 215], "components": [ { "type": "Text", "text": "3 1 2", "font_size": 44, "color": "#5a3d24" } ] },
          // The chest: tapping it opens the close-up zoom1; solved, it shows its open look and the key.
          { "name": "zoom1", "position": [-300, -190],
            "components": [ { "type": "BoxCollider", "size": [240, 170] },
                            { "type": "Zoom_Touch", "hide_show_time": 0.5, "show_arr": ["Bg1/obj1"] } ],
            "children": [ { "name": "panel", "components": [ { "type": "Sprite", "sprite": "art/chest.svg", "size": [240, 170] } ] },
                          { "name": "object", "active": false, "components": [ { "type": "Sprite", "sprite": "art/chest_open.svg", "size": [240, 170] } ] } ] },
          // The key (item 1): a tap puts it in the inventory.
          { "name": "obj1", "active": false, "position": [-300, -150], "sort": 2,
            "components": [ { "type": "BoxCollider", "size": [110, 60] }, { "type": "Object_Collect" },
                            { "type": "Sprite", "sprite": "art/key.svg", "size": [110, 60] } ] },
          // The door takes the key (slot 1) and frees the player.
          { "name": "board1", "position": [330, -10],
            "components": [ { "type": "BoxCollider", "size": [220, 440] }, { "type": "HitScript", "hit_arr": [1], "char_scale": 1.2 } ],
            "children": [ { "name": "panel", "components": [ { "type": "Sprite", "sprite": "art/door.svg", "size": [220, 440] } ] },
                          { "name": "object", "active": false, "components": [ { "type": "Sprite", "sprite": "art/door_open.svg", "size": [220, 440] } ] },
                          { "name": "char", "active": false } ] }
        ] },
      // The close-ups.
      { "name": "Zoom", "components": [ { "type": "Container_Zoom" } ],
        "children": [
          // The backdrop of a close-up and its close button are sized by the game in units of 100 pixels
          // (the backdrop is made large enough to cover any window).
          { "name": "bg", "active": false, "components": [ { "type": "RectShape", "size": [38.4, 21.6], "fill": "#1d1712f0" },
                                                          { "type": "BoxCollider", "size": [38.4, 21.6] } ] },
          { "name": "ibg", "active": false },
          { "name": "zoom_close", "active": false, "position": [560, 290], "scale": [100, 100],
            "components": [ { "type": "BoxCollider", "size": [0.9, 0.9] }, { "type": "RectShape", "size": [0.9, 0.9], "fill": "#8c3b2e" }, { "type": "Click_fun" } ],
            "children": [ { "use": "Label", "name": "x", "components": [ { "type": "Text", "text": "X", "font_size": 0.48, "size": [0.8, 0.8] } ] } ] },
          { "name": "skip", "active": false },
          { "name": "zoom1", "active": false,
            "children": [
              { "use": "Label", "name": "caption", "position": [0, 200], "components": [ { "type": "Text", "text": "@Zoom/zoom1/caption", "size": [1000, 60] } ] },
              { "name": "lock", "components": [ { "type": "NumberLock", "answer": "3,1,2," } ],
                "children": [ { "use": "Wheel", "name": "d1", "position": [-140, 0] }, { "use": "Wheel", "name": "d2", "position": [0, 0] },
                              { "use": "Wheel", "name": "d3", "position": [140, 0] } ] } ] }
        ] },
      // The inventory bar, on the left.
      { "name": "inventory", "active": false, "scale": [100, 100], "position": [-580, 0],
        "children": [
          { "name": "Boxes", "position": [0, 2], "components": [ { "type": "box_add" } ] },
          { "name": "i_btn", "children": [ { "name": "ipanel_down", "position": [0, -3] }, { "name": "ipanel_up", "position": [0, 2.6] } ] },
          // The arrows to the rooms on either side (Bg_Enter's left_bg_num and right_bg_num): hidden where a
          // room has no neighbour, so in a game of one room. The left one is turned by 180 degrees.
          { "name": "left_arw", "position": [1.35, 0], "components": [ { "type": "BoxCollider", "size": [0.9, 0.9] },
              { "type": "RectShape", "size": [0.9, 0.9], "fill": "#6b4a2b" }, { "type": "Bgmove" } ],
            "children": [ { "use": "Label", "name": "arrow", "components": [ { "type": "Text", "text": ">", "font_size": 0.6, "size": [0.8, 0.8] } ] } ] },
          { "name": "right_arw", "position": [11.6, 0], "components": [ { "type": "BoxCollider", "size": [0.9, 0.9] },
              { "type": "RectShape", "size": [0.9, 0.9], "fill": "#6b4a2b" }, { "type": "Bgmove" } ],
            "children": [ { "use": "Label", "name": "arrow", "components": [ { "type": "Text", "text": ">", "font_size": 0.6, "size": [0.8, 0.8] } ] } ] },
          { "name": "pop_up_btn" },
          { "name": "Web_logo" }, { "name": "Android_link" }, { "name": "ad_alert" }
        ] },
      { "name": "Box" },
      { "name": "tween_mc", "scale": [100, 100], "children": [
        { "repeat": { "name": "{n}", "from": 0, "count": 2 }, "active": false }, { "name": "effect", "active": false } ] },
      // The menu slides in from the right: the settings button opens it, with the walkthrough and the
      // music and sound switches.
      { "name": "Menu", "active": false, "position": [639, 0],
        "children": [
          { "name": "panel", "position": [210, 0], "components": [ { "type": "RectShape", "size": [420, 720], "fill": "#241a12e8" },
                                                                  { "type": "BoxCollider", "size": [420, 720] } ] },
          { "use": "MenuButton", "name": "setting_btn", "position": [-50, 300],
            "children": [ { "use": "Label", "name": "close", "active": false, "components": [ { "type": "Text", "text": "X", "font_size": 40, "size": [80, 80] } ] } ],
            "override": { "on": { "components": [ { "type": "Text", "text": "=" } ] } } },
          { "use": "MenuButton", "name": "Walkthrough", "active": false, "position": [90, 170],
            "override": { "on": { "components": [ { "type": "Text", "text": "?" } ] } } },
          { "use": "MenuButton", "name": "bg_sound", "active": false, "position": [90, 50],
            "children": [ { "use": "Label", "name": "off", "active": false, "components": [ { "type": "Text", "text": "-", "font_size": 40, "size": [80, 80] } ] } ],
            "override": { "on": { "components": [ { "type": "Text", "text": "M" } ] } } },
          { "use": "MenuButton", "name": "sfx_sound", "active": false, "position": [90, -70],
            "children": [ { "use": "Label", "name": "off", "active": false, "components": [ { "type": "Text", "text": "-", "font_size": 40, "size": [80, 80] } ] } ],
            "override": { "on": { "components": [ { "type": "Text", "text": "S" } ] } } }
        ] },
      { "name": "black" },
      { "name": "blur_mc" },
      // The title page: Play shows the instructions, Start enters the room, Resume goes on with a saved game.
      { "name": "Title", "active": false, "components": [ { "type": "Title" }, { "type": "RectShape", "size": [1280, 720], "fill": "#241a12" } ],
        "children": [
          { "use": "Label", "name": "name", "position": [0, 200], "components": [ { "type": "Text", "text": "@Title/name", "font_size": 72 } ] },
          { "name": "Play_Page", "children": [
            { "use": "Button", "name": "Play", "position": [0, 20],
              "components": [ { "type": "Button", "bindings": [ { "target": "Title", "component": "Title", "handler": "inst_fun" } ] } ],
              "children": [ { "use": "Label", "name": "label", "components": [ { "type": "Text", "text": "@Title/Play_Page/Play/label", "size": [220, 70] } ] } ] },
            { "use": "Button", "name": "Resume", "position": [0, -90],
              "components": [ { "type": "Button", "bindings": [ { "target": "Title", "component": "Title", "handler": "resume_fun" } ] } ],
              "children": [ { "use": "Label", "name": "label", "components": [ { "type": "Text", "text": "@Title/Play_Page/Resume/label", "size": [220, 70] } ] } ] },
            { "name": "Alert", "active": false } ] },
          { "name": "inst", "active": false, "components": [ { "type": "RectShape", "size": [1280, 720], "fill": "#241a12" } ],
            "children": [
              { "use": "Label", "name": "text", "position": [0, 60], "components": [ { "type": "Text", "size": [900, 120] } ] },
              { "use": "Button", "name": "Start", "position": [0, -120],
                "components": [ { "type": "Button", "bindings": [ { "target": "Title", "component": "Title", "handler": "play_fun" } ] } ],
                "children": [ { "use": "Label", "name": "label", "components": [ { "type": "Text", "text": "@Title/inst/Start/label", "size": [220, 70] } ] } ] } ] },
          { "name": "ProgressBar" },
          { "use": "Label", "name": "version", "position": [0, -320], "components": [ { "type": "Text", "font_size": 20 } ] },
          { "name": "Test_Btn", "active": false }
        ] },
      // The popup of the maker's other games; it opens only when the promotion documents are found.
      { "name": "Game_Popup", "active": false, "children": [
        { "name": "Scroll View", "children": [ { "name": "Viewport", "children": [
          { "name": "Content", "components": [ { "type": "swipe", "scrollbar": "Game_Popup/Scrollbar", "imageContent": "Game_Popup/Tabs" } ] } ] } ] },
        { "name": "Scrollbar", "components": [ { "type": "ScrollBar" } ] },
        { "name": "Tabs" } ] },
      // Shown when the door is open; it grows from nothing to a scale of 100, so it is measured in units of 100.
      { "name": "complete", "active": false, "position": [0, 40], "components": [ { "type": "RectShape", "size": [7, 2.2], "fill": "#241a12e0" } ],
        "children": [ { "use": "Label", "name": "text", "components": [ { "type": "Text", "text": "@complete/text", "font_size": 0.6, "size": [6.4, 1] } ] } ] },
      // The completion pages that follow it (GameComplete on the desktop and the web, AndroidComplete on Android).
      { "name": "GameComplete", "active": false, "components": [ { "type": "RectShape", "size": [1280, 720], "fill": "#241a12" } ],
        "children": [ { "use": "Label", "name": "text", "position": [0, 40], "components": [ { "type": "Text", "text": "@GameComplete/text", "font_size": 72, "size": [900, 100] } ] },
                      { "use": "Label", "name": "more", "position": [0, -60], "components": [ { "type": "Text", "text": "@GameComplete/more" } ] } ] },
      { "name": "AndroidComplete", "active": false, "components": [ { "type": "AndroidComplete" }, { "type": "RectShape", "size": [1280, 720], "fill": "#241a12" } ],
        "children": [ { "use": "Label", "name": "text", "position": [0, 40], "components": [ { "type": "Text", "text": "@AndroidComplete/text", "font_size": 72, "size": [900, 100] } ] },
                      { "use": "Label", "name": "Score", "position": [0, -60] } ] },
      { "name": "Ad_Loader", "active": false },
      { "name": "testing_mc", "active": false, "children": [
        { "use": "Label", "name": "zoom" }, { "use": "Label", "name": "clue" },
        { "use": "Label", "name": "i_remove" }, { "use": "Label", "name": "hint" }, { "name": "view" } ] },
      { "name": "prefabs", "active": false, "children": [
        { "name": "iBox", "components": [ { "type": "Sprite", "sprite": "art/box.svg" } ],
          "children": [ { "repeat": { "use": "Picture", "name": "{n}", "from": 0, "count": 2 },
                          "items": { "1": { "components": [ { "type": "Sprite", "sprite": "art/key.svg", "size": [1.1, 0.6] } ] } } } ] },
        { "name": "obj_coll_eff", "components": [ { "type": "Particles", "burst_count": 4 } ] },
        { "name": "BlueStar_eff", "components": [ { "type": "Particles", "burst_count": 4 } ] },
        // A board's moves leave a fading trail of copies of this, each showing the moving piece's picture.
        { "name": "move_trail", "components": [ { "type": "Sprite" } ] } ] },
      { "name": "custom", "components": [
        { "type": "Custom_Script", "box_sprite1": "art/box.svg", "box_sprite2": "art/box.svg", "box_sprite3": "art/box.svg",
          "box_sprite4": "art/box.svg", "box_sprite5": "art/box.svg", "box_sprite6": "art/box.svg",
          "cursor_arr": ["art/cursor.svg", "art/cursor_look.svg"], "open_eff": "effects/open", "obj_col_eff": "effects/collect", "hit_eff": "effects/hit" } ] },
      { "name": "effects", "children": [
        { "name": "open", "components": [ { "type": "Particles", "burst_count": 6 } ] },
        { "name": "collect", "components": [ { "type": "Particles", "burst_count": 6 } ] },
        { "name": "hit", "components": [ { "type": "Particles", "burst_count": 6 } ] } ] }
    ]
  }
}
)starter"},
      {"strings/en.json", R"starter({
  "Canvas:instruction": "Open the chest, take the key and unlock the door.",
  "Zoom/zoom1/caption": "Turn the wheels to the code on the wall.",
  "Title/name": "My Escape",
  "Title/Play_Page/Play/label": "Play",
  "Title/Play_Page/Resume/label": "Resume",
  "Title/inst/Start/label": "Start",
  "complete/text": "You escaped!",
  "GameComplete/text": "Well done!",
  "GameComplete/more": "Thank you for playing.",
  "AndroidComplete/text": "Well done!",
  "dialog.rate.title": "Like this game?",
  "dialog.rate.message": "Please rate to support future updates!",
  "dialog.rate.accept": "Rate app",
  "dialog.rate.later": "later",
  "dialog.no_thanks": "No, thanks",
  "dialog.exit.title": "Exit Game",
  "dialog.exit.message": "Do you really want to exit?",
  "dialog.yes": "Yes",
  "dialog.no": "No",
  "dialog.watch": "Watch",
  "dialog.reward.title": "Watch Walkthrough",
  "dialog.reward.message": "Are you ready to watch an ad completely to see a video?",
  "dialog.help.title": "Need Help",
  "dialog.help.message": "Watch our Walkthrough for this Game",
  "dialog.sorry.title": "Sorry",
  "dialog.sorry.message": "Watch a ad complete to see walkthrough",
  "dialog.ok": "Ok",
  "portrait_notice": "Turn your phone sideways to play.",
  "notice.content_error": "Something here did not work as it should. You can play on.",
  "notice.unreadable_save": "Your saved game could not be read, so a new game has begun.",
  "notice.not_saved": "Your progress could not be saved just now.",
  "notice.not_saving": "Another game is using the save folder: progress here is not saved."
}
)starter"},
      {"strings/de.json", R"starter({
  "Canvas:instruction": "Öffne die Truhe, nimm den Schlüssel und schließ die Tür auf.",
  "Zoom/zoom1/caption": "Dreh die Räder auf den Code an der Wand.",
  "Title/name": "Meine Flucht",
  "Title/Play_Page/Play/label": "Spielen",
  "Title/Play_Page/Resume/label": "Fortsetzen",
  "Title/inst/Start/label": "Los",
  "complete/text": "Entkommen!",
  "GameComplete/text": "Gut gemacht!",
  "GameComplete/more": "Danke fürs Spielen.",
  "AndroidComplete/text": "Gut gemacht!",
  "dialog.rate.title": "Gefällt dir das Spiel?",
  "dialog.rate.message": "Bitte bewerte es, um künftige Updates zu unterstützen!",
  "dialog.rate.accept": "Bewerten",
  "dialog.rate.later": "später",
  "dialog.no_thanks": "Nein, danke",
  "dialog.exit.title": "Spiel beenden",
  "dialog.exit.message": "Willst du das Spiel wirklich beenden?",
  "dialog.yes": "Ja",
  "dialog.no": "Nein",
  "dialog.watch": "Ansehen",
  "dialog.reward.title": "Lösungsweg ansehen",
  "dialog.reward.message": "Bist du bereit, eine Werbung ganz anzusehen, um das Video zu sehen?",
  "dialog.help.title": "Brauchst du Hilfe?",
  "dialog.help.message": "Sieh dir unseren Lösungsweg zu diesem Spiel an",
  "dialog.sorry.title": "Schade",
  "dialog.sorry.message": "Sieh dir die Werbung ganz an, um den Lösungsweg zu sehen",
  "dialog.ok": "OK",
  "portrait_notice": "Dreh dein Handy quer, um zu spielen.",
  "notice.content_error": "Hier hat etwas nicht so funktioniert, wie es sollte. Du kannst weiterspielen.",
  "notice.unreadable_save": "Dein gespeichertes Spiel ließ sich nicht lesen, darum hat ein neues Spiel begonnen.",
  "notice.not_saved": "Dein Fortschritt ließ sich gerade nicht speichern.",
  "notice.not_saving": "Ein anderes Spiel nutzt den Speicherordner: Der Fortschritt hier wird nicht gespeichert."
}
)starter"},
      {"settings.json", R"starter(// Settings of this game (see docs/content.md); secrets never go here.
{
  // This game's version, shown on the title page.
  "game_version": "1.0",
  // The promotion and ad documents are looked for in the content folder's "promo" folder, which this
  // game does not have: the game plays without them.
  "distribution_host": "promo",
  "maker_site": "promo"
}
)starter"},
      {"walkthrough.script", R"starter(# The way out, as a test: corvanth --headless --content . --script walkthrough.script --strict
frames 2
tap Title/Play_Page/Play
tap Title/inst/Start
frames 1
expect active Bg1
tap Bg1/zoom1
expect active Zoom/zoom1
tap Zoom/zoom1/lock/d1
wait 0.3
tap Zoom/zoom1/lock/d1
wait 0.3
tap Zoom/zoom1/lock/d1
wait 0.3
tap Zoom/zoom1/lock/d2
wait 0.3
tap Zoom/zoom1/lock/d3
wait 0.3
tap Zoom/zoom1/lock/d3
wait 0.3
expect state code_arr[1] true
wait 1
expect inactive Zoom/zoom1
expect active Bg1/zoom1/object
tap Bg1/obj1
wait 1.1
expect state inv_arr 0,0,0,0,1
drag inventory/Boxes/box1/1 Bg1/board1
expect state hit_arr[1] true
expect state game_end true
wait 2.5
expect active complete
wait 3.5
expect active GameComplete
)starter"},
      {"art/box.svg", R"starter(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
  <rect x="5" y="5" width="90" height="90" rx="12" fill="#3a2a1c" stroke="#c9a46a" stroke-width="4"/>
</svg>
)starter"},
      {"art/chest.svg", R"starter(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="170" viewBox="0 0 240 170">
  <rect x="10" y="60" width="220" height="105" rx="6" fill="#7b5230" stroke="#3b2614" stroke-width="6"/>
  <path d="M10 65 Q120 -5 230 65 Z" fill="#8d6038" stroke="#3b2614" stroke-width="6"/>
  <rect x="104" y="66" width="32" height="40" rx="4" fill="#d8b24a" stroke="#5a4314" stroke-width="4"/>
  <circle cx="120" cy="82" r="5" fill="#3b2614"/>
</svg>
)starter"},
      {"art/chest_open.svg", R"starter(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="170" viewBox="0 0 240 170">
  <path d="M18 62 L40 8 L200 8 L222 62 Z" fill="#5a3a20" stroke="#3b2614" stroke-width="6"/>
  <rect x="10" y="60" width="220" height="105" rx="6" fill="#7b5230" stroke="#3b2614" stroke-width="6"/>
  <rect x="22" y="60" width="196" height="20" fill="#2a1a0e"/>
</svg>
)starter"},
      {"art/cursor.svg", R"starter(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <path d="M3 2 L3 26 L10 20 L15 30 L19 28 L14 18 L23 18 Z" fill="#f3e6c8" stroke="#2a1a0e" stroke-width="2"/>
</svg>
)starter"},
      {"art/cursor_look.svg", R"starter(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <circle cx="13" cy="13" r="9" fill="none" stroke="#f3e6c8" stroke-width="4"/>
  <rect x="19" y="19" width="5" height="12" transform="rotate(-45 21.5 25)" fill="#f3e6c8" stroke="#2a1a0e" stroke-width="1"/>
</svg>
)starter"},
      {"art/door.svg", R"starter(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="440" viewBox="0 0 220 440">
  <rect x="6" y="6" width="208" height="428" rx="6" fill="#6a4426" stroke="#2e1d0f" stroke-width="10"/>
  <rect x="30" y="34" width="160" height="150" rx="6" fill="none" stroke="#4a2e18" stroke-width="8"/>
  <rect x="30" y="220" width="160" height="180" rx="6" fill="none" stroke="#4a2e18" stroke-width="8"/>
  <circle cx="182" cy="220" r="11" fill="#d8b24a"/>
  <rect x="176" y="238" width="12" height="22" rx="3" fill="#2e1d0f"/>
</svg>
)starter"},
      {"art/door_open.svg", R"starter(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="440" viewBox="0 0 220 440">
  <defs><radialGradient id="light" cx="50%" cy="50%" r="60%"><stop offset="0%" stop-color="#fff8dc"/><stop offset="100%" stop-color="#e6c77a"/></radialGradient></defs>
  <rect x="6" y="6" width="208" height="428" fill="url(#light)" stroke="#2e1d0f" stroke-width="10"/>
  <path d="M6 6 L60 40 L60 410 L6 434 Z" fill="#6a4426" stroke="#2e1d0f" stroke-width="6"/>
</svg>
)starter"},
      {"art/key.svg", R"starter(<svg xmlns="http://www.w3.org/2000/svg" width="110" height="60" viewBox="0 0 110 60">
  <circle cx="24" cy="30" r="18" fill="none" stroke="#e0b84a" stroke-width="9"/>
  <rect x="40" y="25" width="62" height="10" fill="#e0b84a"/>
  <rect x="80" y="35" width="8" height="14" fill="#e0b84a"/>
  <rect x="94" y="35" width="8" height="10" fill="#e0b84a"/>
</svg>
)starter"},
      {"art/room.svg", R"starter(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720" viewBox="0 0 1280 720">
  <defs><linearGradient id="wall" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#c9b48f"/><stop offset="100%" stop-color="#a48b63"/></linearGradient>
  <linearGradient id="floor" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#6e4f33"/><stop offset="100%" stop-color="#4a3422"/></linearGradient></defs>
  <rect width="1280" height="720" fill="url(#wall)"/>
  <rect y="520" width="1280" height="200" fill="url(#floor)"/>
  <rect y="510" width="1280" height="14" fill="#3f2c1c"/>
  <rect x="470" y="70" width="300" height="150" rx="8" fill="#e8dcc0" stroke="#7a5a3a" stroke-width="8"/>
</svg>
)starter"},
  };
  // The vector is built on the first call and lives until the program ends, so callers may keep
  // the reference, and later calls return the same one. Each path is relative with forward
  // slashes, and write_starter_game joins it to the game folder, making subfolders such as art and
  // strings on the way. The sounds that scene.json names, click.wav and door.wav, are not in this
  // list; write_starter_game adds them itself, so renaming one means changing both places.
  // Likewise a new picture used by the scene needs its own entry here.
  return files;
}

}  // namespace corv
