#pragma once
// The browser's frame loop and clock for the web program's main.
namespace corv {

// Calls `frame(arg)` once per animation frame of the page, from now on (main returns meanwhile).
void run_web_main_loop(void (*frame)(void*), void* arg);
// Stops or restarts the calls of the frame loop (the test clock steps frames itself meanwhile).
void pause_web_main_loop(bool paused);
// Milliseconds of the page's high-resolution clock.
double web_now_ms();

}  // namespace corv
