// Returns 0 at once without doing any work.
int WinMain() { return 0; }
