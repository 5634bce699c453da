#include "ads/dialog_texts.h"

#include "platform/content/string_table.h"
#include "platform/scene/scene.h"

namespace corv {

const std::vector<CodeText>& dialog_texts() {
  using namespace dialog_text;
  static const std::vector<CodeText> all = {kRateTitle, kRateMessage, kRateAccept,  kRateLater,     kNoThanks,
                                            kExitTitle, kExitMessage, kYes,         kNo,            kWatch,
                                            kRewardTitle, kRewardMessage, kHelpTitle, kHelpMessage, kSorryTitle,
                                            kSorryMessage, kOk};
  return all;
}

std::string shown(Scene& scene, const CodeText& t) {
  const StringTable* strings = scene.services().strings;
  return strings ? strings->text(t.id, t.english) : std::string(t.english);
}

}  // namespace corv
