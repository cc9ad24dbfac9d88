int WinMain();

int main() { return WinMain(); }
