/*
 * Maps the text a scene uses for an easing curve to the matching `Ease` value, as a table for
 * reading scene fields.
 */
#pragma once
// The easing curves by the names a scene gives them (`"_moveEffect": "OutBack"`).
#include "platform/anim/ease.h"
#include "platform/content/field_traits.h"

namespace corv {

// Each pair holds the scene's text and its curve. The strings are part of the scene format: if an
// enumerator is renamed, its string has to stay, or scenes that use it no longer match. A new
// curve needs its own pair here before a scene can name it.
CORV_ENUM_NAMES(Ease, {"Linear", Ease::Linear}, {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine},
                {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad},
                {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
                {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart},
                {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint},
                {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo},
                {"InOutExpo", Ease::InOutExpo}, {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc},
                {"InOutCirc", Ease::InOutCirc}, {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack},
                {"InOutBack", Ease::InOutBack}, {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
                {"InOutElastic", Ease::InOutElastic}, {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
                {"InOutBounce", Ease::InOutBounce})

}  // namespace corv
