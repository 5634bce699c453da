#pragma once
// The texts of the advertising controller's native dialogs: string ids of the content's tables, with
// the English shown when no table has them.
#include <string>
#include <vector>

#include "platform/content/code_text.h"

namespace corv {

class Scene;

namespace dialog_text {
inline constexpr CodeText kRateTitle{"dialog.rate.title", "Like this game?"};
inline constexpr CodeText kRateMessage{"dialog.rate.message", "Please rate to support future updates!"};
inline constexpr CodeText kRateAccept{"dialog.rate.accept", "Rate app"};
inline constexpr CodeText kRateLater{"dialog.rate.later", "later"};
inline constexpr CodeText kNoThanks{"dialog.no_thanks", "No, thanks"};
inline constexpr CodeText kExitTitle{"dialog.exit.title", "Exit Game"};
inline constexpr CodeText kExitMessage{"dialog.exit.message", "Do you really want to exit?"};
inline constexpr CodeText kYes{"dialog.yes", "Yes"};
inline constexpr CodeText kNo{"dialog.no", "No"};
inline constexpr CodeText kWatch{"dialog.watch", "Watch"};
inline constexpr CodeText kRewardTitle{"dialog.reward.title", "Watch Walkthrough"};
inline constexpr CodeText kRewardMessage{"dialog.reward.message", "Are you ready to watch an ad completely to see a video?"};
inline constexpr CodeText kHelpTitle{"dialog.help.title", "Need Help"};
inline constexpr CodeText kHelpMessage{"dialog.help.message", "Watch our Walkthrough for this Game"};
inline constexpr CodeText kSorryTitle{"dialog.sorry.title", "Sorry"};
inline constexpr CodeText kSorryMessage{"dialog.sorry.message", "Watch a ad complete to see walkthrough"};
inline constexpr CodeText kOk{"dialog.ok", "Ok"};
}  // namespace dialog_text

// Every text above, for the content check's list of the ids the code shows.
const std::vector<CodeText>& dialog_texts();

// `t` in the scene's language.
std::string shown(Scene& scene, const CodeText& t);

}  // namespace corv
