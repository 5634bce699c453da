#pragma once
// The browser's frame loop and clock for the web program's main.
namespace corv {

// Calls `frame(arg)` once per animation frame of the page, from now on (main returns meanwhile).
void run_web_main_loop(void (*frame)(void*), void* arg);
// Milliseconds of the page's high-resolution clock.
double web_now_ms();

}  // namespace corv
