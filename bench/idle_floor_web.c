/* The floor of the web idle row: an empty Emscripten program on a page of its own. */
int main(void) { return 0; }
