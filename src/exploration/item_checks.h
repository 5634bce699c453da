#pragma once
// `--check` checks of zoom triggers, inner views, collectable objects, the bar and targets.
namespace corv {

class CheckRegistry;

void register_item_checks(CheckRegistry& checks);

}  // namespace corv
