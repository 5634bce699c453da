// `corvanth --check` on content that names templates that do not exist.
#include "app/scene_check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/component_setup.h"
#include "platform/scene/component_registry.h"

namespace corv {
namespace {

TEST(SceneCheck, AMistypedTemplateIsOneProblemWithoutItsFollowOns) {
  ComponentRegistry registry;
  register_all_components(registry);
  const std::string content = CORV_TEST_DATA "/template_typos";
  std::ostringstream out;
  EXPECT_EQ(check_content_folder(content, registry, out), 1);
  // Not reported: the override and the lock's answer entry of the wheel without its faces, the paths
  // the scene contract wants under the play page and the settings button, the settings button's
  // missing Menu_Script and the reference of Global.testing_mc into the debugging panel.
  EXPECT_EQ(out.str(),
            "scene.json:78:9: debug: use: unknown template \"DebugPanl\" (did you mean DebugPanel?)\n"
            "scene.json:43:11: Title/Play_Page: use: unknown template \"PlayPag\" (did you mean PlayPage?)\n"
            "scene.json:50:11: Menu/setting_btn: use: unknown template \"MenuButon\" (did you mean MenuButton?)\n"
            "scene.json:74:29: zoom_container/zoom1/lock/d2: use: unknown template \"Wheell\" (did you mean Wheel?)\n"
            "scene.json:80:23: iBox/0: use: unknown template \"Pictur\" (did you mean Picture?) (3 instances)\n"
            "scene.json:72:69: zoom_container/zoom1/lock: NumberLock.answer: \"5,1,0,\": entry 1 (5) cannot be shown "
            "by button \"d1\"\n" +
                content + ": 6 errors, 0 warnings\n");
}

}  // namespace
}  // namespace corv
