#pragma once
// The browser's frame loop and clock for the web program's main.
namespace corv {

// Calls `frame(arg)` once per animation frame of the page, from now on (main returns meanwhile).
void run_web_main_loop(void (*frame)(void*), void* arg);
// Stops or restarts the calls of the frame loop (the test clock steps frames itself meanwhile).
void pause_web_main_loop(bool paused);
// Stops the calls of the frame loop until the page wakes the game (input, a resize, a picture that
// arrived) or `seconds` have passed; the page then calls corv_wake.
void rest_web_main_loop(double seconds);
// Milliseconds of the page's high-resolution clock.
double web_now_ms();

}  // namespace corv
