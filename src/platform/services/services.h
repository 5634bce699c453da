#pragma once
// The outside services a running game uses; a backend fills them in once, in main.
namespace corv {

class Log;
class Clock;
class Input;
class Renderer;
class Audio;
class Files;
class Http;
class AppServices;
class AssetLibrary;
class Settings;
class NativeDialogs;
class ScreenCapture;
class AdsSdk;
class LocalClock;
class HostPage;
class StringTable;

struct Services {
  Log* log = nullptr;
  Clock* clock = nullptr;
  Input* input = nullptr;
  Renderer* renderer = nullptr;
  Audio* audio = nullptr;
  Files* files = nullptr;
  Http* http = nullptr;
  AppServices* app = nullptr;
  AssetLibrary* assets = nullptr;
  Settings* settings = nullptr;
  NativeDialogs* dialogs = nullptr;
  ScreenCapture* capture = nullptr;
  AdsSdk* ads = nullptr;
  LocalClock* local_clock = nullptr;
  HostPage* page = nullptr;  // the web page the game runs in (web build; recorded elsewhere)
  const StringTable* strings = nullptr;  // the texts of the chosen language
};

}  // namespace corv
