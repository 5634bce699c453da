/*
 * Makes the service components known to scenes by name, with the fields a scene may set and the
 * handlers it may call, and adds a load check for their wiring. The check walks the whole node
 * tree and collects problems instead of stopping at the first. The name strings are what scene
 * content refers to, so renaming one breaks the scenes that use it.
 */
#include "services/register_services.h"

#include "core/Global.h"
#include "core/game_checks.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"
#include "services/AndroidComplete.h"
#include "services/Auto_Align.h"
#include "services/MyScreenShot.h"
#include "services/PopupView.h"
#include "services/SimpleRectangle.h"
#include "services/particle_size_change.h"
#include "services/try_script.h"

namespace corv {

namespace {

void check_pages(Node& node, std::vector<LoadProblem>& problems) {
  // The path check comes first and reports a missing "Score" itself; only when it succeeds is
  // `require` reached. The label is checked here because `AndroidComplete` silently shows no score
  // without one.
  if (node.get_component<AndroidComplete>() && check_required_path(node, "Score", problems) &&
      !node.require("Score").get_component<TextLabel>())
    problems.push_back(problem_at(node.require("Score"), "", "needs a Text"));
  // `OnCaptureEndDelegate` returns without showing anything when either reference is null, so an
  // unset one would go unnoticed in play.
  if (auto* shot = node.get_component<MyScreenShot>()) {
    if (!shot->m_Texture) problems.push_back(problem_at(node, "MyScreenShot.m_Texture", "must refer to an Image"));
    if (!shot->m_ImageContainer)
      problems.push_back(problem_at(node, "MyScreenShot.m_ImageContainer", "must refer to an Image (the frame)"));
  }
  // Goes down to the children whether or not this node had problems, so one load reports them
  // together.
  for (const auto& child : node.children()) check_pages(*child, problems);
}

void check_services(Scene& scene, std::vector<LoadProblem>& problems) { check_pages(scene.root(), problems); }

}  // namespace

void register_services(GameRegistration& r) {
  // A registration may carry only some of its parts; a null one is skipped, so the function also
  // serves callers that want just the components or just the checks.
  if (r.components) {
    ComponentRegistry& c = *r.components;
    c.add<AndroidComplete>("AndroidComplete").handler("RequestRating", &AndroidComplete::RequestRating);
    c.add<PopupView>("PopupView")
        .field("txtLog", &PopupView::txtLog)
        .handler("DebugLog", &PopupView::DebugLog)
        .handler("OnDialogInfo", &PopupView::OnDialogInfo)
        .handler("OnDialogConfirm", &PopupView::OnDialogConfirm)
        .handler("OnDialogConfirm1", &PopupView::OnDialogConfirm1)
        .handler("OnDialogNeutral", &PopupView::OnDialogNeutral)
        .handler("OnDialogNeutral1", &PopupView::OnDialogNeutral1)
        .handler("OnDatePicker", &PopupView::OnDatePicker)
        .handler("OnTimePicker", &PopupView::OnTimePicker);
    c.add<MyScreenShot>("MyScreenShot")
        .field("m_Texture", &MyScreenShot::m_Texture)
        .field("m_ImageContainer", &MyScreenShot::m_ImageContainer)
        .handler("Capture", &MyScreenShot::Capture)
        .handler("OnCaptureEndDelegate", &MyScreenShot::OnCaptureEndDelegate)
        .handler("OnDiscardCallback", &MyScreenShot::OnDiscardCallback)
        .handler("OnSaveCallback", &MyScreenShot::OnSaveCallback);
    c.add<SimpleRectangle>("SimpleRectangle").field("m_Texture", &SimpleRectangle::m_Texture);
    c.add<particle_size_change>("particle_size_change").field("hSliderValue", &particle_size_change::hSliderValue);
    c.add<try_script>("try_script");
    c.add<Auto_Align>("Auto_Align");
  }
  if (r.checks) r.checks->add("device services", check_services);
}

}  // namespace corv
